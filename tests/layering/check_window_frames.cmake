# Checks that the program code learns a window's frame from the platform
# (WindowFrame and FramedGeometry, plot/on_screen_placement.h) and never from
# QWidget::frameGeometry, which a window manager that frames a window where
# it stands leaves without its frame: a window placed by it lies partly off
# the screen. Run with -DSOURCE_DIR=<top of the sources>; prints every use
# and fails when there is one.

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/forbidden_uses.cmake")
report_forbidden_uses("frameGeometry[ \t]*\\(" "a window's frame taken from the widget" _uses)

if(_uses GREATER 0)
  message(FATAL_ERROR "${_uses} line(s) take a window's frame from the widget, which may not know it yet")
endif()
message("The code of ${SOURCE_DIR} takes every window's frame from the platform.")
