#include "workspace/element_table.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkspaceElementTableTest, AnswersElementsAndIsotopesAndNothingOutsideTheTable)
{
    struct Case {
        int z;
        int isotope;
        const char* name;
        const char* symbol;
        double weight;
    };
    const Case cases[] = {
        {1, 0, "Deuterium", "D", 2.0141},
        {1, 1, "Tritium", "T", 3.01605},
        {2, 0, "Helium3", "He3", 3.016},
        {1, -1, "Hydrogen", "H", 1.00797},
        {26, -1, "Iron", "Fe", 55.847},
        {13, -1, "Aluminum", "Al", 26.9815},
        {16, -1, "Sulfur", "S", 32.064},
        {55, -1, "Cesium", "Cs", 132.905},
        {103, -1, "Lawrencium", "Lw", 257},
        // Entry 0, numbers beyond the table and slots an element lacks.
        {0, -1, "", "", 0.0},
        {104, -1, "", "", 0.0},
        {200, -1, "", "", 0.0},
        {-3, -1, "", "", 0.0},
        {6, 0, "", "", 0.0},
        {1, 2, "", "", 0.0},
        {2, 1, "", "", 0.0},
    };
    const ElementTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Z " << c.z << " isotope " << c.isotope);
        EXPECT_EQ(table.GetName(c.z, c.isotope), QString::fromLatin1(c.name));
        EXPECT_EQ(table.GetSymbol(c.z, c.isotope), QString::fromLatin1(c.symbol));
        EXPECT_DOUBLE_EQ(table.GetAtomicWeight(c.z, c.isotope), c.weight);
    }
}

TEST(WorkspaceElementTableTest, AtomicWeightsRiseAlongTheTableExceptTheKnownInversions)
{
    // The atomic weight grows with Z except for the few known pairs where the
    // lighter element is heavier (Ar-K, Co-Ni, Te-I, Th-Pa, U-Np and, with the
    // tabulated mass numbers, Es-Fm and Md-No): a slipped digit shows up here.
    const ElementTable table;
    int inversions = 0;
    for (int z = 2; z <= ElementTable::kMaxAtomicNumber; ++z) {
        EXPECT_GT(table.GetAtomicWeight(z, -1), 0.0) << z;
        EXPECT_FALSE(table.GetName(z, -1).isEmpty()) << z;
        if (table.GetAtomicWeight(z, -1) < table.GetAtomicWeight(z - 1, -1))
            ++inversions;
        // Nuclei past hydrogen hold between about 1.9 and 2.7 nucleons per proton.
        EXPECT_GT(table.GetAtomicWeight(z, -1), 1.9 * z) << z;
        EXPECT_LT(table.GetAtomicWeight(z, -1), 2.7 * z) << z;
    }
    EXPECT_EQ(inversions, 7);
}

}  // namespace
