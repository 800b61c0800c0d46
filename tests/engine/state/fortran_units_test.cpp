// The unit table and unformatted records, on real files.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/state/fortran_io.h"
#include "tests/support/special_files.h"
#include "tests/support/temp_dir.h"

namespace didevod::fortran {
namespace {

// Exercises the unit functions on real files in a temporary directory, checking both the returned
// status and the exact bytes left on disk. Most tests open a unit, transfer records, close it and
// then read the file back independently of the unit functions. Written lines are buffered, so
// contents are compared only after a close or a flush. Open units, captured standard output and
// held output are set through free functions, outside the fixture object, so each test has to
// leave them reset for the next one.
constexpr int unit = 20;

// Binary mode keeps line ends and record markers as they are on disk. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier contents. The temporary stream is destroyed at the end of the statement, so the
// bytes are flushed and the file closed before a following open_unit sees it.
void put_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class FortranIoUnits : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone, so a capture string still registered there would
    // dangle; it is cleared first. Units are closed while dir_ still exists, since members are
    // destroyed only after this. Held output is not reset here: a test that calls
    // hold_formatted_output must pass nullptr itself.
    void TearDown() override {
        capture_standard_output(nullptr);
        close_all_units();
    }
    std::string path(const char* name) const { return (dir_.path() / name).string(); }

