/*
 * Checks the spectral grid section: reading both text formats, writing, validating, exporting to
 * the engine's record and copying. The section holds plain numbers plus two linked lists, one of
 * extra photon energies and one of iso-surface optical depths, and much of the testing concerns
 * their counts, order and ownership. Input text is put together from a fixed part and a list part,
 * so that a test can damage or vary one and keep the other intact. Refusals are judged by the
 * return value and by the exact warnings that reach the sink.
 */
#include "tests/workspace/capturing_sink.h"
#include "tests/workspace/component_test_support.h"
#include "workspace/engine_input_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using didevod::test::CapturingSink;
using didevod::test::OutOfRangeWarning;
using didevod::test::ReadSection;
using didevod::test::SectionText;

// Builds the part of the section ahead of the lists. The argument goes between the continuum and
// the bound-bound lines and must bring its own newline; an empty string gives the layout of format
// 1, which has no such line.
std::string FixedLines(const char* lineStrengthLine)
{
    return std::string("   Min photon energy         = 100\n"
                       "   Max photon energy         = 5000\n"
                       "   Num pts in continuum      = 1000\n") +
           lineStrengthLine +
           "   Num pts per BB transition = 11\n"
           "   Num pts per BF transition = 3\n";
}

// Each count line is followed by exactly that many value lines, energies first and depths second.
// The reader depends on this order and on the counts.
const std::string kLists = "  Number of extra photon energies = 2\n"
                           "   Extra photon energy       = 1500\n"
                           "   Extra photon energy       = 2500\n"
                           "  Number of optical depth iso-surfaces = 1\n"
                           "   Optical Depth Iso-Surf    = 1\n";

// Replaces whatever the list held with values rising by 1, so the same list can be filled again in
// a loop. Fill(list, 3, 1234.5) gives 1234.5, 1235.5 and 1236.5, and a count of 0 just empties it.
void Fill(DoubleList& list, int count, double first)
{
    list.RemoveAllItems();
    for (int k = 0; k < count; ++k)
        list.AddNewItem()->value = first + k;
}

// Follows the links from the head, so comparing the result with a vector checks the number of
// items and their order as well as the values.
std::vector<double> Values(const DoubleList& list)
{
    std::vector<double> values;
    for (const DoubleListItem* item = list.head(); item != nullptr; item = item->next)
        values.push_back(item->value);
    return values;
}

class WorkspaceSpectralGridTest : public ::testing::Test {
protected:
    CapturingSink sink;
    SpectralRunParams grid;
};

TEST_F(WorkspaceSpectralGridTest, FormatOneHasNoLineStrengthAndKeepsTheDefault)
{
    ASSERT_EQ(ReadSection(grid, FixedLines("") + kLists, 1), 0);
    EXPECT_EQ(grid.minPhotonEnergy, 100.0);
    EXPECT_EQ(grid.maxPhotonEnergy, 5000.0);
    EXPECT_EQ(grid.numPtsContinuum, 1000);
    // Nothing in the text supplies this value; it is the default, left alone by the reader.
    EXPECT_EQ(grid.minLineStrength, 0.001);
    EXPECT_EQ(grid.numPtsPerBBTransition, 11);
    EXPECT_EQ(grid.numPtsPerBFTransition, 3);
    EXPECT_EQ(Values(grid.extraPhotonEnergies), (std::vector<double>{1500, 2500}));
    EXPECT_EQ(Values(grid.isoSurfaceOpticalDepths), (std::vector<double>{1}));
}

