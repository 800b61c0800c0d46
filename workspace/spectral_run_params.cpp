#include "workspace/spectral_run_params.h"

#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/list_items_copy.h"
#include "workspace/photon_energy_range.h"
#include "workspace/record_limits.h"
#include "workspace/value_ranges.h"

#include <QString>

#include <istream>
#include <ostream>

namespace {

constexpr int kFirstFormatWithLineStrength = 2;
// The ranges the spectral-grid page allows.
constexpr double kLowestPhotonEnergy = 0.0001;  // eV
constexpr double kHighestPhotonEnergy = 1e10;   // eV
constexpr double kHighestMinLineStrength = 1e10;
constexpr double kDeepestIsoSurface = 1e20;

// Every value of the list in [min, max]; 0, or 1 after the warning.
int CheckListInRange(const DoubleList& list, const char* label, double min, double max)
{
    for (const DoubleListItem* item = list.head(); item != nullptr; item = item->next) {
        if (CheckRealsInRange({{label, item->value, min, max}}) != 0)
            return 1;
    }
    return 0;
}

void WriteList(std::ostream& out, const char* countLabel, const char* valueLabel,
               const DoubleList& list)
{
    WriteIntLine(out, countLabel, list.count());
    for (const DoubleListItem* item = list.head(); item != nullptr; item = item->next)
        WriteDoubleLine(out, valueLabel, item->value);
}

// A count and its values; 1 when the count is negative or the stream fails.
int ReadList(std::istream& in, DoubleList& list)
{
    list.RemoveAllItems();
    const int count = ReadIntValue(in);
    if (count < 0)
        return 1;
    for (int k = 0; k < count && in; ++k)
        list.AddNewItem()->value = ReadDoubleValue(in);
    return in ? 0 : 1;
}

template <std::size_t N>
void ExportList(const DoubleList& list, double (&values)[N], int32_t* count)
{
    *count = list.count();
    std::size_t k = 0;
    for (const DoubleListItem* item = list.head(); item != nullptr && k < N; item = item->next)
        values[k++] = item->value;
}

}  // namespace

SpectralRunParams& SpectralRunParams::operator=(const SpectralRunParams& other)
{
    if (this == &other)
        return *this;
    RunParamsComponent::operator=(other);
    minPhotonEnergy = other.minPhotonEnergy;
    maxPhotonEnergy = other.maxPhotonEnergy;
    numPtsContinuum = other.numPtsContinuum;
    minLineStrength = other.minLineStrength;
    numPtsPerBBTransition = other.numPtsPerBBTransition;
    numPtsPerBFTransition = other.numPtsPerBFTransition;
    CopyListItems(extraPhotonEnergies, other.extraPhotonEnergies);
    CopyListItems(isoSurfaceOpticalDepths, other.isoSurfaceOpticalDepths);
    return *this;
}

void SpectralRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    SetOwner(owner);
    minPhotonEnergy = 0.1;
    maxPhotonEnergy = 10000;
    numPtsContinuum = 500;
    minLineStrength = 0.001;
    numPtsPerBBTransition = 13;
    numPtsPerBFTransition = 2;
    extraPhotonEnergies.RemoveAllItems();
    isoSurfaceOpticalDepths.RemoveAllItems();
}

void SpectralRunParams::Write(std::ostream& out, int, bool) const
{
    WriteDoubleLine(out, "   Min photon energy         = ", minPhotonEnergy);
    WriteDoubleLine(out, "   Max photon energy         = ", maxPhotonEnergy);
    WriteIntLine(out, "   Num pts in continuum      = ", numPtsContinuum);
    WriteDoubleLine(out, "   Min line strength         = ", minLineStrength);
    WriteIntLine(out, "   Num pts per BB transition = ", numPtsPerBBTransition);
    WriteIntLine(out, "   Num pts per BF transition = ", numPtsPerBFTransition);
    WriteList(out, "  Number of extra photon energies = ", "   Extra photon energy       = ",
              extraPhotonEnergies);
    WriteList(out, "  Number of optical depth iso-surfaces = ", "   Optical Depth Iso-Surf    = ",
              isoSurfaceOpticalDepths);
    out << "#\n";
}

int SpectralRunParams::Read(std::istream& in, int formatId)
{
    minPhotonEnergy = ReadDoubleValue(in);
    maxPhotonEnergy = ReadDoubleValue(in);
    numPtsContinuum = ReadIntValue(in);
    if (formatId >= kFirstFormatWithLineStrength)
        minLineStrength = ReadDoubleValue(in);
    numPtsPerBBTransition = ReadIntValue(in);
    numPtsPerBFTransition = ReadIntValue(in);
    // Written this way so that a NaN is raised too.
    if (!(minLineStrength >= kLowestMinLineStrength))
        minLineStrength = kLowestMinLineStrength;
    if (ReadList(in, extraPhotonEnergies) != 0)
        return 1;
    return ReadList(in, isoSurfaceOpticalDepths);
}

int SpectralRunParams::CheckListCounts() const
{
    if (CheckRecordCount(extraPhotonEnergies.count(), record_capacity::extra_photon_energies,
                         QStringLiteral("extra photon energies")) != 0)
        return 1;
    return CheckRecordCount(isoSurfaceOpticalDepths.count(), record_capacity::iso_surfaces,
                            QStringLiteral("optical depth iso-surfaces"));
}

int SpectralRunParams::Validate()
{
    if (CheckListCounts() != 0)
        return 1;
    if (CheckRealsInRange({{"Min photon energy", minPhotonEnergy, kLowestPhotonEnergy, kHighestPhotonEnergy},
                           {"Max photon energy", maxPhotonEnergy, kLowestPhotonEnergy, kHighestPhotonEnergy},
                           {"Min line strength", minLineStrength, kLowestMinLineStrength,
                            kHighestMinLineStrength}}) != 0)
        return 1;
    if (!(maxPhotonEnergy > minPhotonEnergy)) {
        WarnMaximumNotAboveMinimum();
        return 1;
    }
    if (ReportOutOfRange(CountOutOfRange()) != 0)
        return 1;
    if (CheckListInRange(extraPhotonEnergies, "Extra photon energy", kLowestPhotonEnergy, kHighestPhotonEnergy) != 0)
        return 1;
    return CheckListInRange(isoSurfaceOpticalDepths, "Optical Depth Iso-Surf", 0, kDeepestIsoSurface);
}

QString SpectralRunParams::CountOutOfRange() const
{
    using namespace count_limits;
    return IntegersOutOfRange({CountCheck("Num pts in continuum", numPtsContinuum, kContinuumPoints),
                               CountCheck("Num pts per BB transition", numPtsPerBBTransition, kPointsPerLine)});
}

int SpectralRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    if (CheckListCounts() != 0)
        return 1;
    SpectralGridInput& input = record.spectral_grid;
    input.min_photon_energy = minPhotonEnergy;
    input.max_photon_energy = maxPhotonEnergy;
    input.min_line_strength = minLineStrength;
    input.num_pts_continuum = numPtsContinuum;
    input.num_pts_per_bb = numPtsPerBBTransition;
    ExportList(extraPhotonEnergies, input.extra_photon_energy, &input.num_extra_photon_energies);
    ExportList(isoSurfaceOpticalDepths, input.iso_surface_optical_depth, &input.num_iso_surfaces);
    return 0;
}
