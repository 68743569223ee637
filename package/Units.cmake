# The package's unit list, package/Units.def, read at configure time for the
# files the build makes from it. Changing Units.def configures again.
#
# Sets, in the package's order:
#   ZD_UNITS            every unit's name, the package's own unit included
#   ZD_PALETTE_CLASSES  the classes the units put on the palette page
# and writes:
#   ${ZD_UNITS_OUT}/packageinfo.txt  the package information resource
#                                    (required packages, then one line a unit)
#   ${ZD_UNITS_OUT}/palette.out      `formview --palette` as it must print
#   ${ZD_UNITS_OUT}/classes.txt      the palette classes, one a line

#
# Run as a script (cmake -DZD_UNITS_DEF=FILE -DZD_UNITS_OUT=DIR -P Units.cmake)
# it reads another list the same way; the tests of its refusals do that.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  if(NOT DEFINED ZD_UNITS_DEF OR NOT DEFINED ZD_UNITS_OUT)
    message(FATAL_ERROR "usage: cmake -DZD_UNITS_DEF=FILE -DZD_UNITS_OUT=DIR -P Units.cmake")
  endif()
else()
  set(ZD_UNITS_DEF ${CMAKE_SOURCE_DIR}/package/Units.def)
  set(ZD_UNITS_OUT ${CMAKE_BINARY_DIR}/package-units)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZD_UNITS_DEF})
endif()

file(STRINGS ${ZD_UNITS_DEF} _zd_def_lines)
set(ZD_UNITS "")
set(ZD_PALETTE_CLASSES "")
set(_zd_own_units 0)
set(_zd_lineno 0)
foreach(_zd_line IN LISTS _zd_def_lines)
  math(EXPR _zd_lineno "${_zd_lineno} + 1")
  string(REGEX REPLACE "//.*$" "" _zd_line "${_zd_line}")
  string(STRIP "${_zd_line}" _zd_line)
  if(_zd_line STREQUAL "")
    continue()
  endif()
  if(_zd_line MATCHES "^ZD_UNIT\\(([A-Za-z_][A-Za-z0-9_]*)((, *\"[A-Za-z_][A-Za-z0-9_]*\")+)\\)$")
    set(_zd_unit ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" _zd_quoted "${CMAKE_MATCH_2}")
    foreach(_zd_q IN LISTS _zd_quoted)
      string(REPLACE "\"" "" _zd_class ${_zd_q})
      if(_zd_class IN_LIST ZD_PALETTE_CLASSES)
        message(FATAL_ERROR "package/Units.def:${_zd_lineno}: class ${_zd_class} is named twice")
      endif()
      list(APPEND ZD_PALETTE_CLASSES ${_zd_class})
    endforeach()
  elseif(_zd_line MATCHES "^ZD_OWN_UNIT\\(([A-Za-z_][A-Za-z0-9_]*)\\)$")
    set(_zd_unit ${CMAKE_MATCH_1})
    math(EXPR _zd_own_units "${_zd_own_units} + 1")
  else()
    message(FATAL_ERROR "package/Units.def:${_zd_lineno}: expected ZD_UNIT(Name, \"Class\", ...) or "
                        "ZD_OWN_UNIT(Name), one entry a line, got '${_zd_line}'")
  endif()
  if(_zd_unit IN_LIST ZD_UNITS)
    message(FATAL_ERROR "package/Units.def:${_zd_lineno}: unit ${_zd_unit} is named twice")
  endif()
  list(APPEND ZD_UNITS ${_zd_unit})
endforeach()
if(NOT _zd_own_units EQUAL 1)
  message(FATAL_ERROR "package/Units.def: ${_zd_own_units} ZD_OWN_UNIT lines; the package has exactly one own unit")
endif()

set(_zd_info "requires rtl\nrequires vcl\n")
foreach(_zd_unit IN LISTS ZD_UNITS)
  string(APPEND _zd_info "unit ${_zd_unit}\n")
endforeach()
set(_zd_palette "RAVEK\n")
set(_zd_classes "")
foreach(_zd_class IN LISTS ZD_PALETTE_CLASSES)
  string(APPEND _zd_palette "  ${_zd_class}\n")
  string(APPEND _zd_classes "${_zd_class}\n")
endforeach()
# Written only when they change, so that a new configure rebuilds nothing.
foreach(_zd_pair "packageinfo.txt;_zd_info" "palette.out;_zd_palette" "classes.txt;_zd_classes")
  list(GET _zd_pair 0 _zd_file)
  list(GET _zd_pair 1 _zd_var)
  file(WRITE ${ZD_UNITS_OUT}/${_zd_file}.tmp "${${_zd_var}}")
  configure_file(${ZD_UNITS_OUT}/${_zd_file}.tmp ${ZD_UNITS_OUT}/${_zd_file} COPYONLY)
endforeach()
