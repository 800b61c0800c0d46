# Checks that every thread the program code starts goes through a guarded
# start, which turns a thread the system refuses into a message rather than
# the end of the program: StartThread (plot/started_thread.h). Run with
# -DSOURCE_DIR=<top of the sources>; prints every other start and fails when
# there is one.
#
# Read are the C and C++ files of every folder of the sources but tests/ and
# the build folders (those holding a CMakeCache.txt). Test code starts
# threads of its own freely: it races the program's threads on purpose, and
# a refused start there fails the test, which is what it should do.
#
# A start is recognised by what it must name: std::thread (outside
# std::thread::id, std::thread::hardware_concurrency and the
# std::optional<std::thread> that StartThread gives), std::jthread,
# std::async, QtConcurrent, a QThread or its pool (outside
# QThread::currentThread and a QThread's signals), pthread_create and
# thrd_create. Comments after // are not read. Not recognised: a thread
# made by emplace into the optional that holds StartThread's thread, and
# names brought in by a using-declaration; neither is written here.
#
# Only these files may name them, each a guarded start of its own:
# - plot/started_thread.h: StartThread itself.
# - engine/state/engine_workers.cpp: the engine's workers, whose pool runs
#   a team with the workers it could start (the calling thread alone when
#   none), a refused start caught there.
# - app/simulation_thread.h: the simulation's QThread, whose one start
#   (app/progress_controller.cpp) looks whether the thread runs, as Qt only
#   warns when it cannot start it, and reports ThreadNotStartedText.
# - plot/toolkit_painting_threads.cpp: the threads of Qt's global pool, which
#   Qt's painting uses, each asked for only after StartThread has started
#   one in its place, the first refusal ending the starts.

cmake_minimum_required(VERSION 3.25)

set(_guarded_starts
  plot/started_thread.h
  engine/state/engine_workers.cpp
  app/simulation_thread.h
  plot/toolkit_painting_threads.cpp)

set(_allowed_forms
  "std::thread::id"
  "std::thread::hardware_concurrency"
  "std::optional<std::thread>"
  "QThread::currentThread"
  "QThread::finished"
  "QThread::started"
  "#[ \t]*include[ \t]*<QThread>")
set(_starts "std::j?thread|std::async|QtConcurrent|QThread|pthread_create|thrd_create")

set(_patterns "")
file(GLOB _top LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(_entry IN LISTS _top)
  if(_entry STREQUAL "tests" OR _entry MATCHES "^\\." OR EXISTS "${SOURCE_DIR}/${_entry}/CMakeCache.txt")
    continue()
  endif()
  if(IS_DIRECTORY "${SOURCE_DIR}/${_entry}")
    list(APPEND _patterns "${SOURCE_DIR}/${_entry}/*")
  else()
    list(APPEND _patterns "${SOURCE_DIR}/${_entry}")
  endif()
endforeach()
file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" ${_patterns})
list(FILTER _files INCLUDE REGEX "\\.(h|hpp|cpp|cc|c)$")

set(_unguarded 0)
foreach(_file IN LISTS _files)
  if(_file IN_LIST _guarded_starts)
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${_file}" _lines REGEX "${_starts}")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "//.*$" "" _code "${_line}")
    foreach(_form IN LISTS _allowed_forms)
      string(REGEX REPLACE "${_form}" "" _code "${_code}")
    endforeach()
    if(_code MATCHES "${_starts}")
      string(STRIP "${_line}" _line)
      message("${_file}: a thread started outside StartThread (plot/started_thread.h): ${_line}")
      math(EXPR _unguarded "${_unguarded} + 1")
    endif()
  endforeach()
endforeach()

if(_unguarded GREATER 0)
  message(FATAL_ERROR "${_unguarded} line(s) start a thread that a refusal of the system would end the program for")
endif()
list(LENGTH _files _count)
message("The ${_count} source files of ${SOURCE_DIR} outside tests/ start every thread through a guarded start.")
