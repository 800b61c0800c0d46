/*
 * Keeps the kinetics settings of a run, reads them from ten file layouts, checks them against the
 * simulation type and geometry, and copies them into the engine record. SetDefaults must come
 * before Read, because an older layout leaves the values it lacks untouched, and it also creates
 * the line-width list that the other methods dereference. Geometry and single-cell state are
 * looked up through the owner at each call, so the same stored values can give other ray-angle
 * counts or refusals once the owner changes. LoadRunParamsToStruct checks the model codes itself,
 * since one of them becomes an array index.
 */
#include "workspace/kinetics_model_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/value_ranges.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"

#include <QString>

#include <istream>
#include <ostream>

namespace {

using Geometry = GeometryRunParams;

// The engine's smallest oscillator strength of a line on the kinetics grid.
constexpr double kMinOscStrengthFloor = 1e-12;

// The ranges the kinetics page allows.
constexpr double kLargestMultiplier = 1e10;

// Ray-angle counts a single cell always uses.
constexpr int kSingleCellAnglesRR1 = 5;
// This 0 is the final count, not the stored 0 that stands for a geometry's usual count:
// AnglesRR2ToRun returns it before looking at the geometry.
constexpr int kSingleCellAnglesRR2 = 0;

}  // namespace

// Written by hand because the unique_ptr member rules out the default assignment. A new field must
// be added here too, or it silently keeps its old value in the target. The line widths are
// assigned through the pointers, so each object keeps its own list and both pointers must be
// non-null.
KineticsModelRunParams& KineticsModelRunParams::operator=(const KineticsModelRunParams& other)
{
    if (this == &other)
        return *this;
    RunParamsComponent::operator=(other);
    populationModel = other.populationModel;
    photonProcessesModel = other.photonProcessesModel;
    collExcMultiplier = other.collExcMultiplier;
    collIzMultiplier = other.collIzMultiplier;
    photoExcMultiplier = other.photoExcMultiplier;
    photoIzMultiplier = other.photoIzMultiplier;
    spontEmisMultiplier = other.spontEmisMultiplier;
    radRecMultiplier = other.radRecMultiplier;
    autoizDielRecMultiplier = other.autoizDielRecMultiplier;
    minOscStrength = other.minOscStrength;
    numPtsContinuum = other.numPtsContinuum;
    numPtsPerBB = other.numPtsPerBB;
    numCellsShortChar = other.numCellsShortChar;
    doublyExcitedTrans = other.doublyExcitedTrans;
    numAnglesRR1 = other.numAnglesRR1;
    numAnglesRR2 = other.numAnglesRR2;
    rzAngleModel = other.rzAngleModel;
    accelConvergence = other.accelConvergence;
    noContinuumLowering = other.noContinuumLowering;
    *lineWidths = *other.lineWidths;
    writeHeatCoolRates = other.writeHeatCoolRates;
    return *this;
}

void KineticsModelRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    populationModel = kLte;
    photonProcessesModel = kNoPhotonProcesses;
    collExcMultiplier = 1.0;
    collIzMultiplier = 1.0;
    photoExcMultiplier = 1.0;
    photoIzMultiplier = 1.0;
    spontEmisMultiplier = 1.0;
    radRecMultiplier = 1.0;
    autoizDielRecMultiplier = 1.0;
    minOscStrength = 0.001;
    numPtsContinuum = 200;
    numPtsPerBB = 13;
    numCellsShortChar = 3;
    doublyExcitedTrans = 0;
    numAnglesRR1 = 0;
    numAnglesRR2 = 0;
    rzAngleModel = 6;
    accelConvergence = 0;
    noContinuumLowering = 0;
    // Replaces the whole list, so a pointer or reference to the earlier list dangles after this
    // call. The new list gets the same owner as this component.
    lineWidths = std::make_unique<LineWidthList>(owner);
    writeHeatCoolRates = 0;
}