    test::TempDir dir_;
};

TEST_F(FortranIoUnits, OpenStatusesFollowTheirRules) {
    // A failure reported by the system comes back as its errno value, not as an io_status
    // constant. "Old" must not create the file it failed to find.
    EXPECT_EQ(open_unit(unit, path("missing"), {OpenStatus::Old}), ENOENT);
    EXPECT_FALSE(unit_is_open(unit));
    EXPECT_FALSE(std::filesystem::exists(path("missing")));

    put_file(path("two_lines"), "first\nsecond\n");
    EXPECT_EQ(open_unit(unit, path("two_lines"), {OpenStatus::New}), EEXIST);

    // "unknown" keeps the contents until a write, which ends the file.
    ASSERT_EQ(open_unit(unit, path("two_lines"), {OpenStatus::Unknown}), io_status::ok);
    ASSERT_EQ(close_unit(unit), io_status::ok);
    EXPECT_EQ(file_bytes(path("two_lines")), "first\nsecond\n");
    ASSERT_EQ(open_unit(unit, path("two_lines"), {OpenStatus::Unknown}), io_status::ok);
    // Nothing was read since the open, so this record lands at the start of the file and both old
    // lines go.
    ASSERT_EQ(write_line(unit, "only"), io_status::ok);
    ASSERT_EQ(close_unit(unit), io_status::ok);
    EXPECT_EQ(file_bytes(path("two_lines")), "only\n");

    // A write after reading a record cuts the file after the record written.
    put_file(path("three_lines"), "a\nb\nc\n");
    ASSERT_EQ(open_unit(unit, path("three_lines")), io_status::ok);
    std::string line;
    ASSERT_EQ(read_line(unit, line), io_status::ok);
    // Reading "a" leaves the position before "b", so "B" takes its place and "c" is cut off.
    ASSERT_EQ(write_line(unit, "B"), io_status::ok);
    ASSERT_EQ(close_unit(unit), io_status::ok);
    EXPECT_EQ(file_bytes(path("three_lines")), "a\nB\n");

    put_file(path("replaced"), "old contents\n");
    ASSERT_EQ(open_unit(unit, path("replaced"), {OpenStatus::Replace}), io_status::ok);
    // No record was written, so the file is emptied by the open itself and not by a first write.
    ASSERT_EQ(close_unit(unit), io_status::ok);
    EXPECT_EQ(file_bytes(path("replaced")), "");

    ASSERT_EQ(open_unit(unit, path("deleted"), {OpenStatus::New}), io_status::ok);
    ASSERT_EQ(close_unit(unit, CloseDisposition::Delete), io_status::ok);
    EXPECT_FALSE(std::filesystem::exists(path("deleted")));
}

TEST_F(FortranIoUnits, ScratchFilesAreGoneAfterClose) {
    ASSERT_EQ(open_unit(unit, path("aul.scratch"), {OpenStatus::Scratch}), io_status::ok);
    ASSERT_EQ(write_formatted(unit, "(I5)", {5}), io_status::ok);
    // After the write the unit stands behind the record; without the rewind the read would find no
    // data.
    ASSERT_EQ(rewind_unit(unit), io_status::ok);
    std::int32_t value = 0;
    ASSERT_EQ(read_formatted(unit, "(I5)", {value}), io_status::ok);
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(std::filesystem::exists(path("aul.scratch")));
    ASSERT_EQ(close_unit(unit), io_status::ok);
    EXPECT_FALSE(std::filesystem::exists(path("aul.scratch")));

    // Only a scratch unit may go without a name: the same empty path with the default status is
    // refused as bad_open_request in RefusesBadUnitsAndTransfers.
    ASSERT_EQ(open_unit(unit + 1, "", {OpenStatus::Scratch}), io_status::ok);
    ASSERT_EQ(write_line(unit + 1, "anonymous"), io_status::ok);
    ASSERT_EQ(rewind_unit(unit + 1), io_status::ok);
    std::string line;
    ASSERT_EQ(read_line(unit + 1, line), io_status::ok);
    EXPECT_EQ(line, "anonymous");
    EXPECT_EQ(close_unit(unit + 1), io_status::ok);
}

TEST_F(FortranIoUnits, RefusesBadUnitsAndTransfers) {
    // Values from both sides of the accepted range. The number is checked before the unit's state,
    // otherwise the write would report unit_not_open and the close would succeed.
    for (const int bad : {0, -1, 101}) {
        EXPECT_EQ(open_unit(bad, path("x")), io_status::bad_unit_number) << bad;
        EXPECT_EQ(write_line(bad, "x"), io_status::bad_unit_number) << bad;
        EXPECT_EQ(close_unit(bad), io_status::bad_unit_number) << bad;
    }
    EXPECT_EQ(write_formatted(unit, "(I5)", {1}), io_status::unit_not_open);
    EXPECT_EQ(write_unformatted(unit, {1}), io_status::unit_not_open);
    std::string line;
    EXPECT_EQ(read_line(unit, line), io_status::unit_not_open);
    // Closing a valid unit that is not open is no error, unlike closing a bad unit number.
    EXPECT_EQ(close_unit(unit), io_status::ok);
    EXPECT_EQ(open_unit(unit, ""), io_status::bad_open_request);
    // The refused opens of "x" above must not have left a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));

    put_file(path("input"), "1\n");
    ASSERT_EQ(open_unit(unit, path("input"), {OpenStatus::Old, Form::Formatted, Action::Read}), io_status::ok);
    EXPECT_EQ(write_line(unit, "x"), io_status::wrong_action);
    // The form is checked even when the item list is empty and no byte would be transferred.
    EXPECT_EQ(read_unformatted(unit, {}), io_status::wrong_form);
    EXPECT_EQ(file_bytes(path("input")), "1\n");
}

TEST_F(FortranIoUnits, PreconnectedUnitSixWritesToStandardOutputUntilOpened) {
    std::string captured;
    capture_standard_output(&captured);
    EXPECT_EQ(write_free(preconnected_output_unit, {"Simulation ", 3}), io_status::ok);
    EXPECT_EQ(write_formatted(preconnected_output_unit, "(A,I3)", {"n=", 4}), io_status::ok);
    // Free format begins the record with a blank and right-aligns the integer in 12 columns, so
    // the gap before 3 is the text's own trailing blank plus 11 of padding. The formatted record
    // gets no leading blank.
    EXPECT_EQ(captured, " Simulation            3\nn=  4\n");

    // An explicit open takes the unit away from standard output. The capture stays registered
    // while the file is written, which is what makes the last check of `captured` meaningful.
    ASSERT_EQ(open_unit(preconnected_output_unit, path("main.log"), {OpenStatus::Replace}), io_status::ok);
    EXPECT_EQ(write_line(preconnected_output_unit, "to file"), io_status::ok);
    // The flush puts the line on disk with the unit still open, and writing continues behind it.
    ASSERT_EQ(flush_unit(preconnected_output_unit), io_status::ok);
    EXPECT_EQ(file_bytes(path("main.log")), "to file\n");
    EXPECT_EQ(write_line(preconnected_output_unit, "again"), io_status::ok);
    ASSERT_EQ(close_unit(preconnected_output_unit), io_status::ok);
    capture_standard_output(nullptr);
    EXPECT_EQ(file_bytes(path("main.log")), "to file\nagain\n");
    EXPECT_EQ(captured, " Simulation            3\nn=  4\n");
}

// A line gets its line end and ready-made records go out as they are, on
// every path: a file, captured unit 6, and output held for a parallel loop.
TEST_F(FortranIoUnits, LinesAndReadyMadeRecordsReachEveryDestinationAlike) {
    // Empty ready-made records add nothing, while an empty line still adds its line end: "head\n",
    // then "  1\n  2\n", then nothing, then "\n".
    const std::string expected = "head\n  1\n  2\n\n";
    const auto write_all = [](int to) {
        EXPECT_EQ(write_line(to, "head"), io_status::ok);
        EXPECT_EQ(write_records(to, "  1\n  2\n"), io_status::ok);
        EXPECT_EQ(write_records(to, ""), io_status::ok);
        EXPECT_EQ(write_line(to, ""), io_status::ok);
    };
    std::string captured;
    capture_standard_output(&captured);
    write_all(preconnected_output_unit);
    EXPECT_EQ(captured, expected);

    ASSERT_EQ(open_unit(unit, path("direct"), {OpenStatus::Replace}), io_status::ok);
    write_all(unit);
    ASSERT_EQ(close_unit(unit), io_status::ok);
    EXPECT_EQ(file_bytes(path("direct")), expected);

    std::vector<HeldRecord> held;
    hold_formatted_output(&held);
    // The unit is closed at this point, yet every call returns ok because the records go to
    // `held`. The unit is needed only when write_held_output replays them, hence the open below.
    write_all(unit);
    hold_formatted_output(nullptr);
    ASSERT_EQ(open_unit(unit, path("held"), {OpenStatus::Replace}), io_status::ok);
    EXPECT_EQ(write_held_output(held), io_status::ok);
    ASSERT_EQ(close_unit(unit), io_status::ok);
    EXPECT_EQ(file_bytes(path("held")), expected);

    // With holding ended, the same kind of call on the closed unit fails again.
    EXPECT_EQ(write_records(unit, "closed\n"), io_status::unit_not_open);
}

TEST_F(FortranIoUnits, ReadsLinesOfAnyLengthAndListsOverLines) {
    const std::string long_line(100000, 'x');
    // The first line is far longer than a typical fixed buffer and ends in "\r\n"; the carriage
    // return must not become part of the line read.
    put_file(path("lines"), long_line + "\r\n1 2 3 4\n5 6\n7\n");
    ASSERT_EQ(open_unit(unit, path("lines"), {OpenStatus::Old, Form::Formatted, Action::Read}), io_status::ok);
    std::string line;
    ASSERT_EQ(read_line(unit, line), io_status::ok);
    EXPECT_EQ(line, long_line);

    // The rest of the last line read is skipped.
    std::int32_t a = 0, b = 0, c = 0;
    ASSERT_EQ(read_list(unit, {a, b}), io_status::ok);
    // The first list took 1 and 2 from "1 2 3 4". The unread 3 and 4 are dropped, so this list
    // starts on the next line and gets 5.
    ASSERT_EQ(read_list(unit, {c}), io_status::ok);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 5);
    a = b = c = -1;
    // The 6 is skipped with its line, then 7 fills `a` and the file ends. Items filled before the
    // end keep their values, and the rest stay untouched, here at -1.
    EXPECT_EQ(read_list(unit, {a, b}), io_status::end_of_file);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(read_line(unit, line), io_status::end_of_file);

