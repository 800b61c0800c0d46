#pragma once

// A filesystem path as the Qt string the program is handed.

#include <QString>

#include <filesystem>

namespace didevod::test {

inline QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

}  // namespace didevod::test
