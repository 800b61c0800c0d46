# Checks that every file the program's Qt side writes for the user goes
# through one entry, FileReplacement (files/file_replacement.h), which
# follows the file's chain of links, writes a file with other names in
# place, refuses a file made read-only and keeps the owner, group and mode.
# Run with -DSOURCE_DIR=<top of the sources>; prints every other writer and
# fails when there is one.
#
# Read are the C and C++ files of the folders below; the engine writes the
# run's own result files, which no user keeps elsewhere, and is not read.
# Comments after // are not read. A writer is recognised by what it must
# name: Qt's save file, a C++ output file stream, the C library's opening
# of a file for writing, the system's flags of an opening for writing, a
# temporary file made beside another, a rename or a copy of files, and a
# QFile (declared in the same file) opened for writing. Not recognised: a
# QFile opened for writing through a name it was not declared with in that
# file.

cmake_minimum_required(VERSION 3.25)

set(_entry files/file_replacement.cpp)
set(_folders files workspace win32 plot setup display app viewer)
set(_writers "QSaveFile|QTemporaryFile|std::o?fstream|[^a-z_]f?open[a-z]*\\([^;]*O_(WRONLY|RDWR|CREAT|TRUNC)|[^a-z_:]creat\\(|[^a-z_]f(re)?open\\([^;]*\"[rb]*[wax+][^\"]*\"|mks?o?s?temps?\\(|(::|std::)rename(at2?)?\\(|QFile::(rename|copy)|QDir\\(\\)\\.rename")
set(_writing_mode "QIODevice::(WriteOnly|ReadWrite|Append|Truncate)")

# The names the file declares a QFile with ("QFile name(" or "QFile name;").
function(_declared_files path out)
  file(STRINGS "${path}" _lines REGEX "QFile[ \t]+[A-Za-z_][A-Za-z0-9_]*[ \t]*[(;{]")
  set(_names "")
  foreach(_line IN LISTS _lines)
    string(REGEX MATCH "QFile[ \t]+([A-Za-z_][A-Za-z0-9_]*)" _ "${_line}")
    list(APPEND _names "${CMAKE_MATCH_1}")
  endforeach()
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()

set(_others 0)
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
  foreach(_file IN LISTS _files)
    if(_file STREQUAL _entry)
      continue()
    endif()
    _declared_files("${SOURCE_DIR}/${_file}" _names)
    file(STRINGS "${SOURCE_DIR}/${_file}" _lines)
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "//.*$" "" _code "${_line}")
      set(_writes FALSE)
      if(_code MATCHES "${_writers}")
        set(_writes TRUE)
      endif()
      foreach(_name IN LISTS _names)
        if(_code MATCHES "(^|[^A-Za-z0-9_])${_name}(\\.|->)open\\([^)]*${_writing_mode}")
          set(_writes TRUE)
        endif()
      endforeach()
      if(_writes)
        string(STRIP "${_line}" _line)
        message("${_file}: a file written outside FileReplacement (files/file_replacement.h): ${_line}")
        math(EXPR _others "${_others} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_others GREATER 0)
  message(FATAL_ERROR "${_others} line(s) write a file in a way that cuts a link or replaces a file made read-only")
endif()
string(REPLACE ";" " " _folders "${_folders}")
message("Every file the folders ${_folders} of ${SOURCE_DIR} write goes through FileReplacement.")
