/*
 * Builds error codes whose message joins the reason a write failed with what became of the file.
 * LeavingFile keeps the reason's number and picks the category that adds the closing sentence, so
 * both travel in one std::error_code. A changed path has no system number, so it gets a category
 * and a negative value of its own.
 */
#include "files/write_failure.h"

#include <string>

namespace {

// No error number is negative.
constexpr int kPathChanged = -1;

class PathChangedCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file path"; }
    std::string message(int) const override { return "The file's path changed while the file was written"; }
};

const PathChangedCategory& PathChanged()
{
    // An error_code points to its category and compares it by address, so one object has to serve
    // every call.
    static const PathChangedCategory category;
    return category;
}

// An error number, or kPathChanged, told with what became of the file.
class LeftCategory : public std::error_category {
public:
    LeftCategory(const char* name, const char* left) : name_(name), left_(left) {}

    const char* name() const noexcept override { return name_; }

    std::string message(int value) const override
    {
        const std::string reason =
            value == kPathChanged ? PathChanged().message(value) : std::generic_category().message(value);
        return reason + ". " + left_;
    }

    std::error_condition default_error_condition(int value) const noexcept override
    {
        if (value == kPathChanged)
            return {value, *this};
        // Leaving the number to the generic category makes a code holding ENOSPC equal
        // std::errc::no_space_on_device.
        return std::generic_category().default_error_condition(value);
    }

private:
    const char* name_;
    const char* left_;
};

const LeftCategory& CategoryOf(FileLeft left)
{
    static const LeftCategory unmade("file not made", "The file was not made.");
    static const LeftCategory unchanged("file kept", "The file keeps its old content.");
    static const LeftCategory incomplete("file incomplete", "The file may hold only part of the new content.");
    switch (left) {
    case FileLeft::Unmade:
        return unmade;
    case FileLeft::Unchanged:
        return unchanged;
    case FileLeft::Incomplete:
        break;
    }
    return incomplete;
}

}  // namespace

std::error_code LeavingFile(std::error_code reason, FileLeft left)
{
    const int value = reason.category() == PathChanged() ? kPathChanged : reason.value();
    return {value, CategoryOf(left)};
}

std::error_code PathChangedWhileWritten()
{
    // The value must not be zero, which would read as success.
    return {1, PathChanged()};
}
