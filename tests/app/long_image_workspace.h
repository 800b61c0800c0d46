#pragma once
// The 1-D example with an image of many pixels: its image phase runs for
// much longer than a test that stops it waits.

#include "tests/support/file_text.h"

#include <filesystem>
#include <string>

namespace didevod::test {

inline std::string LongImageWorkspace()
{
    std::string text = ReadFileText(std::filesystem::path(DIDEVOD_SOURCE_DIR) / "examples" / "exodus_1d.spw");
    for (const char* label : {"Pixel count horiz.", "Pixel count vert."}) {
        const std::size_t value = text.find("= ", text.find(label)) + 2;
        text.replace(value, text.find('\n', value) - value, "400");
    }
    return text;
}

}  // namespace didevod::test
