# What `cmake --install BUILD [--prefix DIR]` puts in place:
#   lib/        libzudadaru-rtl.so, libzudadaru-vcl.so, the window host
#               libzudadaru-sdlhost.so and the package module libZUDADaru.so,
#               each as .so.1.0.0 with SONAME .so.1 and the .so link
#   bin/        formview, frontpanel and iqgen (they find the module in ../lib)
#   include/    rtl/ and vcl/ (the platform's public headers, vcl/Diagnostics.h and
#               vcl/IconFile.h among them; vcl/src/ stays private), ZUDADaru/<folder>/ (the units)
#   lib/cmake/ZUDADaru/   find_package(ZUDADaru): imported targets
#                         ZUDADaru::rtl, ZUDADaru::vcl, ZUDADaru::sdlhost,
#                         ZUDADaru::ZUDADaru
#   lib/pkgconfig/zudadaru.pc, zudadaru-sdlhost.pc
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZD_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZUDADaru)

# Installed programs find the libraries beside them.
set_target_properties(rtl vcl vcl_sdl ZUDADaru PROPERTIES INSTALL_RPATH "$ORIGIN")
foreach(tool formview frontpanel iqgen)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(TARGETS rtl vcl vcl_sdl ZUDADaru EXPORT ZUDADaruTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/rtl/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/vcl/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
foreach(folder package buttons meters sliders spectrum)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ZUDADaru
            FILES_MATCHING PATTERN "*.h" PATTERN "*.def")
  endif()
endforeach()

install(EXPORT ZUDADaruTargets NAMESPACE ZUDADaru:: DESTINATION ${ZD_CMAKE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/ZUDADaruConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/ZUDADaruConfig.cmake INSTALL_DESTINATION ${ZD_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZUDADaruConfigVersion.cmake VERSION ${ZD_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ZUDADaruConfig.cmake ${CMAKE_BINARY_DIR}/ZUDADaruConfigVersion.cmake
        DESTINATION ${ZD_CMAKE_DIR})

configure_file(${CMAKE_SOURCE_DIR}/cmake/zudadaru.pc.in ${CMAKE_BINARY_DIR}/zudadaru.pc @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/zudadaru-sdlhost.pc.in ${CMAKE_BINARY_DIR}/zudadaru-sdlhost.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zudadaru.pc ${CMAKE_BINARY_DIR}/zudadaru-sdlhost.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
