#pragma once

// Where formatted and list-directed reads take their records from: the lines
// of a unit or of a text ('\n' ends a record, a CR before it is dropped).
// Internal to the I/O facility.

#include <string_view>

#include "engine/state/fortran_status.h"
#include "engine/state/fortran_unit_table.h"

namespace didevod::fortran::detail {

class RecordSource {
public:
    virtual ~RecordSource() = default;
    // The next record; io_status::end_of_file when there is none.
    virtual int next(std::string_view& record) = 0;
};

class UnitRecordSource final : public RecordSource {
public:
    explicit UnitRecordSource(Unit& unit) : unit_(unit) {}
    int next(std::string_view& record) override { return next_line(unit_, record); }

private:
    Unit& unit_;
};

// An empty text is one empty record; a final '\n' does not start another.
class TextRecordSource final : public RecordSource {
public:
    explicit TextRecordSource(std::string_view text) : text_(text) {}
    int next(std::string_view& record) override {
        if (exhausted_) return io_status::end_of_file;
        const std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) {
            record = text_.substr(position_);
            exhausted_ = true;
        } else {
            record = text_.substr(position_, end - position_);
            position_ = end + 1;
            exhausted_ = position_ == text_.size();
        }
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        return io_status::ok;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool exhausted_ = false;
};

}  // namespace didevod::fortran::detail