// Writes the layout of format 10 whatever ID is passed. The order must match the path Read takes
// for that format; another value in the file needs a higher FormatId and a branch in Read, or
// older files would be read out of step.
void KineticsModelRunParams::Write(std::ostream& out, int, bool) const
{
    WriteIntLine(out, "   Population model          = ", populationModel);
    WriteIntLine(out, "   Photon processes model    = ", photonProcessesModel);
    WriteIntLine(out, "   Num. cells short char.    = ", numCellsShortChar);
    WriteDoubleLine(out, "   Coll Exc/Deexc mult.      = ", collExcMultiplier);
    WriteDoubleLine(out, "   Coll Iz/Rec mult.         = ", collIzMultiplier);
    WriteDoubleLine(out, "   Photo Exc/Stim emis mult. = ", photoExcMultiplier);
    WriteDoubleLine(out, "   Photo Iz/Stim rec mult.   = ", photoIzMultiplier);
    WriteDoubleLine(out, "   Spontaneous emis mult.    = ", spontEmisMultiplier);
    WriteDoubleLine(out, "   Radiative rec mult.       = ", radRecMultiplier);
    WriteDoubleLine(out, "   Autoiz/Diel rec mult.     = ", autoizDielRecMultiplier);
    WriteDoubleLine(out, "   Min. Osc. Strength for grid  = ", minOscStrength);
    WriteIntLine(out, "   Num pts in continuum      = ", numPtsContinuum);
    WriteIntLine(out, "   Num pts per BB transition = ", numPtsPerBB);
    WriteIntLine(out, "   Doubly excited trans.     = ", doublyExcitedTrans);
    WriteIntLine(out, "   Num. angles rr1           = ", numAnglesRR1);
    WriteIntLine(out, "   Num. angles rr2           = ", numAnglesRR2);
    WriteIntLine(out, "   R-Z angle model           = ", rzAngleModel);
    WriteIntLine(out, "   Apply accel. convergence  = ", accelConvergence);
    WriteIntLine(out, "   Turn off cont. lowering   = ", noContinuumLowering);
    WriteIntLine(out, "   Write heat/cool rates     = ", writeHeatCoolRates);
    lineWidths->Write(out);
    out << "#\n";
}

// Layouts up to 8 stored the photon processes as a pair of switches.
void KineticsModelRunParams::ReadOldPhotonModel(std::istream& in)
{
    // Both switches are read before either is tested, so that the stream stays in step. A first
    // switch of 0 or 1 decides alone; 2 needs a second switch of 0. Other pairs leave the model as
    // it was before the read.
    const int a = ReadIntValue(in);
    const int b = ReadIntValue(in);
    if (a == 0)
        photonProcessesModel = kNoPhotonProcesses;
    else if (a == 2 && b == 0)
        photonProcessesModel = kLocalEscapeProbability;
    else if (a == 1)
        photonProcessesModel = kLongCharacteristics;
}

int KineticsModelRunParams::DefaultAnglesRR1(int geometryType)
{
    switch (geometryType) {
    case Geometry::kPlanar1D: return 5;
    case Geometry::kCylindrical1D: return 2;
    default: return 0;
    }
}

int KineticsModelRunParams::DefaultAnglesRR2(int geometryType)
{
    return geometryType == Geometry::kCylindrical1D || geometryType == Geometry::kSpherical1D ? 5 : 0;
}

// For a 1-D cylinder a stored 0 becomes 2 here and 5 in AnglesRR2ToRun, while a stored 4 is used
// as it is. For a single cell the stored counts are ignored and the result is 5 and 0.
int KineticsModelRunParams::AnglesRR1ToRun() const
{
    if (IsSingleCellRun())
        return kSingleCellAnglesRR1;
    return numAnglesRR1 != 0 ? numAnglesRR1 : DefaultAnglesRR1(GeometryType());
}

int KineticsModelRunParams::AnglesRR2ToRun() const
{
    if (IsSingleCellRun())
        return kSingleCellAnglesRR2;
    return numAnglesRR2 != 0 ? numAnglesRR2 : DefaultAnglesRR2(GeometryType());
}

// Without an owner this is 0, no geometry chosen, for which both default counts are 0.
int KineticsModelRunParams::GeometryType() const
{
    return owner() != nullptr ? owner()->geometry.geometryType : 0;
}

bool KineticsModelRunParams::IsSingleCellRun() const
{
    return owner() != nullptr && owner()->simType.IsSingleCell();
}

