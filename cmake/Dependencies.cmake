# System libraries, all from Debian 12 packages (tools/install-deps.sh).
if(WIN32 AND CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsCross.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)          # OpenSSL::Crypto
find_package(LibXml2 REQUIRED)          # LibXml2::LibXml2
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)      # PkgConfig::QRENCODE
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport)

# Firebird client (OO API, firebird/Interface.h): the headers only. data/firebird loads the
# library itself at run time (libfbclient.so.2, fbclient.dll); a target that links
# Firebird::Client is one that loads the client (see add_project_test).
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
# The library is still looked for here: the database tests cannot run without it.
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(Firebird::Client INTERFACE IMPORTED)
set_target_properties(Firebird::Client PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

if(MONITOR_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(MONITOR_BENCH)
  find_package(benchmark REQUIRED)
endif()
# cpp-httplib (Debian builds it as a library with TLS): the SAT hub and its client library.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)   # PkgConfig::HTTPLIB
