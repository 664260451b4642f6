# Helpers shared by every folder.

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt
# (add_present_subdirectories([FIRST a b]): those named first, the rest in name order).
function(add_present_subdirectories)
  cmake_parse_arguments(ARG "" "" "FIRST" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  if(ARG_FIRST)
    list(REMOVE_ITEM children ${ARG_FIRST})
    list(PREPEND children ${ARG_FIRST})
  endif()
  foreach(child ${children})
    project_folder_wanted(${CMAKE_CURRENT_SOURCE_DIR}/${child} wanted)
    if(wanted AND IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Sets OUT to whether the folder DIR belongs to this build. A build that lists its folders in
# MONITOR_FOLDERS (paths from the project root) takes those, what lies in them and the folders
# that lead to them; every other build takes every folder.
function(project_folder_wanted dir out)
  if(NOT DEFINED MONITOR_FOLDERS)
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  foreach(folder ${MONITOR_FOLDERS})
    string(FIND "${folder}/" "${rel}/" above)
    string(FIND "${rel}/" "${folder}/" inside)
    if(above EQUAL 0 OR inside EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# add_project_library(NAME SOURCES a.cpp b.cpp LIBS x y)
# A static library whose headers are included from the project root ("sat/cfe/CFe.h").
function(add_project_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# add_project_test(NAME SOURCES aTest.cpp LIBS x y [ENV "K=V" ...] [LABELS l] [TIMEOUT s] [FIREBIRD])
# One GoogleTest executable, registered with CTest test by test. Each test has a time-out
# (default 300 s) so that one lock wait cannot hold the whole run.
# LeakSanitizer checks every test, except where the Firebird client is loaded: it keeps its caches
# (ICU, iconv, plugin manager) until the process ends, which the sanitizer reports as leaks at exit.
# A test that links the client (directly or through its libraries) is found on its own; FIREBIRD
# marks one that loads it otherwise (a child process, dlopen).
# The sanitizer does not follow __tls_get_addr (intercept_tls_get_addr=0): clang 14's runtime takes
# a dynamic TLS block that happens to start 16 bytes into a page for a glibc 2.19 block and reads its
# bounds from the header it expects before it. For a library loaded with dlopen (the SAT emulator
# keeps each thread's last answer in its TLS) it then recorded a range starting near address 0, and
# the leak check at exit died scanning it ("Tracer caught signal 11"). The leak check stays on.
function(add_project_test name)
  cmake_parse_arguments(ARG "FIREBIRD" "TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES PROJECT_TEST_FIREBIRD "${ARG_FIREBIRD}")
  set(env "QT_QPA_PLATFORM=offscreen" "PROJECT_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
          "PROJECT_BINARY_DIR=${PROJECT_BINARY_DIR}" ${ARG_ENV})
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(CMAKE_CROSSCOMPILING)
    # One test per suite, run by the target's emulator (Wine): one process start per suite, not
    # per test case. Nothing to run where no emulator exists (the 32-bit Windows build).
    if(CMAKE_CROSSCOMPILING_EMULATOR)
      add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name} PROPERTIES ${properties} ENVIRONMENT "${env};${MONITOR_TEST_ENV}")
    endif()
    return()
  endif()
  # Whether the test links the client is known once its folder has been read whole (its own
  # helper libraries may gain links after this call), so registration waits for the folder's end.
  # (EVAL: a deferred call would expand its arguments only when it runs.)
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL _project_test_register [[${name}]] [[${env}]] [[${properties}]])")
endfunction()

function(_project_test_register name env properties)
  get_target_property(firebird ${name} PROJECT_TEST_FIREBIRD)
  if(NOT firebird)
    _project_links_firebird(${name} firebird)
  endif()
  if(firebird)
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0:intercept_tls_get_addr=0")
  else()
    list(APPEND env "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0")
  endif()
  # gtest_discover_tests keeps only the first entry of an ENVIRONMENT list, so
  # the environment is set by running each test through "cmake -E env".
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# Sets OUT to TRUE when TARGET links the Firebird client, itself or through any library it links.
function(_project_links_firebird target out)
  set(queue ${target})
  set(seen "")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "Firebird::Client")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    foreach(link ${links})
      if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(link ${CMAKE_MATCH_1})
      endif()
      if(NOT link MATCHES "^\\$<")
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# add_project_benchmark(NAME SOURCES a.cpp LIBS x y)
function(add_project_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# add_project_fuzzer(NAME SOURCES a.cpp LIBS x y): a libFuzzer target (clang only).
function(add_project_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Compiled with coverage like every library (MONITOR_FUZZ); only the link adds libFuzzer's main.
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
