# The package's resources: every file named in resources/manifest is
# compiled into the module. At configure time this reads the manifest and
# writes a source that places each file's bytes in read-only data with the
# assembler's .incbin, and the table that the module registers
# (zudadaru::PackageResources, package/Resources.h).
#
# Manifest lines: NAME KIND FILE [# comment]; KIND is bitmap, cursor, icon or
# data; FILE is relative to resources/. Changing the manifest configures
# again; changing a file rebuilds the generated source. The package
# information (PACKAGEINFO) is the one resource the manifest does not name:
# package/Units.cmake makes it from the unit list.

set(ZD_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/resources)
set(ZD_RESOURCE_MANIFEST ${ZD_RESOURCE_DIR}/manifest)
set(ZD_RESOURCE_TABLE ${CMAKE_CURRENT_BINARY_DIR}/ResourceTable.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZD_RESOURCE_MANIFEST})

# Without a manifest (a tree where the resources were never drawn) the module
# is built with only the package information, so that the resgen tool can be
# built and run.
if(EXISTS ${ZD_RESOURCE_MANIFEST})
  file(READ ${ZD_RESOURCE_MANIFEST} _zd_manifest)
else()
  message(WARNING "resources/manifest is missing: the module gets no resources. "
                  "Build and run the target regen_resources, which draws them.")
  set(_zd_manifest "")
endif()
foreach(_zd_dir ${ZD_RESOURCE_DIR} ${ZD_UNITS_OUT})
  if(_zd_dir MATCHES "[\"\\\\]")
    message(FATAL_ERROR "The path ${_zd_dir} holds a quote or a backslash, which .incbin cannot name")
  endif()
endforeach()

# One list element a line; a semicolon can only stand in a comment.
string(REPLACE ";" " " _zd_manifest "${_zd_manifest}")
string(REPLACE "\n" ";" _zd_lines "${_zd_manifest}")

# Adds one file to the table: NAME, its ResourceKind, its path, and the label
# of its comment in the generated source.
macro(_zd_add_resource name enum path label)
  list(APPEND _zd_files ${path})

  set(_zd_sym zudadaru_res_${_zd_index})
  string(APPEND _zd_asm
    "    \".balign 16\\n\"\n"
    "    \".globl ${_zd_sym}\\n.hidden ${_zd_sym}\\n${_zd_sym}:\\n\"\n"
    "    \".incbin \\\"${path}\\\"\\n\"\n"
    "    \"${_zd_sym}_end:\\n\"\n"
    "    \".balign 8\\n.globl ${_zd_sym}_size\\n.hidden ${_zd_sym}_size\\n\"\n"
    "    \"${_zd_sym}_size: .quad ${_zd_sym}_end - ${_zd_sym}\\n\"\n")
  string(APPEND _zd_decls
    "ZD_HIDDEN extern const uint8_t ${_zd_sym}[];\n"
    "ZD_HIDDEN extern const uint64_t ${_zd_sym}_size;\n")
  string(APPEND _zd_entries
    "      {\"${name}\", ResourceKind::${enum}, ${_zd_sym}, static_cast<size_t>(${_zd_sym}_size)},  // ${label}\n")
  math(EXPR _zd_index "${_zd_index} + 1")
endmacro()

