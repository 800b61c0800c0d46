/*
 * Keeps the radiation sources at the two boundaries and carries them from workspace text through
 * the checks into the engine record. SourceAt gathers one boundary's fields, so that the checks
 * and the export share one path for r min and r max. The export drops boundaries that the geometry
 * does not use and packs the rest into consecutive slots. It runs the same content check as
 * Validate first, so an unusable table or path stops it before anything of that source is written.
 */
#include "workspace/rad_source_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/file_helpers.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/record_limits.h"
#include "workspace/run_copy_path.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"
#include "workspace/value_ranges.h"

#include <QStringList>

#include <istream>
#include <ostream>

namespace {

using Geometry = GeometryRunParams;

// Boundary codes of the engine's radiation boundary conditions.
constexpr int kPlanarMinBoundary = 1;
constexpr int kPlanarMaxBoundary = 2;
// Used for r max of cylindrical and spherical plasmas, in place of the planar code 2.
constexpr int kOuterBoundary = 8;

// Source models of the engine.
constexpr int kEngineViewFactorFile = 1;
// Both kinds of table go out under this one code; a 1T table is given brightness values on export.
constexpr int kEngineDriveTable = 2;

const QStringList kTableLabels = {QStringLiteral("Time (ns):"),
                                  QStringLiteral("Drive temperature (eV):"),
                                  QStringLiteral("Brightness temperature (eV):")};

// Returns 1 so that a check can warn and fail in a single return statement.
int Warn(const QString& text)
{
    workspace_messages::ShowWarning(text);
    return 1;
}

}  // namespace

void RadSourceRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    rminSourceOn = 0;
    rmaxSourceOn = 0;
    rminSourceModel = kOneTemperatureTable;
    rmaxSourceModel = kOneTemperatureTable;
    rmin1TTable = TableRowList();
    rmax1TTable = TableRowList();
    rmin2TTable = TableRowList();
    rmax2TTable = TableRowList();
    rminVovuroFile.clear();
    rmaxVovuroFile.clear();
}

QString RadSourceRunParams::WorkspaceDir() const
{
    return owner() != nullptr ? owner()->workspaceDir() : QString();
}

// The tables and the path in the result are references to members, so it must not outlive this
// object.
RadSourceRunParams::Source RadSourceRunParams::SourceAt(int which) const
{
    if (which == kRmin)
        return {rminSourceOn, rminSourceModel, rmin1TTable, rmin2TTable, rminVovuroFile, "r min"};
    return {rmaxSourceOn, rmaxSourceModel, rmax1TTable, rmax2TTable, rmaxVovuroFile, "r max"};
}

// Both tables and the file path of each boundary are written whatever model is chosen, so
// switching the model and saving loses none of them.
void RadSourceRunParams::Write(std::ostream& out, int, bool runCopy) const
{
    WriteIntLine(out, "   Rad source at Rmin is on        = ", rminSourceOn);
    WriteIntLine(out, "   Rad source at Rmax is on        = ", rmaxSourceOn);
    WriteIntLine(out, "   Rad source model at Rmin        = ", rminSourceModel);
    WriteIntLine(out, "   Rad source model at Rmax        = ", rmaxSourceModel);
    WriteTextLine(out, "   Vovuro filepath for Rmin        = ",
                  RunCopyPath(rminVovuroFile, WorkspaceDir(), runCopy));
    WriteTextLine(out, "   Vovuro filepath for Rmax        = ",
                  RunCopyPath(rmaxVovuroFile, WorkspaceDir(), runCopy));
    rmin1TTable.WriteText(out, QStringLiteral("   Time-dependent Drive Temperatures at Rmin:"),
                          kTableLabels);
    rmax1TTable.WriteText(out, QStringLiteral("   Time-dependent Drive Temperatures at Rmax:"),
                          kTableLabels);
    rmin2TTable.WriteText(
        out, QStringLiteral("   Time-dependent Drive and Brightness Temperatures at Rmin:"),
        kTableLabels);
    rmax2TTable.WriteText(
        out, QStringLiteral("   Time-dependent Drive and Brightness Temperatures at Rmax:"),
        kTableLabels);
    out << "#\n";
}

