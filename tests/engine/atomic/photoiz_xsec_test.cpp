// The photoionisation section: records matched to levels by term and
// configuration, the transitions they create and their refusals.

#include "atomic_data_test_support.h"

#include "engine/atomic/atomic_model_settings.h"
#include "engine/state/fortran_io.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace atomic_data_test;

namespace {

// Changes single lines of the c14.dat fixture and checks which transitions the photoionisation
// records lead to, with what type, energy and table. read_edited loads the lines, applies the
// edit, writes the result to a temporary directory and runs read_gas on it. A record takes three
// lines: the numbers, the initial state and the final state, each state as term and configuration.
// Edits find their place by comparing whole lines, so the texts here must match the fixture
// character for character.
const std::string record_of_level_5 = "6 6 0 1 1.2250E+02 9.2000E-01 1.2000E-01 1.5000E-02";
// Closes the record list; new records are inserted in front of it.
const std::string end_marker = "0 0 0 0 0.0000E+00 0.0000E+00 0.0000E+00 0.0000E+00";

class AtomicDataPhotoionisation : public ::testing::Test {
protected:
    engine_array<std::int32_t, 1> map;
    didevod::test::TempDir temp;

    // c14.dat with its lines edited.
    two_passes read_edited(const std::function<void(std::vector<std::string>&)>& edit)
    {
        std::vector<std::string> lines = atomic_test::read_lines(fixture("c14.dat"));
        edit(lines);
        const std::filesystem::path path = temp.path() / "c14.dat";
        atomic_test::write_lines(path, lines);
        prepare_carbon(path);
        return read_gas(map);
    }

    // The result is used without a check, so the line asked for has to be in the file.
    static std::vector<std::string>::iterator find(std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line);
    }

    // The count stands on the line after the heading. It is passed as text and has to be raised
    // with each record a test adds, since records beyond it are refused.
    static void set_record_count(std::vector<std::string>& lines, const std::string& count)
    {
        const auto heading = find(lines, "  Z stage  shell  edge (eV)  cross sections (1e-18 cm^2)");
        *(heading + 1) = count;
    }
};

TEST_F(AtomicDataPhotoionisation, FinalStateThatIsNoLevelGivesAnUnboundTransition)
{
    // Two lines below the record is its final state. No level has 3d(1), so the record cannot be
    // tied to an upper level.
    const two_passes passes = read_edited([](std::vector<std::string>& lines) {
        *(find(lines, record_of_level_5) + 2) = "          1S    3d(1)";
    });
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // One more than in the plain file: transition 9, the pair (6,5), stays from the rate table,
    // and the record becomes transition 10.
    EXPECT_EQ(passes.counted.total, 10);
    EXPECT_EQ(passes.stored.total, 10);
    EXPECT_EQ(passes.counted.radiative, 9);
    const auto& atrans = atrans_module();
    // Type 10 marks a transition without an upper level. lupper_level then holds no level but
    // minus the number of the orbital that lost the electron, or 0 when there is no single one.
    EXPECT_EQ(atrans.ittype_level(10), 10);
    EXPECT_EQ(atrans.llower_level(10), 5);
    // The 2p electron left: the first orbital.
    EXPECT_EQ(atrans.lupper_level(10), -1);
    // The energy is the edge of the record, 122.5 eV, not a difference of level energies.
    EXPECT_EQ(atrans.etrans_level(10), 122.5);
    EXPECT_EQ(photoiz_xsec_module().hvedge_level(10), 122.5f);
    // The table is stored relative to its threshold value, so the first point, 0.92 in the file,
    // reads 1.
    EXPECT_EQ(photoiz_xsec_module().pix_value_level(1, 10), 1.0f);
    // (6,5) keeps its rate-table data only.
    EXPECT_EQ(photoiz_xsec_module().pixs0_level(9), 0.0f);
}

TEST_F(AtomicDataPhotoionisation, FinalStateTwoStagesUpFromAnotherShellIsType8)
{
    const two_passes passes = read_edited([](std::vector<std::string>& lines) {
        // The fixture has five records, and the inserted one makes six.
        set_record_count(lines, "6");
        // The final state has a term but a blank configuration: no electrons are left. It matches
        // level 6.
        lines.insert(find(lines, end_marker), {"6 5 0 1 5.7418E+02 1.0E-01 1.0E-02 1.0E-03", "          1P    1s(1)2p(1)",
                                               "          1S"});
    });
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    EXPECT_EQ(passes.counted.total, 10);
    const auto& atrans = atrans_module();
    EXPECT_EQ(get_transition_index_level(6, 3), 10);
    // The record takes its electron from shell 1, while the initial state 1s(1)2p(1) also has one
    // in shell 2. An electron from inside the outer shell, with both gone in the end, makes this
    // type 8.
    EXPECT_EQ(atrans.ittype_level(10), 8);
    EXPECT_EQ(atrans.lupper_level(10), 6);
    EXPECT_EQ(atrans.llower_level(10), 3);
    EXPECT_EQ(atrans.etrans_level(10), 574.18);
    EXPECT_EQ(photoiz_xsec_module().ishell_index_level(10), 1);
    // The 2p electron of 1s2p leaves from the outer shell: (4,3) stays type 6.
    EXPECT_EQ(atrans.ittype_level(7), 6);
}