set(_zd_asm "")
set(_zd_decls "")
set(_zd_entries "")
set(_zd_files "")
set(_zd_seen "")
set(_zd_index 0)
set(_zd_lineno 0)
foreach(_zd_line IN LISTS _zd_lines)
  math(EXPR _zd_lineno "${_zd_lineno} + 1")
  string(REGEX REPLACE "#.*$" "" _zd_line "${_zd_line}")
  string(STRIP "${_zd_line}" _zd_line)
  if(_zd_line STREQUAL "")
    continue()
  endif()
  if(NOT _zd_line MATCHES "^([A-Za-z0-9_]+)[ \t]+([a-z]+)[ \t]+([A-Za-z0-9_./-]+)$")
    message(FATAL_ERROR "resources/manifest:${_zd_lineno}: expected NAME KIND FILE (name of letters, digits and _), got '${_zd_line}'")
  endif()
  set(_zd_name ${CMAKE_MATCH_1})
  set(_zd_kind ${CMAKE_MATCH_2})
  set(_zd_file ${CMAKE_MATCH_3})
  if(_zd_kind STREQUAL "bitmap")
    set(_zd_enum Bitmap)
  elseif(_zd_kind STREQUAL "cursor")
    set(_zd_enum Cursor)
  elseif(_zd_kind STREQUAL "icon")
    set(_zd_enum Icon)
  elseif(_zd_kind STREQUAL "data")
    set(_zd_enum Data)
  else()
    message(FATAL_ERROR "resources/manifest:${_zd_lineno}: kind '${_zd_kind}' is not bitmap, cursor, icon or data")
  endif()
  string(TOUPPER ${_zd_name} _zd_upper)
  if(_zd_upper IN_LIST _zd_seen)
    message(FATAL_ERROR "resources/manifest:${_zd_lineno}: resource ${_zd_name} is named twice (names match without regard to case)")
  endif()
  list(APPEND _zd_seen ${_zd_upper})
  set(_zd_path ${ZD_RESOURCE_DIR}/${_zd_file})
  if(NOT EXISTS ${_zd_path} OR IS_DIRECTORY ${_zd_path})
    message(FATAL_ERROR "resources/manifest:${_zd_lineno}: file resources/${_zd_file} of ${_zd_name} is missing")
  endif()
  _zd_add_resource(${_zd_name} ${_zd_enum} ${_zd_path} ${_zd_file})
endforeach()

# The package information is not drawn: it is made from package/Units.def
# (package/Units.cmake) and comes last in the table.
if("PACKAGEINFO" IN_LIST _zd_seen)
  message(FATAL_ERROR "resources/manifest names PACKAGEINFO, which the build makes from package/Units.def")
endif()
_zd_add_resource(PACKAGEINFO Data ${ZD_UNITS_OUT}/packageinfo.txt "made from package/Units.def")

if(_zd_index EQUAL 0)
  set(_zd_body "  if (count) *count = 0;\n  return nullptr;\n")
  set(_zd_asm_block "")
else()
  string(CONCAT _zd_body
    "  static const ResourceEntry table[] = {\n${_zd_entries}  };\n"
    "  if (count) *count = sizeof table / sizeof table[0];\n"
    "  return table;\n")
  string(CONCAT _zd_asm_block
    "// The files' bytes, in read-only data. Each file has a start label and a\n"
    "// 64-bit length; the labels are hidden, so they stay inside the module.\n"
    "asm(\".pushsection .rodata.zudadaru_resources,\\\"a\\\"\\n\"\n${_zd_asm}    \".popsection\\n\");\n\n"
    "#define ZD_HIDDEN __attribute__((visibility(\"hidden\")))\n"
    "extern \"C\" {\n${_zd_decls}}\n\n")
endif()

file(WRITE ${ZD_RESOURCE_TABLE}.tmp
  "// Generated by package/Resources.cmake from resources/manifest; do not edit.\n\n"
  "#include <cstdint>\n\n"
  "#include \"package/Resources.h\"\n\n"
  "${_zd_asm_block}"
  "namespace zudadaru {\n\n"
  "const ResourceEntry* PackageResources(size_t* count) {\n"
  "${_zd_body}"
  "}\n\n"
  "}  // namespace zudadaru\n")
configure_file(${ZD_RESOURCE_TABLE}.tmp ${ZD_RESOURCE_TABLE} COPYONLY)

target_sources(ZUDADaru PRIVATE ${ZD_RESOURCE_TABLE})
# The assembler reads the files while it compiles the table: rebuild it when one changes.
set_source_files_properties(${ZD_RESOURCE_TABLE} PROPERTIES OBJECT_DEPENDS "${_zd_files}")
