# The Windows build made on Linux (cmake/toolchains): everything that needs neither Qt nor the
# Firebird client at run time, with its tests, run under 64-bit Wine by scripts/test-windows.sh.
# Included by cmake/Dependencies.cmake in place of the Linux packages.
find_package(Threads REQUIRED)

# Only these folders (and the folders above them) are read: the rest needs Qt, OpenSSL or a
# Firebird client, none of which Debian builds for Windows.
set(MONITOR_FOLDERS
  platform
  data/firebird data/settings data/ui
  sat/cfe sat/device sat/escpos sat/extrato
  tools/sat-console tools/cfe-xml tools/extrato tools/sat-emulator
  tests/tools/sat-emulator tests/platform tests/sat/cfe tests/sat/device tests/sat/escpos
  tests/sat/extrato tests/windows)

# The Firebird headers are plain C++ and the same on every system; data/firebird loads the client
# library at run time, so the headers are all it needs. They are reached through a folder of their
# own, never through the host's /usr/include.
find_path(FIREBIRD_HOST_INCLUDE_DIR firebird/Interface.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  NO_DEFAULT_PATH REQUIRED)
set(firebird_headers ${CMAKE_BINARY_DIR}/firebird-headers)
file(MAKE_DIRECTORY ${firebird_headers})
foreach(entry firebird ibase.h iberror.h)
  if(NOT EXISTS ${firebird_headers}/${entry})
    file(CREATE_LINK ${FIREBIRD_HOST_INCLUDE_DIR}/${entry} ${firebird_headers}/${entry} SYMBOLIC)
  endif()
endforeach()
add_library(Firebird::Client INTERFACE IMPORTED)
set_target_properties(Firebird::Client PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${firebird_headers})

# GoogleTest from Debian's sources, built by the cross compiler.
if(MONITOR_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    target_compile_options(${lib} PRIVATE -Wno-error)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# The tests run under 64-bit Wine in a prefix of their own, with no display and no Wine chatter;
# the 32-bit build cannot run here (these machines execute no 32-bit code) and is only inspected.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  find_program(WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(WINE64)
    set(MONITOR_WINEPREFIX ${PROJECT_SOURCE_DIR}/build/wine CACHE PATH "Wine prefix of the Windows tests")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE64})
    set(MONITOR_TEST_ENV "WINEPREFIX=${MONITOR_WINEPREFIX}" "WINEDEBUG=-all" "DISPLAY="
                         "WINEDLLOVERRIDES=mscoree,mshtml=")
  endif()
endif()