// Layouts before 5 did not store the ray-angle counts: they follow from the
// one-dimensional geometry.
void KineticsModelRunParams::SetAnglesFromGeometry()
{
    // Uses the geometry the owner holds at this moment. If none is chosen yet, the zeros stored
    // here are still resolved later by AnglesRR1ToRun and AnglesRR2ToRun.
    numAnglesRR1 = DefaultAnglesRR1(GeometryType());
    numAnglesRR2 = DefaultAnglesRR2(GeometryType());
}

// The format ID decides which values are present, and a wrong branch would shift everything after
// it. A format 1 file holds just the population model and the old pair of switches; all
// multipliers and grid settings then keep their defaults.
int KineticsModelRunParams::Read(std::istream& in, int formatId)
{
    const int f = formatId;
    populationModel = ReadIntValue(in);
    // Format 9 replaced the two switches by one model code and added the cell count, so older
    // files keep the cell count set before the read.
    if (f > 8) {
        photonProcessesModel = ReadIntValue(in);
        numCellsShortChar = ReadIntValue(in);
    } else {
        ReadOldPhotonModel(in);
    }
    if (f > 1) {
        for (double* multiplier : {&collExcMultiplier, &collIzMultiplier, &photoExcMultiplier,
                                   &photoIzMultiplier, &spontEmisMultiplier, &radRecMultiplier,
                                   &autoizDielRecMultiplier})
            *multiplier = ReadDoubleValue(in);
        if (f > 2)
            minOscStrength = ReadDoubleValue(in);
        numPtsContinuum = ReadIntValue(in);
        numPtsPerBB = ReadIntValue(in);
        if (f > 3)
            doublyExcitedTrans = ReadIntValue(in);
        // The values inside this block were added one format after another. A format 5 file, for
        // example, gives both angle counts but leaves rzAngleModel and the later settings alone.
        if (f > 4) {
            numAnglesRR1 = ReadIntValue(in);
            numAnglesRR2 = ReadIntValue(in);
            if (f > 5) {
                rzAngleModel = ReadIntValue(in);
                accelConvergence = ReadIntValue(in);
            }
            if (f > 6)
                noContinuumLowering = ReadIntValue(in);
            if (f > 9)
                writeHeatCoolRates = ReadIntValue(in);
        }
    }
    // The line widths end the section from format 8 on. They come after the heating and cooling
    // switch, as in Write.
    if (f > 7 && lineWidths->Read(in) != 0)
        return 1;
    if (f < 5)
        SetAnglesFromGeometry();
    return in ? 0 : 1;
}

// Keeps photonProcessesModel within 0 to 3, the four entries of the table in ExportPhotonModel. A
// population model of 2 passes.
int KineticsModelRunParams::ValidateCodes() const
{
    return CheckIntegersInRange(
        {{"Population model", populationModel, kLte, kLastPopulationModel},
         {"Photon processes model", photonProcessesModel, kNoPhotonProcesses, kLongCharacteristics}});
}

// The tests run in order and the first match gives the warning, so a 3-D mesh with any photon
// processes gets the 3-D text and not the one of its transfer method.
int KineticsModelRunParams::ValidateGeometry() const
{
    const int g = GeometryType();
    const char* problem = nullptr;
    // Long characteristics pass for the codes 0 to 3 and for R-Z, 5; Cartesian X-Y, 4, is refused.
    // Short characteristics pass for 4 and 5 only, so they are also refused when no geometry is
    // chosen or there is no owner.
    if (g == Geometry::kCartesian3D && photonProcessesModel != kNoPhotonProcesses)
        problem = "Collisional-Radiative modeling not yet available for 3D geometry";
    else if (photonProcessesModel == kLongCharacteristics && g > Geometry::kSpherical1D &&
             g != Geometry::kCylindricalRZ)
        problem = "Long characteristics modeling not yet available for this geometry";
    else if (photonProcessesModel == kShortCharacteristics && g != Geometry::kCartesianXY &&
             g != Geometry::kCylindricalRZ)
        problem = "Short characteristics modeling not yet available for this geometry";
    if (problem == nullptr)
        return 0;
    workspace_messages::ShowWarning(QString::fromLatin1(problem));
    return 1;
}