    // A rewind also leaves the end-of-file state, so reading can start over.
    ASSERT_EQ(rewind_unit(unit), io_status::ok);
    ASSERT_EQ(read_line(unit, line), io_status::ok);
    EXPECT_EQ(line.size(), long_line.size());
}

TEST_F(FortranIoUnits, ExponentFieldsWrittenWithScaleFactorReadBackAsWritten) {
    // 1.0e-300 needs a three-digit exponent, which the field writes without the letter E, as in
    // "1.00000-300"; both ways of reading must accept that.
    const std::vector<double> values = {6.02214076e23, -1.602176634e-19, 0.0, 1.0e-300, 42.0};
    ASSERT_EQ(open_unit(unit, path("table.txt"), {OpenStatus::Replace}), io_status::ok);
    // Three fields per record and five values give two records, so the reads below must continue
    // over a line end.
    ASSERT_EQ(write_formatted(unit, "(1P3E13.5)", {values}), io_status::ok);
    ASSERT_EQ(close_unit(unit), io_status::ok);

    ASSERT_EQ(open_unit(unit, path("table.txt"), {OpenStatus::Old, Form::Formatted, Action::Read}), io_status::ok);
    std::vector<double> scaled(values.size());
    ASSERT_EQ(read_formatted(unit, "(1P3E13.5)", {scaled}), io_status::ok);
    ASSERT_EQ(rewind_unit(unit), io_status::ok);
    std::vector<double> listed(values.size());
    ASSERT_EQ(read_list(unit, {listed}), io_status::ok);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Five decimals behind a leading digit of at least 1 give a relative error of at most
        // 0.000005 / 1. For 0.0 the tolerance is zero, so it must come back exactly.
        EXPECT_NEAR(scaled[i], values[i], 5e-6 * std::fabs(values[i])) << i;
        // Both readers see the same text, so they must agree to the last bit; this fails if the 1P
        // scales a field with an exponent again on input.
        EXPECT_EQ(listed[i], scaled[i]) << i;
    }
}

