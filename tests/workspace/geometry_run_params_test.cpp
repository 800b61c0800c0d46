/*
 * Covers the geometry component of a workspace's run parameters: its export to the engine record,
 * its validation, its dimension setter and its text form. The export tests set fields on a whole
 * WorkspaceRunParams, because the exported code also depends on the simulation type held there,
 * and then inspect a fresh EngineInputRecord. The text test writes defaults and reads other values
 * back into the same object.
 */
#include "tests/workspace/capturing_sink.h"
#include "workspace/engine_input_record.h"
#include "workspace/workspace_run_params.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

TEST(WorkspaceGeometryTest, ExportsTheEngineGeometryCode)
{
    // The transformation matters only for type 5, where 1 turns 221 into 2210131 while 2 leaves
    // 221; type 4 with transformation 1 stays 211. A single cell gives 111 whatever the type, so
    // type 8 drops from 311 to 111.
    struct Case {
        int geometryType;
        int transformation;
        bool singleCell;
        int code;
    };
    // -5 marks a field the export must leave as it was.
    const Case cases[] = {
        {0, 0, false, 0},       {1, 0, false, 111},     {2, 0, false, 121},
        {3, 0, false, 131},     {4, 0, false, 211},     {5, 0, false, 221},
        {5, 1, false, 2210131}, {5, 2, false, 221},     {4, 1, false, 211},
        {6, 0, false, 222},     {7, 0, false, 231},     {8, 0, false, 311},
        {8, 0, true, 111},      {5, 1, true, 111},      {9, 0, false, -5},
        {-1, 0, false, -5},
    };
    // One set serves all the cases, so each pass must assign all three inputs or it would inherit
    // those of the case before.
    auto set = std::make_unique<WorkspaceRunParams>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.geometryType << '/' << c.transformation << '/' << c.singleCell);
        set->geometry.geometryType = c.geometryType;
        set->geometry.transformationId = c.transformation;
        set->simType.hydroModelId = c.singleCell ? 1 : 0;
        auto record = std::make_unique<EngineInputRecord>();
        // A marker that is none of the expected codes. For types 9 and -1 it must still be there
        // afterwards, although the export returns 0.
        record->geometry.geometry_type = -5;
        EXPECT_EQ(set->geometry.LoadRunParamsToStruct(*record), 0);
        EXPECT_EQ(record->geometry.geometry_type, c.code);
    }
}

TEST(WorkspaceGeometryTest, ExportsSectorsAsARealAndTheBounds)
{
    auto set = std::make_unique<WorkspaceRunParams>();
    set->geometry.numRepeatingSectors = 4;
    // This sum is 0.30000000000000004 as a double, so rounding on the way would show; 1e-300 below
    // would become zero in a float.
    set->geometry.bound1Min = 0.1 + 0.2;
    set->geometry.bound1Max = 1e-300;
    set->geometry.bound2Min = -2.5e6;
    set->geometry.bound2Max = 7.0;
    auto record = std::make_unique<EngineInputRecord>();
    set->geometry.LoadRunParamsToStruct(*record);
    // The count is stored as an integer and handed over as a floating-point number.
    EXPECT_EQ(record->geometry.num_repeating_sectors, 4.0);
    EXPECT_EQ(record->geometry.bound_1_min, 0.1 + 0.2);
    EXPECT_EQ(record->geometry.bound_1_max, 1e-300);
    EXPECT_EQ(record->geometry.bound_2_min, -2.5e6);
    EXPECT_EQ(record->geometry.bound_2_max, 7.0);
}

TEST(WorkspaceGeometryTest, NewSetHasNoGeometryAndFailsValidation)
{
    didevod::test::CapturingSink sink;
    auto set = std::make_unique<WorkspaceRunParams>();
    // A new set has geometry type 0, which is refused with one warning; choosing type 3 alone is
    // enough to pass.
    EXPECT_EQ(set->geometry.Validate(), 1);
    EXPECT_EQ(sink.warnings, QStringList{QStringLiteral("No geometry type set.")});
    set->geometry.geometryType = 3;
    EXPECT_EQ(set->geometry.Validate(), 0);
}

TEST(WorkspaceGeometryTest, DimensionCountAcceptsOneToThreeOnly)
{
    GeometryRunParams geometry;
    // Starts with a valid 2, then tries 0, 4 and -1. Each of these must be ignored, so the 2
    // remains.
    for (int n : {2, 0, 4, -1})
        geometry.SetNumDimensions(n);
    EXPECT_EQ(geometry.numDimensions, 2);
    geometry.SetNumDimensions(3);
    EXPECT_EQ(geometry.numDimensions, 3);
}

TEST(WorkspaceGeometryTest, WritesAndReadsItsLinesInOrder)
{
    GeometryRunParams geometry;
    std::ostringstream out;
    // Taken before anything is set, so this text also pins the defaults: one sector and bounds of
    // -100 and 100.
    geometry.Write(out, 1, false);
    EXPECT_EQ(out.str(),
              "   Geometry type                 = 0\n"
              "   Num dimensions                = 0\n"
              "   Transformation ID             = 0\n"
              "   Number of repeating sectors   = 1\n"
              "   Bound-1 Min                   = -100\n"
              "   Bound-1 Max                   = 100\n"
              "   Bound-2 Min                   = -100\n"
              "   Bound-2 Max                   = 100\n"
              "#\n");

    // Each value differs from the defaults written above, so a line that was skipped or read into
    // the wrong field would be noticed. The reader depends on this order.
    std::istringstream in("   Geometry type                 = 5\n"
                          "   Num dimensions                = 2\n"
                          "   Transformation ID             = 1\n"
                          "   Number of repeating sectors   = 4\n"
                          "   Bound-1 Min                   = 1e-05\n"
                          "   Bound-1 Max                   = 2.5e+06\n"
                          "   Bound-2 Min                   = -0.001\n"
                          "   Bound-2 Max                   = 0.30000000000000004\n");
    EXPECT_EQ(geometry.Read(in, 1), 0);
    EXPECT_EQ(geometry.geometryType, 5);
    EXPECT_EQ(geometry.numDimensions, 2);
    EXPECT_EQ(geometry.transformationId, 1);
    EXPECT_EQ(geometry.numRepeatingSectors, 4);
    EXPECT_EQ(geometry.bound1Min, 1e-05);
    EXPECT_EQ(geometry.bound1Max, 2.5e6);
    EXPECT_EQ(geometry.bound2Min, -0.001);
    // Exact equality holds because 0.30000000000000004 carries the 17 significant digits needed to
    // restore this double.
    EXPECT_EQ(geometry.bound2Max, 0.1 + 0.2);
}

}  // namespace
