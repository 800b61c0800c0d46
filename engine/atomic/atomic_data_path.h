#pragma once
// Where the atomic data file named in an atomic-model file lies.
//
// A name beginning with "../.." is relative to the directory two levels
// above the atomic-model file's own directory: when no atomic-data
// directory is given (blank), that directory becomes the part of the
// model file's path before its third "/" from the end (or third "\" when
// the path has fewer than three "/"), and the data file is that directory
// followed by the name without its leading "../..". A given directory is
// used unchanged. Any other name is used as written. Texts in and out carry
// no trailing blanks.

#include <string>
#include <string_view>

struct AtomicDataLocation {
    std::string data_file;       // path of the atomic data file
    std::string atomic_data_dir; // directory, possibly derived from the model path
};

AtomicDataLocation resolve_atomic_data_file(std::string_view atm_path,
                                            std::string_view name_as_read,
                                            std::string_view atomic_data_dir);
