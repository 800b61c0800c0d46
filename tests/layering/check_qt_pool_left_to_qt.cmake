# Checks that no code of the product folders runs on Qt's thread pools
# (QThreadPool, QRunnable, QtConcurrent): the test applications of the
# thread-sanitizer build have the sanitizer ignore the threads of Qt's global
# pool, which must run Qt's own work only, so a race of ours there would go
# unseen. A thread of our own is a std::thread. Run with
# -DSOURCE_DIR=<top of the sources>; prints every use and fails when there is
# one.
#
# One file may name the global pool: plot/toolkit_painting_threads.cpp, which
# only configures it for Qt's own painting (its threads started once and
# kept); the tasks it hands the pool for that wait and do nothing else.

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/forbidden_uses.cmake")
report_forbidden_uses("QThreadPool|QRunnable|QtConcurrent" "runs work on a Qt thread pool" _uses
  EXCEPT plot/toolkit_painting_threads.cpp)

if(_uses GREATER 0)
  message(FATAL_ERROR "${_uses} line(s) run work of ours on a Qt thread pool, whose threads the thread sanitizer ignores")
endif()
message("No code of ${SOURCE_DIR} runs on a Qt thread pool.")