int KineticsModelRunParams::ValidateRanges() const
{
    if (CheckRealsInRange({{"Coll Exc/Deexc mult.", collExcMultiplier, 0, kLargestMultiplier},
                           {"Coll Iz/Rec mult.", collIzMultiplier, 0, kLargestMultiplier},
                           {"Photo Exc/Stim emis mult.", photoExcMultiplier, 0, kLargestMultiplier},
                           {"Photo Iz/Stim rec mult.", photoIzMultiplier, 0, kLargestMultiplier},
                           {"Spontaneous emis mult.", spontEmisMultiplier, 0, kLargestMultiplier},
                           {"Radiative rec mult.", radRecMultiplier, 0, kLargestMultiplier},
                           {"Autoiz/Diel rec mult.", autoizDielRecMultiplier, 0, kLargestMultiplier}}) != 0)
        return 1;
    // The counts are checked only once all multipliers are in range. CountOutOfRange returns the
    // text without showing it, and showing it is left to this call.
    return ReportOutOfRange(CountOutOfRange());
}

// The cell count only counts for short characteristics, the one model
// whose page shows it.
QString KineticsModelRunParams::CountOutOfRange() const
{
    using namespace count_limits;
    const QString points = IntegersOutOfRange({CountCheck("Num pts in continuum", numPtsContinuum, kContinuumPoints),
                                               CountCheck("Num pts per BB transition", numPtsPerBB, kPointsPerLine)});
    // A problem with the grid points is returned at once, so the cell count is looked at only when
    // both point counts are in range.
    if (!points.isEmpty() || photonProcessesModel != kShortCharacteristics)
        return points;
    return IntegersOutOfRange({CountCheck("Num. cells short char.", numCellsShortChar, kShortCharCells)});
}

bool KineticsModelRunParams::NonlocalPhotonProcesses() const
{
    return photonProcessesModel == kShortCharacteristics || photonProcessesModel == kLongCharacteristics;
}

// Returns the reason as text and shows nothing; Validate displays it. The rule on photon processes
// comes before the owner is consulted, so it holds for a single cell too, while the geometry rules
// below do not.
QString KineticsModelRunParams::HeatCoolRefusal() const
{
    if (writeHeatCoolRates != 1)
        return {};
    // LTE passes with any photon processes model; a collisional-radiative one needs short or long
    // characteristics.
    if (populationModel != kLte && !NonlocalPhotonProcesses())
        return QStringLiteral("Radiative heating and cooling rates of a Collisional-Radiative model need "
                              "non-local photon processes.\n\nChoose short or long characteristics, or clear "
                              "\"Save radiative heating and cooling rates\".");
    const WorkspaceRunParams* set = owner();
    if (set == nullptr || set->simType.IsSingleCell())
        return {};
    const GeometryRunParams& geometry = set->geometry;
    if (geometry.geometryType == Geometry::kCartesian3D)
        return QStringLiteral("Radiative heating and cooling rates are not available for 3D geometry.\n\n"
                              "Clear \"Save radiative heating and cooling rates\".");
    // One sector means no repetition, so X-Y is refused only from 2 sectors up.
    if (geometry.geometryType == Geometry::kCartesianXY && geometry.numRepeatingSectors > 1)
        return QStringLiteral("Radiative heating and cooling rates are not available for 2D X-Y geometry with "
                              "repeating sectors.\n\nClear \"Save radiative heating and cooling rates\".");
    return {};
}

QString KineticsModelRunParams::PolarAnglesRefusal() const
{
    const WorkspaceRunParams* set = owner();
    // The angle count matters only when radiation is transferred: for the heating and cooling
    // rates, even in LTE, or for non-LTE populations with non-local photon processes.
    const bool transfer = writeHeatCoolRates == 1 || (populationModel != kLte && NonlocalPhotonProcesses());
    if (!transfer || set == nullptr || set->simType.IsSingleCell())
        return {};
    // The one-dimensional transfer's tables of polar directions.
    int lowest = 0;
    // A lowest of 0 marks a geometry without such a table, where no count is refused.
    int highest = 0;
    if (set->geometry.geometryType == Geometry::kPlanar1D) {
        lowest = 1;
        highest = 5;
    } else if (set->geometry.geometryType == Geometry::kCylindrical1D) {
        lowest = 2;
        highest = 6;
    }
    // Tests the count the run will use, not the stored one. A stored 0 becomes 5 for a plane and 2
    // for a cylinder, both inside their ranges; a stored 7 is refused for either.
    const int polarAngles = AnglesRR1ToRun();
    if (lowest == 0 || (polarAngles >= lowest && polarAngles <= highest))
        return {};
    return QStringLiteral("The number of polar angles is %1: the radiation transfer of this geometry needs "
                          "%2 to %3.\n\nEnter it under \"Angle Grid Parameters\".")
        .arg(polarAngles)
        .arg(lowest)
        .arg(highest);
}

