# System libraries, all from Debian 12 packages (tools/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)          # OpenSSL::Crypto
find_package(LibXml2 REQUIRED)          # LibXml2::LibXml2
pkg_check_modules(XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)   # PkgConfig::XMLSEC
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)      # PkgConfig::QRENCODE
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport)

# Firebird client (OO API, firebird/Interface.h).
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(Firebird::Client UNKNOWN IMPORTED)
set_target_properties(Firebird::Client PROPERTIES
  IMPORTED_LOCATION ${FIREBIRD_CLIENT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

if(MONITOR_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(MONITOR_BENCH)
  find_package(benchmark REQUIRED)
endif()
# cpp-httplib (Debian builds it as a library with TLS): the SAT hub and its client library.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)   # PkgConfig::HTTPLIB
