# Checks that no code of the product folders runs on Qt's thread pools
# (QThreadPool, QRunnable, QtConcurrent): the test applications of the
# thread-sanitizer build have the sanitizer ignore the threads of Qt's global
# pool, which must run Qt's own work only, so a race of ours there would go
# unseen. A thread of our own is a std::thread. Run with
# -DSOURCE_DIR=<top of the sources>; prints every use and fails when there is
# one.

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/forbidden_uses.cmake")
report_forbidden_uses("QThreadPool|QRunnable|QtConcurrent" "runs work on a Qt thread pool" _uses)

if(_uses GREATER 0)
  message(FATAL_ERROR "${_uses} line(s) run work of ours on a Qt thread pool, whose threads the thread sanitizer ignores")
endif()
message("No code of ${SOURCE_DIR} runs on a Qt thread pool.")
