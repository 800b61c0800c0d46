/*
 * Keeps the geometry page's settings, stores them as text, checks them and translates them into
 * the engine's record. The stored geometry type is an index into the code table below, not an
 * engine code; EngineGeometryType makes the translation when the record is filled. The owner's
 * simulation type can override the choice, so the owner has to be set for single-cell runs to be
 * recognized.
 */
#include "workspace/geometry_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"
#include "workspace/value_ranges.h"

#include <QString>

#include <ostream>

namespace {

// Engine codes: dimension count, coordinate system (1 Cartesian or planar,
// 2 cylindrical, 3 spherical), variant. Indexed by the page's choice.
constexpr int kGeometryCodes[] = {
    0,    // none chosen
    111,  // 1-D planar
    121,  // 1-D cylindrical
    131,  // 1-D spherical
    211,  // 2-D Cartesian X-Y
    221,  // 2-D cylindrical R-Z
    222,  // not offered by the page; the engine refuses it
    231,  // not offered by the page; the engine refuses it
    311,  // 3-D Cartesian
};
// 221 read by the engine with the R-Z to 1-D spherical reduction.
constexpr int kRzReducedToSpherical = 2210131;
// A single cell is passed to the engine as 1-D planar, whatever the page's choice.
constexpr int kSingleCellCode = 111;

}  // namespace

void GeometryRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    geometryType = 0;
    numDimensions = 0;
    transformationId = 0;
    numRepeatingSectors = 1;
    bound1Min = -100.0;
    bound1Max = 100.0;
    bound2Min = -100.0;
    bound2Max = 100.0;
}

// Any other number is ignored and the previous one stays, which is 0 after SetDefaults.
void GeometryRunParams::SetNumDimensions(int n)
{
    if (n >= 1 && n <= 3)
        numDimensions = n;
}

// Read takes the values in this same order, so a new line has to be added to both at the same
// place.
void GeometryRunParams::Write(std::ostream& out, int, bool) const
{
    WriteIntLine(out, "   Geometry type                 = ", geometryType);
    WriteIntLine(out, "   Num dimensions                = ", numDimensions);
    WriteIntLine(out, "   Transformation ID             = ", transformationId);
    WriteIntLine(out, "   Number of repeating sectors   = ", numRepeatingSectors);
    WriteDoubleLine(out, "   Bound-1 Min                   = ", bound1Min);
    WriteDoubleLine(out, "   Bound-1 Max                   = ", bound1Max);
    WriteDoubleLine(out, "   Bound-2 Min                   = ", bound2Min);
    WriteDoubleLine(out, "   Bound-2 Max                   = ", bound2Max);
    out << "#\n";
}

int GeometryRunParams::Read(std::istream& in, int)
{
    geometryType = ReadIntValue(in);
    numDimensions = ReadIntValue(in);
    transformationId = ReadIntValue(in);
    numRepeatingSectors = ReadIntValue(in);
    bound1Min = ReadDoubleValue(in);
    bound1Max = ReadDoubleValue(in);
    bound2Min = ReadDoubleValue(in);
    bound2Max = ReadDoubleValue(in);
    return 0;
}

int GeometryRunParams::Validate()
{
    if (geometryType == 0) {
        workspace_messages::ShowWarning(QStringLiteral("No geometry type set."));
        return 1;
    }
    // The table has 9 entries including the one for no choice, so the last valid choice is 8.
    constexpr int kLastChoice = static_cast<int>(sizeof kGeometryCodes / sizeof kGeometryCodes[0]) - 1;
    if (CheckIntegersInRange({{"Geometry type", geometryType, 1, kLastChoice}}) != 0)
        return 1;
    return ReportOutOfRange(CountOutOfRange());
}

// Elsewhere the run takes one sector whatever the count.
QString GeometryRunParams::CountOutOfRange() const
{
    if (!RepeatsSectors())
        return {};
    return IntegersOutOfRange(
        {CountCheck("Number of repeating sectors", numRepeatingSectors, count_limits::kStoredRepeatingSectors)});
}

// Only the two Cartesian choices, X-Y and 3-D, use the count, and a single-cell run never does.
// Without an owner the run is taken as not single-cell.
bool GeometryRunParams::RepeatsSectors() const
{
    const bool singleCell = owner() != nullptr && owner()->simType.hydroModelId == SimTypeRunParams::kSingleCell;
    return !singleCell && (geometryType == kCartesianXY || geometryType == kCartesian3D);
}

int GeometryRunParams::EngineGeometryType() const
{
    // Tested before the range check, so a single-cell run gets 111 even with an index outside the
    // table.
    if (owner() != nullptr && owner()->simType.hydroModelId == SimTypeRunParams::kSingleCell)
        return kSingleCellCode;
    constexpr int kChoices = static_cast<int>(sizeof kGeometryCodes / sizeof kGeometryCodes[0]);
    // -1 marks an index outside the table, while choice 0 is inside it and gives code 0.
    if (geometryType < 0 || geometryType >= kChoices)
        return -1;
    // The reduction counts only together with R-Z: that choice gives 2210131 with it and 221
    // without it. A transformation left over from an earlier choice has no effect on other
    // geometries.
    if (geometryType == kCylindricalRZ && transformationId == kReduceRzToSpherical)
        return kRzReducedToSpherical;
    return kGeometryCodes[geometryType];
}

int GeometryRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    GeometryInput& input = record.geometry;
    const int code = EngineGeometryType();
    // A negative code is not stored, so the field keeps its value, 0 in a fresh record.
    if (code >= 0)
        input.geometry_type = code;
    // The count is copied for every geometry, including those for which CountOutOfRange does not
    // check it.
    input.num_repeating_sectors = static_cast<double>(numRepeatingSectors);
    input.bound_1_min = bound1Min;
    input.bound_1_max = bound1Max;
    input.bound_2_min = bound2Min;
    input.bound_2_max = bound2Max;
    return 0;
}
