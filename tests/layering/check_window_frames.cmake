# Checks that the program code learns a window's frame from the platform
# (WindowFrame and FramedGeometry, plot/on_screen_placement.h) and never from
# QWidget::frameGeometry, which a window manager that frames a window where
# it stands leaves without its frame: a window placed by it lies partly off
# the screen. Run with -DSOURCE_DIR=<top of the sources>; prints every use
# and fails when there is one.

cmake_minimum_required(VERSION 3.25)

set(_folders engine workspace win32 plot setup display app viewer)
set(_uses 0)
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${SOURCE_DIR}/${_file}" _lines REGEX "frameGeometry[ \t]*\\(")
    foreach(_line IN LISTS _lines)
      string(STRIP "${_line}" _line)
      message("${_file}: a window's frame taken from the widget: ${_line}")
      math(EXPR _uses "${_uses} + 1")
    endforeach()
  endforeach()
endforeach()

if(_uses GREATER 0)
  message(FATAL_ERROR "${_uses} line(s) take a window's frame from the widget, which may not know it yet")
endif()
message("The code of ${SOURCE_DIR} takes every window's frame from the platform.")
