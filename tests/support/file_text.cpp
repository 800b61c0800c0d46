/*
 * Reads and writes files whole and turns files and directory trees into strings, so that tests can
 * compare them directly.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <sstream>

namespace didevod::test {

namespace fs = std::filesystem;

std::string ReadFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty or unreadable file inserts nothing and sets the failbit of `text`, whose str() is
    // then still the empty string.
    text << in.rdbuf();
    return text.str();
}

void WriteFileText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::map<std::string, std::string> DirectorySnapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    if (!fs::exists(root))
        return entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().lexically_relative(root).string();
        // Links are tested first because is_regular_file follows them and would record the
        // target's content.
        if (it->is_symlink())
            entries[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            entries[name] = ReadFileText(it->path());
        else
            entries[name] = "<dir>";
    }
    return entries;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string UndatedText(const std::filesystem::path& file)
{
    std::string undated;
    for (const std::string& line : SplitLines(ReadFileText(file))) {
        // Only a line starting with this prefix is dropped; the others get a line end, even a last
        // one that had none.
        if (!line.starts_with("#  Date and Time of Calculation:"))
            undated += line + '\n';
    }
    return undated;
}

}  // namespace didevod::test