int RadSourceRunParams::Read(std::istream& in, int)
{
    rminSourceOn = ReadIntValue(in);
    rmaxSourceOn = ReadIntValue(in);
    rminSourceModel = ReadIntValue(in);
    rmaxSourceModel = ReadIntValue(in);
    rminVovuroFile = ReadStringValue(in).trimmed();
    rmaxVovuroFile = ReadStringValue(in).trimmed();
    // Same order as in Write: the tables are taken by position, so a swap here would give one
    // boundary the other's table.
    for (TableRowList* table : {&rmin1TTable, &rmax1TTable, &rmin2TTable, &rmax2TTable}) {
        if (table->ReadText(in) != 0)
            return 1;
    }
    return in ? 0 : 1;
}

int RadSourceRunParams::CheckSource(int which) const
{
    const Source source = SourceAt(which);
    switch (source.model) {
    case kOneTemperatureTable:
    case kTwoTemperatureTable:
        return CheckTable(source);
    case kVovuroFile:
        return CheckVovuroFile(source);
    // Unknown models pass here; for a source that is on, Validate checks the range before it calls
    // this.
    default:
        return 0;
    }
}

int RadSourceRunParams::CheckTable(const Source& source) const
{
    const bool oneT = source.model == kOneTemperatureTable;
    const TableRowList& table = oneT ? source.table1T : source.table2T;
    const QString tableName = (oneT ? QStringLiteral("1T table for ") : QStringLiteral("2T table for ")) +
                              QString::fromLatin1(source.name);
    if (table.HasNoRows())
        return Warn(QStringLiteral("No values entered in the ") + tableName + QStringLiteral("."));
    // Time and drive temperature, and the brightness temperature of a 2T
    // table: a missing column would reach the engine as a temperature of
    // -9999999.
    const int neededColumns = oneT ? 2 : 3;
    if (table.numCols() < neededColumns)
        return Warn(QStringLiteral("The ") + tableName + QStringLiteral(" has fewer than ") +
                    QString::number(neededColumns) + QStringLiteral(" columns."));
    // ExportSource copies each row into the record's table, so the row count is limited to what
    // that table holds.
    return CheckRecordCount(table.count(), record_capacity::drive_table_rows,
                            QStringLiteral("rows in the ") + tableName);
}

int RadSourceRunParams::CheckVovuroFile(const Source& source) const
{
    if (source.vovuroFile.isEmpty())
        return Warn(QStringLiteral("No Vovuro file for ") + QString::fromLatin1(source.name) +
                    QStringLiteral("."));
    // The resolved path is measured, not the entered one, because the resolved path is what
    // ExportSource copies.
    return CheckRecordText(ResolveWorkspacePath(source.vovuroFile, WorkspaceDir()),
                           record_text::path, RecordTextEncoding::FileSystemPath,
                           QStringLiteral("The Vovuro file for ") + QString::fromLatin1(source.name));
}

int RadSourceRunParams::Validate()
{
    // Both model codes are checked before either source's contents, because CheckSource chooses
    // its test by the code. A source that is off is not checked at all.
    if ((rminSourceOn == 1 &&
         CheckIntegersInRange({{"Rad source model at Rmin", rminSourceModel, kOneTemperatureTable, kVovuroFile}}) != 0) ||
        (rmaxSourceOn == 1 &&
         CheckIntegersInRange({{"Rad source model at Rmax", rmaxSourceModel, kOneTemperatureTable, kVovuroFile}}) != 0))
        return 1;
    if (rminSourceOn == 1 && CheckSource(kRmin) != 0)
        return 1;
    if (rmaxSourceOn == 1 && CheckSource(kRmax) != 0)
        return 1;
    return 0;
}