// Returns 1 after any warning.
int KineticsModelRunParams::Validate()
{
    int result = 0;
    const bool timeDependent =
        owner() != nullptr && owner()->simType.collRadModelId == SimTypeRunParams::kTimeDependent;
    if (timeDependent && populationModel == kLte) {
        workspace_messages::ShowWarning(QStringLiteral(
            "A time dependent simulation should have Collisional-Radiative modeling."));
        // Does not return yet: the remaining checks still run, so a second warning can follow in
        // the same call, and the 1 is kept for the end.
        result = 1;
    }
    if (ValidateCodes() != 0 || ValidateGeometry() != 0 || ValidateRanges() != 0)
        return 1;
    // Requests the engine would refuse in every time step are refused
    // before the run starts.
    for (const QString& refusal : {HeatCoolRefusal(), PolarAnglesRefusal()}) {
        if (!refusal.isEmpty()) {
            workspace_messages::ShowWarning(refusal);
            return 1;
        }
    }
    if (lineWidths->CheckRecordLimits() != 0)
        return 1;
    return result;
}

void KineticsModelRunParams::ExportPhotonModel(EngineInputRecord& record) const
{
    struct PhotoTypes {
        int excitation;
        int ionisation;
    };
    // Indexed by the photon processes code, so the rows must stay in the order of the enum. Short
    // characteristics, 2, give excitation type 3 and ionisation type 3; long characteristics, 3,
    // give 2 and 101. A code outside 0 to 3 would read past the table.
    static constexpr PhotoTypes kTypes[] = {{0, 0}, {1, 0}, {3, 3}, {2, 101}};
    record.material.dca_photo_exc_type = kTypes[photonProcessesModel].excitation;
    record.material.dca_photo_ion_type = kTypes[photonProcessesModel].ionisation;
}

int KineticsModelRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    // The codes are checked first because ExportPhotonModel indexes with one of them. If the line
    // widths fail to load, none of the settings below reach the record.
    if (ValidateCodes() != 0 || lineWidths->LoadRunParamsToStruct(record) != 0)
        return 1;
    record.material.population_model = populationModel;
    ExportPhotonModel(record);
    AtomicModelInput& input = record.atomic_model;
    // Models other than short characteristics send 1 cell; the stored count stays in the workspace
    // for a later change of model.
    input.num_cells_short_char =
        photonProcessesModel == kShortCharacteristics ? numCellsShortChar : 1;
    input.coll_exc_multiplier = collExcMultiplier;
    input.coll_iz_multiplier = collIzMultiplier;
    input.photo_exc_multiplier = photoExcMultiplier;
    input.photo_iz_multiplier = photoIzMultiplier;
    input.spont_emis_multiplier = spontEmisMultiplier;
    input.rad_rec_multiplier = radRecMultiplier;
    input.autoiz_diel_rec_multiplier = autoizDielRecMultiplier;
    // The negated comparison also catches NaN, which a plain less-than would let through. A value
    // of 1e-15 becomes 1e-12 in the member as well, so a later Write stores the raised value.
    if (!(minOscStrength >= kMinOscStrengthFloor))
        minOscStrength = kMinOscStrengthFloor;
    input.min_osc_strength = minOscStrength;
    input.kin_num_pts_continuum = numPtsContinuum;
    input.kin_num_pts_per_bb = numPtsPerBB;
    input.doubly_excited_trans = doublyExcitedTrans;
    // The record gets the resolved counts while the members keep their zeros, so the workspace
    // still follows a later change of geometry.
    input.num_angles_rr1 = AnglesRR1ToRun();
    input.num_angles_rr2 = AnglesRR2ToRun();
    input.rz_angle_model = rzAngleModel;
    input.accel_convergence = accelConvergence;
    input.no_continuum_lowering = noContinuumLowering;
    input.write_heat_cool_rates = writeHeatCoolRates;
    return 0;
}
