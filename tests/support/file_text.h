#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace didevod::test {

// The whole content of a file, byte for byte; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

// Writes the file, creating the directories it lies in.
void WriteFileText(const std::filesystem::path& path, const std::string& text);

// Every entry below the root by its relative path: a file with its content,
// a link as "-> " and its target (never followed), a directory as "<dir>".
// Empty when the root does not exist.
std::map<std::string, std::string> DirectorySnapshot(const std::filesystem::path& root);

// The lines of a text without their line ends; a final line end does not
// start another line.
std::vector<std::string> SplitLines(const std::string& text);

// A result file without the line that dates the calculation.
std::string UndatedText(const std::filesystem::path& file);

}  // namespace didevod::test