TEST_F(FortranIoUnits, WritesTheExpectedUnformattedBytes) {
    const OpenOptions unformatted{OpenStatus::Replace, Form::Unformatted};
    ASSERT_EQ(open_unit(unit, path("one.bin"), unformatted), io_status::ok);
    ASSERT_EQ(write_unformatted(unit, {std::int32_t{99}}), io_status::ok);
    ASSERT_EQ(close_unit(unit), io_status::ok);
    // Each record is framed by its byte count as a 4-byte little-endian integer before and after
    // the data: 4, then 99 (0x63), then 4. The explicit length 12 keeps the string from ending at
    // the first zero byte.
    EXPECT_EQ(file_bytes(path("one.bin")), std::string("\x04\0\0\0\x63\0\0\0\x04\0\0\0", 12));

    ASSERT_EQ(open_unit(unit, path("two.bin"), unformatted), io_status::ok);
    ASSERT_EQ(write_unformatted(unit, {std::string(100, '#'), 13}), io_status::ok);
    ASSERT_EQ(write_unformatted(unit, {1.5, 2.5f}), io_status::ok);
    ASSERT_EQ(close_unit(unit), io_status::ok);
    const std::string bytes = file_bytes(path("two.bin"));
    // The first record holds 100 + 4 = 104 bytes (0x68) and two 4-byte markers, 112 in all. The
    // second holds 8 + 4 = 12 bytes and its markers, 20 in all.
    ASSERT_EQ(bytes.size(), 112u + 20u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x68\0\0\0", 4));
    // Offset 104 is the leading marker plus the 100 characters, where the integer 13 (0x0d) and
    // the trailing marker follow.
    EXPECT_EQ(bytes.substr(104, 8), std::string("\x0d\0\0\0\x68\0\0\0", 8));
    // 1.5 as an IEEE double and 2.5 as a float, little-endian.
    EXPECT_EQ(bytes.substr(112, 20), std::string("\x0c\0\0\0\0\0\0\0\0\0\xf8\x3f\0\0\x20\x40\x0c\0\0\0", 20));
}

TEST_F(FortranIoUnits, ReadsUnformattedRecordsAndChecksThem) {
    // The action is left at its default, which here permits writing and then reading back on the
    // same open unit.
    const OpenOptions unformatted{OpenStatus::Replace, Form::Unformatted};
    ASSERT_EQ(open_unit(unit, path("records.bin"), unformatted), io_status::ok);
    const std::vector<double> grid = {0.5, 1.5, 2.5};
    ASSERT_EQ(write_unformatted(unit, {std::string("# header"), 26}), io_status::ok);
    ASSERT_EQ(write_unformatted(unit, {3, grid, 7.0f}), io_status::ok);
    ASSERT_EQ(write_unformatted(unit, {1.0, 2, 3}), io_status::ok);
    ASSERT_EQ(rewind_unit(unit), io_status::ok);

    // Reading less than a record skips its rest; rewind re-reads the first.
    char mark[1];
    ASSERT_EQ(read_unformatted(unit, {mark}), io_status::ok);
    EXPECT_EQ(mark[0], '#');
    ASSERT_EQ(rewind_unit(unit), io_status::ok);
    char header[8];
    std::int32_t atomic_number = 0;
    ASSERT_EQ(read_unformatted(unit, {header, atomic_number}), io_status::ok);
    EXPECT_EQ(std::string(header, 8), "# header");
    EXPECT_EQ(atomic_number, 26);

    std::int32_t count = 0;
    // The size set beforehand decides how many elements are read: 4 + 3 * 8 + 4 = 32 bytes,
    // exactly the second record.
    std::vector<double> back(3);
    float single = 0;
    ASSERT_EQ(read_unformatted(unit, {count, back, single}), io_status::ok);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(back, grid);
    EXPECT_EQ(single, 7.0f);

    // Asking for more bytes than the record holds is an error.
    double real = 0;
    std::int32_t i1 = 0, i2 = 0, i3 = 0;
    // The items need 8 + 3 * 4 = 20 bytes, but the third record holds 8 + 4 + 4 = 16.
    EXPECT_EQ(read_unformatted(unit, {real, i1, i2, i3}), io_status::record_too_short);
    // The failed read still used up its record, so the unit now stands at the end of the file.
    EXPECT_EQ(read_unformatted(unit, {real}), io_status::end_of_file);
}

TEST_F(FortranIoUnits, ReadingMoreThanTheRecordIsAnError) {
    // A real and two integers asked from a 12-byte record.
    put_file(path("short.bin"), std::string("\x0c\0\0\0", 4) + std::string(12, '\x01') + std::string("\x0c\0\0\0", 4));
    ASSERT_EQ(open_unit(unit, path("short.bin"), {OpenStatus::Old, Form::Unformatted, Action::Read}), io_status::ok);
    double real = 0;
    std::int32_t first = 0, second = 0;
    // The items need 8 + 4 + 4 = 16 bytes. Both markers agree on 12, so the record itself is sound
    // and the status differs from that of a damaged one.
    EXPECT_EQ(read_unformatted(unit, {real, first, second}), io_status::record_too_short);
    EXPECT_EQ(read_unformatted(unit, {first}), io_status::end_of_file);
}

TEST_F(FortranIoUnits, DamagedRecordMarkersAreErrorsWithoutLargeAllocations) {
    // The markers claim 2147483647 bytes, -4 bytes, 16 bytes where 8 follow, and 4 against 5. Two
    // files break off inside a marker. In the text file the first four characters, "# ZO", read as
    // a length of 1331306531, far beyond its end.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"huge marker", std::string("\xff\xff\xff\x7f", 4) + std::string(16, 'x')},
        {"negative marker", std::string("\xfc\xff\xff\xff", 4) + std::string(16, 'x')},
        {"past the end", std::string("\x10\0\0\0", 4) + std::string(8, 'x')},
        {"unequal markers", std::string("\x04\0\0\0", 4) + "abcd" + std::string("\x05\0\0\0", 4)},
        {"cut trailing marker", std::string("\x04\0\0\0", 4) + "abcd" + std::string("\x04\0", 2)},
        {"cut leading marker", std::string("\x04\0", 2)},
        {"text file", "# ZOZEVU formatted header line\nmore text\n"},
    };
    for (const auto& c : cases) {
        put_file(path("damaged.bin"), c.bytes);
        ASSERT_EQ(open_unit(unit, path("damaged.bin"), {OpenStatus::Old, Form::Unformatted, Action::Read}),
                  io_status::ok);
        char first[1] = {'?'};
        // One byte is asked for and several cases could supply it, but the whole record including
        // its trailing marker is still checked. A file that ends inside the leading marker counts
        // as damaged, not as end_of_file.
        EXPECT_EQ(read_unformatted(unit, {first}), io_status::bad_record_marker) << c.name;
        ASSERT_EQ(close_unit(unit), io_status::ok);
    }
}

