// The C library's opening for writing with its mode in a variable.
#include <cstdio>

bool ProbeFopenWithModeVariable(const char* path)
{
    const char* mode = "w";
    std::FILE* file = std::fopen(path, mode);
    return file != nullptr && std::fclose(file) == 0;
}
