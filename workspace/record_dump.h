#pragma once

// A readable dump of an engine input record, for golden files: one line
// "[<Group>]" per group, then "name = value", "name[i] = value" or
// "name[i][j] = value" (1-based, in the engine's index order). Integers in
// decimal, doubles in their shortest round-trip form, texts in double quotes.
// Every occurrence of tmpDir inside a text is written as "@TMP@".

#include <cstddef>
#include <string>
#include <vector>

struct EngineInputRecord;

// Every scalar, and every array entry that is not zero or empty.
std::string DumpRecordFull(const EngineInputRecord& record, const std::string& tmpDir = {});

// Only the entries that differ from the baseline; groups without such
// entries are left out.
std::string DumpRecordDifference(const EngineInputRecord& record,
                                 const EngineInputRecord& baseline,
                                 const std::string& tmpDir = {});

// Where each field the dump knows lies in its group, in dump order; lets a
// test prove that the dump covers the whole record.
struct RecordFieldLayout {
    std::string group;
    std::string field;
    std::size_t groupOffset;  // of the group in the record
    std::size_t offsetInGroup;
    std::size_t size;
    std::size_t groupSize;
};
std::vector<RecordFieldLayout> DescribeRecordLayout();