// Values from 1e-06 upwards are kept as stored, the limit itself included. Anything lower is
// raised to 1e-06 without making the read fail, so "9e-07" and "-3" both come out as 1e-06. "nan"
// ends there too, although a simple "less than" comparison would not catch it.
TEST_F(WorkspaceSpectralGridTest, LineStrengthIsNeverReadBelowTheLowestAllowed)
{
    struct Case {
        const char* stored;
        double expected;
    };
    const std::vector<Case> cases = {
        {"0.0005", 0.0005}, {"1e-06", 1e-06}, {"9e-07", 1e-06}, {"0", 1e-06}, {"-3", 1e-06},
        {"nan", 1e-06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A new object per case, so no value can be left over from the previous read.
        SpectralRunParams fresh;
        const std::string line = std::string("   Min line strength         = ") + c.stored + "\n";
        ASSERT_EQ(ReadSection(fresh, FixedLines(line.c_str()) + kLists, 2), 0);
        EXPECT_EQ(fresh.minLineStrength, c.expected);
    }
}

TEST_F(WorkspaceSpectralGridTest, DamagedListCountsAreReadErrors)
{
    const std::string line = "   Min line strength         = 0.01\n";
    // Three kinds of damage: a negative count, a count of 3 with a single value line before the
    // text ends, and a negative count in the second list after a valid empty first one.
    for (const std::string& lists :
         {std::string("  Number of extra photon energies = -1\n"),
          std::string("  Number of extra photon energies = 3\n   Extra photon energy       = 1\n"),
          std::string("  Number of extra photon energies = 0\n"
                      "  Number of optical depth iso-surfaces = -2\n")}) {
        SCOPED_TRACE(lists);
        SpectralRunParams fresh;
        EXPECT_EQ(ReadSection(fresh, FixedLines(line.c_str()) + lists, 2), 1);
    }
}

TEST_F(WorkspaceSpectralGridTest, SectionReadsBackToTheSameBytes)
{
    // In binary this sum is not equal to 0.3 but slightly above it. It survives only if the writer
    // puts out enough digits to restore the same double, which the exact comparison below demands.
    grid.minPhotonEnergy = 0.1 + 0.2;
    grid.minLineStrength = 2.5e-05;
    Fill(grid.extraPhotonEnergies, 3, 1234.5);
    Fill(grid.isoSurfaceOpticalDepths, 2, 0.5);
    const std::string written = SectionText(grid);
    // Looks at the text itself, since a writer and a reader that shared the same mistake would
    // still agree with each other.
    EXPECT_NE(written.find("  Number of extra photon energies = 3\n"
                           "   Extra photon energy       = 1234.5\n"),
              std::string::npos);
    SpectralRunParams copy;
    // Reading with the format id reported by the section itself keeps the reader in step with the
    // layout just written.
    ASSERT_EQ(ReadSection(copy, written, grid.FormatId()), 0);
    EXPECT_EQ(copy.minPhotonEnergy, 0.1 + 0.2);
    EXPECT_EQ(SectionText(copy), written);
}

TEST_F(WorkspaceSpectralGridTest, ListsOverSixteenAreRefusedExtraEnergiesFirst)
{
    const QString tooManyEnergies =
        QStringLiteral("Number of extra photon energies exceeds the max. allowed (16).");
    const QString tooManyDepths =
        QStringLiteral("Number of optical depth iso-surfaces exceeds the max. allowed (16).");
    struct Case {
        int energies;
        int depths;
        QString message;
    };
    // Sixteen items are still accepted in both lists. When both have 17, only the message about
    // the energies is expected, so the check stops at the first list that is too long.
    const std::vector<Case> cases = {
        {16, 16, QString()},
        {17, 0, tooManyEnergies},
        {0, 17, tooManyDepths},
        {17, 17, tooManyEnergies},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.energies << " energies, " << c.depths << " depths");
        // Seventeen energies run from 100 to 116 and seventeen depths from 1 to 17. All of them
        // are acceptable as values, so only the count can cause a refusal.
        Fill(grid.extraPhotonEnergies, c.energies, 100);
        Fill(grid.isoSurfaceOpticalDepths, c.depths, 1);
        const QStringList expected = c.message.isEmpty() ? QStringList() : QStringList{c.message};
        sink.warnings.clear();
        EXPECT_EQ(grid.Validate(), c.message.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, expected);

        auto record = std::make_unique<EngineInputRecord>();
        // The export repeats the check and the warning by itself, so the message from Validate has
        // to be cleared first to see exactly one again.
        sink.warnings.clear();
        EXPECT_EQ(grid.LoadRunParamsToStruct(*record), c.message.isEmpty() ? 0 : 1);
        EXPECT_EQ(sink.warnings, expected);
        // A refused export leaves the count at 0 and does not pass on the first 16 items.
        EXPECT_EQ(record->spectral_grid.num_extra_photon_energies,
                  c.message.isEmpty() ? c.energies : 0);
    }
}

