# The walk the checks of forbidden uses share: every line of the product
# folders' C++ files that matches a pattern.

# Prints each line of the product folders' .h and .cpp files that matches
# PATTERN, prefixed with its file and DESCRIPTION, and sets RESULT to how many
# there were. Files listed after EXCEPT are not read.
function(report_forbidden_uses PATTERN DESCRIPTION RESULT)
  cmake_parse_arguments(PARSE_ARGV 3 _arg "" "" "EXCEPT")
  set(_folders engine files workspace win32 plot setup display app viewer)
  set(_uses 0)
  foreach(_folder IN LISTS _folders)
    file(GLOB_RECURSE _files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${_folder}/*.h" "${SOURCE_DIR}/${_folder}/*.cpp")
    foreach(_file IN LISTS _files)
      if(_file IN_LIST _arg_EXCEPT)
        continue()
      endif()
      file(STRINGS "${SOURCE_DIR}/${_file}" _lines REGEX "${PATTERN}")
      foreach(_line IN LISTS _lines)
        string(STRIP "${_line}" _line)
        message("${_file}: ${DESCRIPTION}: ${_line}")
        math(EXPR _uses "${_uses} + 1")
      endforeach()
    endforeach()
  endforeach()
  set(${RESULT} ${_uses} PARENT_SCOPE)
endfunction()
