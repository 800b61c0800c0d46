# Checks that no code of the product folders runs on Qt's thread pools
# (QThreadPool, QRunnable, QtConcurrent): the test applications of the
# thread-sanitizer build have the sanitizer ignore the threads of Qt's global
# pool, which must run Qt's own work only, so a race of ours there would go
# unseen. A thread of our own is a std::thread. Run with
# -DSOURCE_DIR=<top of the sources>; prints every use and fails when there is
# one.

cmake_minimum_required(VERSION 3.25)

set(_folders engine workspace win32 plot setup display app viewer)
set(_uses 0)
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${SOURCE_DIR}/${_file}" _lines REGEX "QThreadPool|QRunnable|QtConcurrent")
    foreach(_line IN LISTS _lines)
      string(STRIP "${_line}" _line)
      message("${_file}: runs work on a Qt thread pool: ${_line}")
      math(EXPR _uses "${_uses} + 1")
    endforeach()
  endforeach()
endforeach()

if(_uses GREATER 0)
  message(FATAL_ERROR "${_uses} line(s) run work of ours on a Qt thread pool, whose threads the thread sanitizer ignores")
endif()
message("No code of ${SOURCE_DIR} runs on a Qt thread pool.")
