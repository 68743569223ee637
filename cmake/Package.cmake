# cpack -G DEB (in the build directory): a Debian package of what
# `cmake --install` puts in place (the libraries, headers, CMake and
# pkg-config files and the programs), installed under /usr. Its
# dependencies come from dpkg-shlibdeps (Debian package dpkg-dev).
set(CPACK_PACKAGE_NAME zudadaru)
set(CPACK_PACKAGE_VERSION ${ZD_VERSION})
set(CPACK_PACKAGE_CONTACT "ZUDADaru developers <zudadaru@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Visual controls for the front panel of a radio receiver, and the platform they run on")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's own libraries satisfy its programs' and module's needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
include(CPack)
