# 32-bit Windows, the platform of the SAT makers' stdcall libraries
# (scripts/build.sh windows32 -> build/windows32).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