TEST_F(AtomicDataPhotoionisation, RepeatedPairFromAnInnerShellIsUnbound)
{
    const two_passes passes = read_edited([](std::vector<std::string>& lines) {
        // Five records of the fixture and the three added below.
        set_record_count(lines, "8");
        const std::vector<std::string> states = {"          1P    1s(1)2p(1)", "          1S"};
        std::vector<std::string> added;
        // The fourth number is the shell: 1 in the first record, 0 in the other two, which are
        // identical. Each record is followed by the same two state lines.
        for (const char* record : {"6 5 0 1 5.7418E+02 1.0E-01 1.0E-02 1.0E-03", "6 5 0 0 5.9000E+02 2.0E-01 1.0E-02 1.0E-03",
                                   "6 5 0 0 5.9000E+02 2.0E-01 1.0E-02 1.0E-03"}) {
            added.push_back(record);
            added.insert(added.end(), states.begin(), states.end());
        }
        lines.insert(find(lines, end_marker), added.begin(), added.end());
    });
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // (6,3) from the first record; the second, from shell 0 below the two
    // open orbitals, cannot reuse it; the third repeats the second.
    EXPECT_EQ(passes.counted.total, 11);
    // Three records add only two transitions to the nine of the fixture, since the third finds the
    // one made by the second.
    EXPECT_EQ(passes.stored.total, 11);
    const auto& atrans = atrans_module();
    EXPECT_EQ(atrans.ittype_level(10), 8);
    EXPECT_EQ(atrans.ittype_level(11), 10);
    EXPECT_EQ(atrans.llower_level(11), 3);
    // Both electrons left: no single orbital.
    EXPECT_EQ(atrans.lupper_level(11), 0);
    // The edge of the second record; transition 10 from the same lower level keeps its own 574.18.
    EXPECT_EQ(atrans.etrans_level(11), 590.0);
}

TEST_F(AtomicDataPhotoionisation, VanishingThresholdZeroesTheTable)
{
    // The table is divided by its threshold value, so a threshold of 0 cannot be scaled and the
    // whole table is set to zero, though the later values of the record are not. The transition
    // itself stays.
    read_edited([](std::vector<std::string>& lines) {
        *find(lines, record_of_level_5) = "6 6 0 1 1.2250E+02 0.0 1.2000E-01 1.5000E-02";
    });
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(photoiz_xsec_module().pix_value_level(j, 9), 0.0f);
    EXPECT_EQ(photoiz_xsec_module().pixs0_level(9), 0.0f);
}

struct photoiz_refusal_case {
    const char* name;
    std::function<void(std::vector<std::string>&)> edit;
    std::string message;
};

TEST_F(AtomicDataPhotoionisation, RefusesRecordsBeyondItsTables)
{
    // Start of the message for a bad record count. Messages are compared as substrings, so the
    // case with a negative count can leave out the file name.
    const std::string capacity =
        " Exception thrown in -read_photoiz_xsec_data-:  # Transitions exceeds <max_trans_in_file> in Photoionization "
        "Cross Section File:  ";
    // Announcing 4 records while five follow fails, and so does a count of -1. The ion stage is
    // checked against its range of 1 to 103, and a grid line that lacks its last value is reported
    // with the name of the section.
    const photoiz_refusal_case cases[] = {
        {"more records than announced", [](auto& lines) { set_record_count(lines, "4"); },
         capacity + "c14.dat"},
        {"negative record count", [](auto& lines) { set_record_count(lines, "-1"); }, capacity},
        {"ion stage beyond 103",
         [](auto& lines) { *find(lines, record_of_level_5) = "6 104 0 1 1.2250E+02 9.2E-01 1.2E-01 1.5E-02"; },
         "ion stage         104 outside           1 ..         103"},
        {"grid larger than counted",
         [](auto& lines) {
             *find(lines, "0 0 0 0 3.0000E+00 1.0000E+00 2.0000E+00 4.0000E+00") = "0 0 0 0 3.0 1.0 2.0";
         },
         "in section <photoionisation>"},
    };
    for (const photoiz_refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        // Keeps what the reader prints out of the test output; the text is not checked. The
        // capture ends before this local string goes out of scope.
        didevod::fortran::capture_standard_output(&log);
        read_edited(c.edit);
        didevod::fortran::capture_standard_output(nullptr);
        EXPECT_EQ(engine_error_state.error_code, 1);
        EXPECT_NE(error_message().find(c.message), std::string::npos) << error_message();
    }
}

TEST_F(AtomicDataPhotoionisation, RadiativeOnlyRunKeepsRadiativeTransitions)
{
    prepare_carbon(fixture("c14.dat"));
    use_rad_trans_only = true;
    const two_passes passes = read_gas(map);
    // The flag is global, so it is reset before the first ASSERT: a failing ASSERT leaves the
    // function at once and would pass the flag on to later tests.
    use_rad_trans_only = false;
    ASSERT_FALSE(engine_error_state.error_flag) << error_message();
    // Five bound-free transitions and three lines.
    EXPECT_EQ(passes.counted.radiative, 8);
    EXPECT_EQ(passes.stored.total, 8);
    const auto& atrans = atrans_module();
    // Bound-free groups first, then the radiative records as new lines.
    const int upper[] = {4, 4, 4, 6, 6, 2, 3, 5};
    // Read together with the array above: transition 1 is the pair (4,1), transition 6 is (2,1)
    // and transition 8 is (5,4).
    const int lower[] = {1, 2, 3, 4, 5, 1, 1, 4};
    for (int t = 1; t <= 8; ++t) {
        EXPECT_EQ(atrans.lupper_level(t), upper[t - 1]);
        EXPECT_EQ(atrans.llower_level(t), lower[t - 1]);
        // Type 6 is bound-free and type 1 a line, so the change from one to the other after t = 5
        // also checks the order.
        EXPECT_EQ(atrans.ittype_level(t), t <= 5 ? 6 : 1);
    }
    EXPECT_EQ(atrans.oscstr_level(8), 0.416);
    EXPECT_EQ(atdata_module().rdreca_level(1, 1), 8.1e-12f);
}

}  // namespace