TEST_F(WorkspaceSpectralGridTest, ValuesOutsideTheRangesOfThePageAreRefusedNamingTheirField)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The largest int and its neighbour are tried because arithmetic on the count ahead of the
    // range check could overflow there.
    const int largest = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        // Changes a grid that has just been reset to its defaults, so each case states only what
        // differs from them.
        std::function<void(SpectralRunParams&)> set;
        QString warning;  // empty: validates
    };
    const Case cases[] = {
        {"the defaults", [](SpectralRunParams&) {}, {}},
        {"both ends of the ranges",
         [](SpectralRunParams& g) {
             // The limits belong to the ranges: the lowest energy and the highest values of the
             // other three fields must all pass.
             g.minPhotonEnergy = 0.0001;
             g.maxPhotonEnergy = 1e10;
             g.numPtsContinuum = 10000;
             g.numPtsPerBBTransition = 50;
         },
         {}},
        {"max photon energy infinite", [infinity](SpectralRunParams& g) { g.maxPhotonEnergy = infinity; },
         OutOfRangeWarning("Max photon energy", "[ 0.0001 , 1e+10 ]")},
        {"min photon energy NaN", [nan](SpectralRunParams& g) { g.minPhotonEnergy = nan; },
         OutOfRangeWarning("Min photon energy", "[ 0.0001 , 1e+10 ]")},
        {"min line strength infinite", [infinity](SpectralRunParams& g) { g.minLineStrength = infinity; },
         OutOfRangeWarning("Min line strength", "[ 1e-06 , 1e+10 ]")},
        {"continuum INT_MAX", [largest](SpectralRunParams& g) { g.numPtsContinuum = largest; },
         OutOfRangeWarning("Num pts in continuum", "[ 2 , 10000 ]")},
        {"continuum INT_MAX - 1", [largest](SpectralRunParams& g) { g.numPtsContinuum = largest - 1; },
         OutOfRangeWarning("Num pts in continuum", "[ 2 , 10000 ]")},
        {"continuum 2e7", [](SpectralRunParams& g) { g.numPtsContinuum = 20000000; },
         OutOfRangeWarning("Num pts in continuum", "[ 2 , 10000 ]")},
        {"continuum 10001", [](SpectralRunParams& g) { g.numPtsContinuum = 10001; },
         OutOfRangeWarning("Num pts in continuum", "[ 2 , 10000 ]")},
        {"continuum 1", [](SpectralRunParams& g) { g.numPtsContinuum = 1; },
         OutOfRangeWarning("Num pts in continuum", "[ 2 , 10000 ]")},
        {"max photon energy equal to the min",
         [](SpectralRunParams& g) {
             // Both values lie within their own range. The maximum must be strictly greater than
             // the minimum, and breaking that has its own message in place of the range warning.
             g.minPhotonEnergy = 1000;
             g.maxPhotonEnergy = 1000;
         },
         QStringLiteral("Maximum photon energy must be > minimum photon energy.\n\n"
                        "Adjust either the minimum or maximum value.")},
        {"points per line 0", [](SpectralRunParams& g) { g.numPtsPerBBTransition = 0; },
         OutOfRangeWarning("Num pts per BB transition", "[ 1 , 50 ]")},
        {"an extra energy of 1e300",
         [](SpectralRunParams& g) {
             // The first value is fine and the second is not, which shows that the check goes past
             // the head of the list. The warning names the field, not the position of the item.
             g.extraPhotonEnergies.AddNewItem()->value = 1500;
             g.extraPhotonEnergies.AddNewItem()->value = 1e300;
         },
         OutOfRangeWarning("Extra photon energy", "[ 0.0001 , 1e+10 ]")},
        {"a negative optical depth", [](SpectralRunParams& g) { g.isoSurfaceOpticalDepths.AddNewItem()->value = -1; },
         OutOfRangeWarning("Optical Depth Iso-Surf", "[ 0 , 1e+20 ]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also empties both lists. Without this, the 1e300 added by one case would still be there
        // in the next and bring up the wrong warning.
        grid.SetDefaults(nullptr);
        c.set(grid);
        sink.warnings.clear();
        EXPECT_EQ(grid.Validate(), c.warning.isEmpty() ? 0 : 1);
        // Compares the whole list, so a second warning for the same grid fails the case just as a
        // missing one does.
        EXPECT_EQ(sink.warnings, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    }
}

TEST_F(WorkspaceSpectralGridTest, ExportKeepsListOrderAndLeavesTheBoundFreePointsOut)
{
    grid.minPhotonEnergy = 100;
    grid.maxPhotonEnergy = 5000;
    grid.numPtsContinuum = 1000;
    grid.minLineStrength = 1e-4;
    // The bound-bound and bound-free counts differ on purpose: if the export took the wrong one,
    // the record would show 7 where 9 is expected.
    grid.numPtsPerBBTransition = 9;
    grid.numPtsPerBFTransition = 7;
    grid.extraPhotonEnergies.AddNewItem()->value = 1500;
    grid.extraPhotonEnergies.AddNewItem()->value = 2500;
    grid.isoSurfaceOpticalDepths.AddNewItem()->value = 1.0;
    auto record = std::make_unique<EngineInputRecord>();
    ASSERT_EQ(grid.LoadRunParamsToStruct(*record), 0);
    const SpectralGridInput& input = record->spectral_grid;
    EXPECT_EQ(input.min_photon_energy, 100.0);
    EXPECT_EQ(input.max_photon_energy, 5000.0);
    EXPECT_EQ(input.num_pts_continuum, 1000);
    EXPECT_EQ(input.min_line_strength, 1e-4);
    EXPECT_EQ(input.num_pts_per_bb, 9);
    EXPECT_EQ(input.num_extra_photon_energies, 2);
    // The order in which items were added becomes the order of the array, starting at index 0.
    EXPECT_EQ(input.extra_photon_energy[0], 1500.0);
    EXPECT_EQ(input.extra_photon_energy[1], 2500.0);
    EXPECT_EQ(input.num_iso_surfaces, 1);
    EXPECT_EQ(input.iso_surface_optical_depth[0], 1.0);
}

TEST_F(WorkspaceSpectralGridTest, CopyIsDeepAndDefaultsEmptyTheLists)
{
    Fill(grid.extraPhotonEnergies, 2, 10);
    SpectralRunParams copy;
    copy = grid;
    // Changes the source after the assignment. If both objects shared their list nodes, the copy
    // would now begin with -1 instead of 10.
    grid.extraPhotonEnergies.head()->value = -1;
    EXPECT_EQ(Values(copy.extraPhotonEnergies), (std::vector<double>{10, 11}));
    // Resetting covers the lists as well as the numbers, so the two copied energies must be gone
    // afterwards.
    copy.SetDefaults(nullptr);
    EXPECT_EQ(copy.extraPhotonEnergies.count(), 0);
    EXPECT_EQ(copy.minPhotonEnergy, 0.1);
    EXPECT_EQ(copy.maxPhotonEnergy, 10000.0);
    EXPECT_EQ(copy.numPtsContinuum, 500);
    EXPECT_EQ(copy.numPtsPerBBTransition, 13);
}

}  // namespace