TEST_F(FortranIoUnits, AUnitRemembersAWrittenRealThatIsNotFinite) {
    const double nan = std::nan("");
    const Format real_line("(1PE12.4)");
    const std::vector<double> finite_values{1.0, 2.0};
    const std::vector<float> values_with_infinity{1.0f, -HUGE_VALF};
    // The closures capture the test's locals by reference and run only in the loop below, once the
    // unit is open.
    const struct {
        const char* name;
        std::function<void()> write;
        bool non_finite;
    } cases[] = {
        {"finite reals and a text",
         [&] {
             write_formatted(unit, real_line, {finite_values});
             // The mark depends on the values passed as reals, not on the characters written, so
             // the letters NaN in a text do not set it. A caller that edits numbers into text
             // itself has to call note_non_finite_output, as the last case does.
             write_line(unit, "NaN in a text is no number");
         },
         false},
        {"a NaN", [&] { write_formatted(unit, real_line, {nan}); }, true},
        {"an infinity in free format", [&] { write_free(unit, {"x =", HUGE_VAL}); }, true},
        {"an infinity in a float array", [&] { write_formatted(unit, real_line, {values_with_infinity}); }, true},
        {"a field edited into a text", [&] { note_non_finite_output(unit); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(open_unit(unit, path("results.txt"), {OpenStatus::Replace}), io_status::ok);
        EXPECT_FALSE(unit_received_non_finite(unit));
        c.write();
        EXPECT_EQ(unit_received_non_finite(unit), c.non_finite);
        ASSERT_EQ(close_unit(unit), io_status::ok);
        // Closing clears the mark, so a later file on the same unit does not inherit it.
        EXPECT_FALSE(unit_received_non_finite(unit));
    }
    // Held by a worker of a parallel loop, the mark arrives with the record.
    ASSERT_EQ(open_unit(unit, path("held.txt"), {OpenStatus::Replace}), io_status::ok);
    std::vector<HeldRecord> held;
    hold_formatted_output(&held);
    write_formatted(unit, real_line, {nan});
    hold_formatted_output(nullptr);
    EXPECT_FALSE(unit_received_non_finite(unit));
    EXPECT_EQ(write_held_output(held), io_status::ok);
    EXPECT_TRUE(unit_received_non_finite(unit));
}

TEST_F(FortranIoUnits, FailedWritesAreReportedAtClose) {
    // On Linux /dev/full can be opened normally but fails each write with ENOSPC, which imitates a
    // full disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    ASSERT_EQ(open_unit(unit, "/dev/full", {OpenStatus::Old, Form::Formatted, Action::Write}), io_status::ok);
    EXPECT_EQ(write_line(unit, "lost"), io_status::ok);  // buffered
    // The buffer reaches the device only now, so close is where the lost line shows up. Callers
    // must check its status even when every write returned ok.
    EXPECT_EQ(close_unit(unit), ENOSPC);
    // The unit is released although the close failed, so its number can be used again.
    EXPECT_FALSE(unit_is_open(unit));
}

TEST_F(FortranIoUnits, InputThatIsNoRegularFileIsRefusedWhenOpened) {
    for (const std::string& name : test::PathsThatAreNoRegularFiles(dir_)) {
        for (const Form form : {Form::Formatted, Form::Unformatted}) {
            SCOPED_TRACE(name);
            // The refusal comes from the open and not from a first read, for both forms, and the
            // unit stays unconnected.
            EXPECT_EQ(open_unit(unit, name, {OpenStatus::Old, form, Action::Read}), io_status::not_a_regular_file);
            EXPECT_FALSE(unit_is_open(unit));
        }
    }
}

}  // namespace
}  // namespace didevod::fortran
