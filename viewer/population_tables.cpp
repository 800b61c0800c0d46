/*
 * Turns the group populations of a file into named curves, either directly, group by group, or
 * through a table of ion-stage fractions. The table is built first: StageFractionsOf lists the
 * stages in ascending order, sums each zone's groups into them and divides by the sums of their
 * elements. The lookups by element are binary searches and comparisons of neighbours, so they hold
 * only while that order is kept. Curves within one zone address it by its position in the file;
 * curves against zone walk the positions sorted by hydro zone.
 */
#include "viewer/population_tables.h"

#include <algorithm>
#include <numeric>

namespace {

// The zones' positions in the file in ascending hydro zone index, in which
// the curves against zone run (the zones of a line of sight come in the
// order it crosses them).
std::vector<std::size_t> MeshOrder(const std::vector<int>& hydroZones)
{
    std::vector<std::size_t> order(hydroZones.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Positions are sorted, not the zones, so that they still address the file's zones and the
    // table's rows: hydro zones 30, 10, 20 give 1, 2, 0. Zones of equal index keep their file
    // order.
    std::stable_sort(order.begin(), order.end(),
                     [&hydroZones](std::size_t a, std::size_t b) { return hydroZones[a] < hydroZones[b]; });
    return order;
}

}  // namespace

std::vector<int> StageFractions::Elements() const
{
    std::vector<int> elements;
    // Comparing with the last element is enough because the ascending stages keep an element's
    // entries together.
    for (const ElementStage& stage : stages)
        if (elements.empty() || elements.back() != stage.atomicNumber)
            elements.push_back(stage.atomicNumber);
    return elements;
}

std::pair<std::size_t, std::size_t> StageFractions::StagesOf(int atomicNumber) const
{
    // Stages count from 1, so stage 0 sorts before the first one an element can have. With stages
    // (26, 1), (26, 2), (28, 1), element 26 gives 0 and 2, while 27, which is absent, gives the
    // empty range 2 and 2.
    const auto first = std::lower_bound(stages.begin(), stages.end(), ElementStage{atomicNumber, 0});
    const auto last = std::lower_bound(first, stages.end(), ElementStage{atomicNumber + 1, 0});
    return {static_cast<std::size_t>(first - stages.begin()), static_cast<std::size_t>(last - stages.begin())};
}

std::vector<ElementStage> IonStagesOf(const PopulationFile& file)
{
    std::vector<ElementStage> stages;
    for (const PopulationGroup& group : file.groups)
        stages.push_back({group.atomicNumber, group.ionStage});
    std::sort(stages.begin(), stages.end());
    // Only neighbouring duplicates are dropped, hence the sort before it.
    stages.erase(std::unique(stages.begin(), stages.end()), stages.end());
    return stages;
}

StageFractions StageFractionsOf(const PopulationFile& file)
{
    StageFractions fractions;
    fractions.stages = IonStagesOf(file);
    const std::vector<int> elements = fractions.Elements();
    // Each group's column of stages and of elements, found once.
    std::vector<std::size_t> stageOf;
    std::vector<std::size_t> elementOf;
    for (const PopulationGroup& group : file.groups) {
        const ElementStage key{group.atomicNumber, group.ionStage};
        // Found for certain, since the stages were gathered from these same groups.
        stageOf.push_back(static_cast<std::size_t>(
            std::lower_bound(fractions.stages.begin(), fractions.stages.end(), key) - fractions.stages.begin()));
        elementOf.push_back(static_cast<std::size_t>(
            std::lower_bound(elements.begin(), elements.end(), group.atomicNumber) - elements.begin()));
    }
    const std::size_t columns = fractions.stages.size();
    fractions.values.assign(file.zones.size() * columns, 0.0);
    std::vector<double> elementSums(elements.size());
    for (std::size_t z = 0; z < file.zones.size(); ++z) {
        const ZonePopulations& zone = file.zones[z];
        fractions.hydroZones.push_back(zone.hydroZone);
        double* row = fractions.values.data() + z * columns;
        std::fill(elementSums.begin(), elementSums.end(), 0.0);
        // A zone that lists fewer populations than there are groups adds only those it has.
        for (std::size_t g = 0; g < file.groups.size() && g < zone.populations.size(); ++g) {
            row[stageOf[g]] += zone.populations[g];
            elementSums[elementOf[g]] += zone.populations[g];
        }
        for (std::size_t s = 0; s < columns; ++s) {
            const std::size_t e = static_cast<std::size_t>(
                std::lower_bound(elements.begin(), elements.end(), fractions.stages[s].atomicNumber) -
                elements.begin());
            // Until here the row holds sums. Populations 0.1 and 0.3 in one stage and 0.4 in the
            // next make an element sum of 0.8 and fractions 0.5 and 0.5. An element that sums to
            // zero gets 0 instead of a division by zero.
            row[s] = elementSums[e] > 0.0 ? row[s] / elementSums[e] : 0.0;
        }
    }
    return fractions;
}

QString ElementName(int atomicNumber)
{
    return QStringLiteral("Z=%1").arg(atomicNumber);
}

QString StageName(const ElementStage& stage)
{
    return QStringLiteral("Z=%1, stage %2").arg(stage.atomicNumber).arg(stage.ionStage);
}

QString ZoneName(int hydroZone)
{
    return QStringLiteral("Zone %1").arg(hydroZone);
}

std::vector<Curve> LevelPopulationCurves(const PopulationFile& file, std::size_t zone)
{
    const ZonePopulations& populations = file.zones[zone];
    const bool severalElements = file.Elements().size() > 1;
    std::vector<Curve> curves;
    for (std::size_t g = 0; g < file.groups.size() && g < populations.populations.size(); ++g) {
        const int element = file.groups[g].atomicNumber;
        // A curve ends where the element changes from one group to the next, so an element's
        // groups must stand together to share one: elements 26, 26, 28 give a curve at x = 1, 2
        // and another at x = 3.
        if (g == 0 || element != file.groups[g - 1].atomicNumber) {
            curves.push_back({ZoneName(populations.hydroZone), {}, {}});
            if (severalElements)
                curves.back().name += QStringLiteral(", ") + ElementName(element);
        }
        curves.back().x.push_back(static_cast<double>(g + 1));
        curves.back().y.push_back(populations.populations[g]);
    }
    return curves;
}

std::vector<Curve> LevelPopulationCurvesAgainstZone(const PopulationFile& file, const ElementStage& stage)
{
    std::vector<int> hydroZones;
    for (const ZonePopulations& zone : file.zones)
        hydroZones.push_back(zone.hydroZone);
    const std::vector<std::size_t> order = MeshOrder(hydroZones);
    std::vector<Curve> curves;
    for (std::size_t g = 0; g < file.groups.size(); ++g) {
        const PopulationGroup& group = file.groups[g];
        if (ElementStage{group.atomicNumber, group.ionStage} != stage)
            continue;
        Curve curve{QStringLiteral("Group %1").arg(g + 1), {}, {}};
        if (!group.configuration.isEmpty())
            curve.name += QStringLiteral(": ") + group.configuration;
        // A zone without this group's population is left out of the curve, not drawn as zero.
        for (std::size_t z : order)
            if (const ZonePopulations& zone = file.zones[z]; g < zone.populations.size()) {
                curve.x.push_back(zone.hydroZone);
                curve.y.push_back(zone.populations[g]);
            }
        curves.push_back(std::move(curve));
    }
    return curves;
}

std::vector<Curve> StageFractionCurves(const StageFractions& fractions, std::size_t zone)
{
    std::vector<Curve> curves;
    const std::vector<int> elements = fractions.Elements();
    for (int element : elements) {
        Curve curve{ZoneName(fractions.hydroZones[zone]), {}, {}};
        if (elements.size() > 1)
            curve.name += QStringLiteral(", ") + ElementName(element);
        const auto [first, last] = fractions.StagesOf(element);
        for (std::size_t s = first; s < last; ++s) {
            curve.x.push_back(fractions.stages[s].ionStage);
            curve.y.push_back(fractions.At(zone, s));
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

std::vector<Curve> StageFractionCurvesAgainstZone(const StageFractions& fractions, int atomicNumber)
{
    std::vector<Curve> curves;
    const std::vector<std::size_t> order = MeshOrder(fractions.hydroZones);
    const auto [first, last] = fractions.StagesOf(atomicNumber);
    for (std::size_t s = first; s < last; ++s) {
        Curve curve{StageName(fractions.stages[s]), {}, {}};
        double largest = 0.0;
        for (std::size_t z : order) {
            curve.x.push_back(fractions.hydroZones[z]);
            curve.y.push_back(fractions.At(z, s));
            largest = std::max(largest, curve.y.back());
        }
        // One zone at the limit or above keeps the whole curve, its small values included; a stage
        // that peaks at 0.00009 is dropped, and when all do, the result is empty.
        if (largest >= kShownStageFraction)
            curves.push_back(std::move(curve));
    }
    return curves;
}
