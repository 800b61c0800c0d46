/*
 * Checks the text dumps of the engine input record and the layout table they are judged with. The
 * first test walks the entries of DescribeRecordLayout and shows that they leave no gap as large
 * as an 8-byte field; the zero test then relies on that table to know which bytes to look at. The
 * last two tests compare dumps with literal text, so a change of group order, index order or
 * number format shows up here.
 */
#include "workspace/engine_input_record.h"
#include "workspace/record_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

TEST(WorkspaceRecordDumpTest, DumpCoversEveryByteOfEveryGroup)
{
    const std::vector<RecordFieldLayout> fields = DescribeRecordLayout();
    // The walk ends with fields.back(), which is undefined on an empty vector, so the test has to
    // stop here.
    ASSERT_FALSE(fields.empty());
    std::vector<std::string> groups;
    std::size_t end = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RecordFieldLayout& field = fields[i];
        SCOPED_TRACE(field.group + "." + field.field);
        // A group is recognised by a change of name between neighbours. If its fields were not
        // adjacent, its name would be pushed twice and the comparison of the group list would
        // fail.
        if (groups.empty() || groups.back() != field.group) {
            if (!groups.empty()) {
                EXPECT_LT(fields[i - 1].groupSize - end, 8u) << "fields missing at the end of " << groups.back();
            }
            groups.push_back(field.group);
            end = 0;
        }
        // Fields follow each other, with at most the padding of an 8-byte real.
        EXPECT_GE(field.offsetInGroup, end);
        // The offsets are unsigned, so an overlap wraps to a huge difference and fails here too. A
        // 4-byte field at 0 followed by a real at 8 gives 8 - 4 = 4, which passes.
        EXPECT_LT(field.offsetInGroup - end, 8u) << "a field is missing before this one";
        end = field.offsetInGroup + field.size;
    }
    EXPECT_LT(fields.back().groupSize - end, 8u);
    EXPECT_EQ(groups, (std::vector<std::string>{
                          "RunCounts", "RunHeader", "SimulationFileInput", "GeometryInput",
                          "MaterialInput", "AtomicModelInput", "OpacityFileInput",
                          "SpectralGridInput", "BacklighterInput", "RadSourceInput",
                          "DetectorInput", "DetectorResponseInput", "LineWidthInput"}));
}

TEST(WorkspaceRecordDumpTest, RecordStartsZeroEvenOnDirtyMemory)
{
    // The engine reads fields no export writes (the sources' extra values,
    // the backlighter time count for a radiation-source backlighter): they
    // must be 0 however the record was made.
    auto storage = std::make_unique<unsigned char[]>(sizeof(EngineInputRecord));
    // make_unique has already zeroed the buffer. Dirtying it ensures that a zero found later was
    // written by the construction of the record.
    std::memset(storage.get(), 0xab, sizeof(EngineInputRecord));
    // There are no parentheses on purpose: with them the language itself could zero the memory
    // first and hide a member without an initializer.
    auto* record = new (storage.get()) EngineInputRecord;
    EXPECT_EQ(record->rad_source.source_extra_value[0], 0.0);
    EXPECT_EQ(record->backlighter.num_backlighter_times, 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    // Comparing field by field leaves out padding bytes, which may keep the 0xab pattern.
    for (const RecordFieldLayout& field : DescribeRecordLayout()) {
        const unsigned char* first = bytes + field.groupOffset + field.offsetInGroup;
        const std::vector<unsigned char> zeros(field.size, 0);
        EXPECT_EQ(std::memcmp(first, zeros.data(), field.size), 0) << field.group << '.' << field.field;
    }
    record->~EngineInputRecord();
}

TEST(WorkspaceRecordDumpTest, FullDumpShowsScalarsAlwaysAndArrayEntriesWhenSet)
{
    auto record = std::make_unique<EngineInputRecord>();
    record->run_counts.num_materials = 2;
    std::strcpy(record->run_header.run_name, "r1");
    std::strcpy(record->simulation_file.hydro_file_name, "/tmp/abc/data/run.exo");
    record->material.element_number_fraction[2][1] = 0.25;  // element 3 of material 2
    record->rad_source.drive_table_time[1][4] = 1e-9;       // row 5 of slot 2
    std::strcpy(record->material.material_name[0], "CH");
    // The sum is not the double nearest to 0.3, so the dump has to print 17 significant digits to
    // tell the two apart.
    record->geometry.bound_1_min = 0.1 + 0.2;

    // The second argument is the folder that the dump replaces with @TMP@. Array indices come out
    // counted from 1 and in reverse order: drive_table_time[1][4] is printed as [5][2].
    const std::string full = DumpRecordFull(*record, "/tmp/abc");
    for (const char* line : {"[RunCounts]\nnum_materials = 2\nnum_atomic_elements = 0\n",
                             "run_name = \"r1\"\n", "run_directory = \"\"\n",
                             "hydro_file_name = \"@TMP@/data/run.exo\"\n",
                             "element_number_fraction[2][3] = 0.25\n",
                             "drive_table_time[5][2] = 1e-09\n", "material_name[1] = \"CH\"\n",
                             "bound_1_min = 0.30000000000000004\n", "[OpacityFileInput]\n"}) {
        EXPECT_NE(full.find(line), std::string::npos) << line;
    }
    // Unset array entries are left out, while an unset scalar such as run_directory is still
    // printed.
    EXPECT_EQ(full.find("material_name[2]"), std::string::npos);
    EXPECT_EQ(full.find("time_index[1]"), std::string::npos);
}

TEST(WorkspaceRecordDumpTest, DifferenceDumpShowsOnlyChangedEntriesUnderTheirGroups)
{
    auto baseline = std::make_unique<EngineInputRecord>();
    baseline->geometry.bound_1_min = -100.0;
    baseline->detector.pixel_count_1 = 10;
    auto record = std::make_unique<EngineInputRecord>(*baseline);
    record->detector.pixel_count_1 = 0;  // a return to zero is a difference too
    record->material.time_dependent = 1;
    record->material.element_atomic_number[0][1] = 6;
    // The order is that of the record, not of the assignments above: the detector was changed
    // first but comes last. The unchanged bound_1_min brings no [GeometryInput] header.
    EXPECT_EQ(DumpRecordDifference(*record, *baseline),
              "[MaterialInput]\n"
              "element_atomic_number[2][1] = 6\n"
              "time_dependent = 1\n"
              "[DetectorInput]\n"
              "pixel_count_1 = 0\n");
    EXPECT_EQ(DumpRecordDifference(*baseline, *baseline), "");
}

}  // namespace