// Changes the caller's path only when the file cannot be reached: the user's answer then replaces
// it, and an empty answer gives 1. A reachable file keeps its path as entered, not the resolved
// form.
int RadSourceRunParams::CheckFileOf(QString& path, int mode) const
{
    const QString resolved = ResolveWorkspacePath(path, WorkspaceDir());
    if (!CheckFileAccessible(resolved, mode))
        path = AskBrowseForMissingFile(resolved, QStringLiteral("Setup - External Rad. Source"), mode);
    return path.isEmpty() ? 1 : 0;
}

int RadSourceRunParams::CheckFiles(int mode)
{
    int result = 0;
    // Both boundaries are looked at even when the first fails.
    if (rminSourceOn == 1 && rminSourceModel == kVovuroFile && CheckFileOf(rminVovuroFile, mode) != 0)
        result = 1;
    if (rmaxSourceOn == 1 && rmaxSourceModel == kVovuroFile && CheckFileOf(rmaxVovuroFile, mode) != 0)
        result = 1;
    return result;
}

// With both sources on, a planar run fills slot 0 with r min (code 1) and slot 1 with r max (code
// 2), count 2. A spherical run fills only slot 0 with r max (code 8), count 1. Other geometries
// export no source.
int RadSourceRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    const int geometry = owner() != nullptr ? owner()->geometry.geometryType : 0;
    int usedSlots = 0;
    if (geometry == Geometry::kPlanar1D && rminSourceOn == 1) {
        if (ExportSource(kRmin, kPlanarMinBoundary, usedSlots, record) != 0)
            return 1;
        ++usedSlots;
    }
    const bool curved = geometry == Geometry::kCylindrical1D || geometry == Geometry::kSpherical1D;
    if ((geometry == Geometry::kPlanar1D || curved) && rmaxSourceOn == 1) {
        if (ExportSource(kRmax, curved ? kOuterBoundary : kPlanarMaxBoundary, usedSlots, record) != 0)
            return 1;
        ++usedSlots;
    }
    // Set last, so a failed export leaves the count as it was.
    record.run_counts.num_rad_sources = usedSlots;
    return 0;
}

int RadSourceRunParams::ExportSource(int which, int boundaryCode, int slot,
                                     EngineInputRecord& record) const
{
    // For a table this also ensures that the columns read below exist and that the rows fit the
    // record.
    if (CheckSource(which) != 0)
        return 1;
    const Source source = SourceAt(which);
    RadSourceInput& input = record.rad_source;
    input.source_on[slot] = 1;
    input.source_boundary[slot] = boundaryCode;
    if (source.model == kVovuroFile) {
        input.source_model[slot] = kEngineViewFactorFile;
        return CopyRecordText(input.source_file[slot],
                              ResolveWorkspacePath(source.vovuroFile, WorkspaceDir()),
                              RecordTextEncoding::FileSystemPath,
                              QStringLiteral("The Vovuro file for ") + QString::fromLatin1(source.name));
    }
    if (source.model != kOneTemperatureTable && source.model != kTwoTemperatureTable)
        return 0;
    const bool oneT = source.model == kOneTemperatureTable;
    const TableRowList& table = oneT ? source.table1T : source.table2T;
    input.source_model[slot] = kEngineDriveTable;
    input.num_table_rows[slot] = table.count();
    // A 1T table has no brightness column, so its drive temperature serves as both: the row (2,
    // 150) gives time 2, drive 150 and brightness 150, while the 2T row (2, 150, 120) gives
    // brightness 120.
    const int brightnessColumn = oneT ? 1 : 2;
    for (int row = 0; row < table.count(); ++row) {
        input.drive_table_time[slot][row] = table.GetValue(row, 0);
        input.drive_temperature[slot][row] = table.GetValue(row, 1);
        input.brightness_temperature[slot][row] = table.GetValue(row, brightnessColumn);
    }
    return 0;
}
