# Checks the quoted #include lines of the product folders against the
# layering table. Run with -DSOURCE_DIR=<top of the sources>
# -DTABLE=<the table>; prints every include a folder may not make and fails
# when there is one.

cmake_minimum_required(VERSION 3.25)

file(STRINGS "${TABLE}" _rows REGEX "^[a-z0-9_/]+:")
set(_folders "")
foreach(_row IN LISTS _rows)
  string(REGEX MATCH "^([a-z0-9_/]+):(.*)$" _ "${_row}")
  set(_folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" _allowed)
  separate_arguments(_allowed UNIX_COMMAND "${_allowed}")
  list(APPEND _folders "${_folder}")
  set(_allowed_${_folder} "${_folder}" ${_allowed})
endforeach()

# The table folder that holds a path: the longest folder that prefixes it.
function(folder_of path out)
  set(_best "")
  foreach(_folder IN LISTS _folders)
    string(LENGTH "${_folder}" _length)
    string(LENGTH "${_best}" _best_length)
    if(path MATCHES "^${_folder}/" AND _length GREATER _best_length)
      set(_best "${_folder}")
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

set(_violations 0)
foreach(_folder IN LISTS _folders)
  file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp" "${SOURCE_DIR}/${_folder}/*.def")
  foreach(_file IN LISTS _files)
    folder_of("${_file}" _owner)
    if(NOT _owner STREQUAL _folder)
      continue()  # a file of a deeper table folder, checked under it
    endif()
    file(STRINGS "${SOURCE_DIR}/${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_line IN LISTS _lines)
      string(REGEX MATCH "\"([^\"]+)\"" _ "${_line}")
      set(_included "${CMAKE_MATCH_1}")
      folder_of("${_included}" _target)
      if(_target STREQUAL "" OR _target IN_LIST _allowed_${_folder} OR _included IN_LIST _allowed_${_folder})
        continue()
      endif()
      message("${_file}: ${_folder} may not include \"${_included}\" (${_target})")
      math(EXPR _violations "${_violations} + 1")
    endforeach()
  endforeach()
endforeach()

if(_violations GREATER 0)
  message(FATAL_ERROR "${_violations} include(s) break the layering of ${TABLE}")
endif()
message("The includes of ${SOURCE_DIR} keep the layering of ${TABLE}.")
