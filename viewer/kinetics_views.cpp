/*
 * Builds result entries whose views are made later, by a stored function that runs when a view is
 * wanted. For one step's populations, a function of type StepSeries turns the read file into a
 * PopulationSeries: the zones or choices to pick from, and a function that gives the curves for
 * the picked positions. The rates take a shorter path, with fixed curves handed to a line graph.
 * The series against time is gathered from the steps' files into one shared table, from which the
 * picked curves are cut. The stored functions hold shared pointers or copies, so they do not
 * depend on the call that made them.
 */
#include "viewer/kinetics_views.h"

#include "plot/graph_widget.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/population_files.h"
#include "viewer/population_tables.h"
#include "viewer/population_view.h"
#include "viewer/reading_view.h"
#include "viewer/result_graphs.h"
#include "viewer/shared_population_read.h"


#include <algorithm>
#include <map>
#include <set>

namespace {

using Results = std::shared_ptr<const RunResults>;

const QString kPopulations = QStringLiteral(".pop");
const QString kRates = QStringLiteral(".hcr");
const QString kHydroZone = QStringLiteral("Hydro zone index");
const QString kStageFraction = QStringLiteral("Ion-stage fraction");
const QString kGroupPopulation = QStringLiteral("Fraction of the element in the group");

using File = std::shared_ptr<const PopulationFile>;

// What a view of one step's populations shows of its file.
using StepSeries = PopulationSeries (*)(const File& file, const QString& caption);

PopulationSeries LevelPopulations(const File& file, const QString& caption)
{
    PopulationSeries series;
    for (const ZonePopulations& zone : file->zones)
        series.zones.push_back(zone.hydroZone);
    // Takes positions in the lists, not zone numbers: with hydro zones 4 and 7, position 1 means
    // zone 7. The captured pointer keeps the populations alive for as long as the curves can be
    // asked for.
    series.curves = [file, caption](std::size_t zone, std::size_t) {
        return PickedCurves{QStringLiteral("Level populations of zone %1, ").arg(file->zones[zone].hydroZone) + caption,
                            LevelPopulationCurves(*file, zone)};
    };
    return series;
}

PopulationSeries LevelPopulationsAgainstZone(const File& file, const QString& caption)
{
    PopulationSeries series;
    series.choiceLabel = QStringLiteral("Ion stage");
    // The stages are captured by value below in the order of the choices, so a choice's position
    // finds its stage. Sorting or filtering one list without the other would draw another stage
    // than the one named.
    const std::vector<ElementStage> stages = IonStagesOf(*file);
    for (const ElementStage& stage : stages)
        series.choices.append(StageName(stage));
    series.curves = [file, caption, stages](std::size_t, std::size_t choice) {
        return PickedCurves{QStringLiteral("Level populations of %1, ").arg(StageName(stages[choice])) + caption,
                            LevelPopulationCurvesAgainstZone(*file, stages[choice])};
    };
    return series;
}

PopulationSeries StageFractionsOfZone(const File& file, const QString& caption)
{
    PopulationSeries series;
    // The fractions are worked out once, here, and each pick reads the same table. They hold what
    // the curves need, so the lambda does not capture the file.
    auto fractions = std::make_shared<const StageFractions>(StageFractionsOf(*file));
    series.zones = fractions->hydroZones;
    series.curves = [fractions, caption](std::size_t zone, std::size_t) {
        return PickedCurves{
            QStringLiteral("Ion-stage fractions of zone %1, ").arg(fractions->hydroZones[zone]) + caption,
            StageFractionCurves(*fractions, zone)};
    };
    return series;
}

PopulationSeries StageFractionsAgainstZone(const File& file, const QString& caption)
{
    PopulationSeries series;
    auto fractions = std::make_shared<const StageFractions>(StageFractionsOf(*file));
    // One list feeds both the choices and the lambda, so position `choice` stands for the same
    // element in each.
    const std::vector<int> elements = fractions->Elements();
    series.choiceLabel = QStringLiteral("Element");
    for (int element : elements)
        series.choices.append(ElementName(element));
    series.curves = [fractions, caption, elements](std::size_t, std::size_t choice) {
        return PickedCurves{QStringLiteral("Ion-stage fractions of %1, ").arg(ElementName(elements[choice])) + caption,
                            StageFractionCurvesAgainstZone(*fractions, elements[choice])};
    };
    return series;
}

// The views of one step share one reading of its population file.
ResultView PopulationEntry(const Results& results, std::size_t s, const std::shared_ptr<SharedPopulationRead>& file,
                           const QString& label, const GraphTitles& axes, StepSeries seriesOf)
{
    ResultView view{label};
    // The picks are created once with the entry and captured by its maker, so each view made from
    // this entry gets the same object. Creating them inside the lambda would lose the last pick
    // whenever the view is made again.
    view.make = [results, s, file, axes, seriesOf, picks = std::make_shared<PopulationPicks>()](
                    QWidget* parent, QString*) -> QWidget* {
        const auto seriesRead = [results, s, file, seriesOf](const std::atomic<bool>& stop) {
            const SharedPopulationRead::Read read = file->Get(stop);
            PopulationSeries series;
            // Without a reading the series goes back empty, with neither curves nor a problem.
            if (read == nullptr)
                return series;
            // This shared pointer points at the data but shares ownership of the whole reading, so
            // curves that hold it keep the reading alive without copying the populations. The
            // series functions are called with at least one zone.
            if (!read->data.zones.empty())
                series = seriesOf(File(read, &read->data), results->steps[s].Caption());
            // Set after the series is built, because the assignment above replaces the whole
            // series, its problem included. A file damaged partway thus gives both the curves of
            // the zones read and the message.
            series.problem = read->problem;
            return series;
        };
        return new PopulationView(parent, axes, ReadingMessage(file->Path()), seriesRead, picks);
    };
    return view;
}

// The rates of every zone against its index; nullopt when `stop` is set
// before they are read.
std::optional<ReadingView::Made> RatesView(const StepResults& step, bool perMass, const std::atomic<bool>& stop)
{
    const std::optional<FileRead<HeatingCoolingRates>> read = ReadHeatingCoolingRates(step.WrittenFile(kRates), stop);
    // The flag is looked at again because it may have been set after the read finished; no curves
    // are then built.
    if (!read || stop)
        return std::nullopt;
    ReadingView::Made made{read->problem, {}};
    // With no zone read, the result carries the problem and no view.
    if (read->data.zones.empty())
        return made;
    auto curves = std::make_shared<std::vector<Curve>>(
        std::vector<Curve>{{QStringLiteral("Radiative heating"), {}, {}}, {QStringLiteral("Radiative cooling"), {}, {}}});
    // These references stay valid because the vector already holds both curves and does not grow
    // afterwards. The heating comes first, in the order of the list above.
    Curve& heating = (*curves)[0];
    Curve& cooling = (*curves)[1];
    for (const ZoneRates& zone : read->data.zones) {
        heating.x.push_back(zone.zone);
        cooling.x.push_back(zone.zone);
        heating.y.push_back(perMass ? zone.heatingPerMass : zone.heatingPerVolume);
        cooling.y.push_back(perMass ? zone.coolingPerMass : zone.coolingPerVolume);
    }
    const GraphTitles titles{QStringLiteral("Radiative heating and cooling rates (%1 to %2 eV), ")
                                     .arg(read->data.minPhotonEnergy, 0, 'g', 6)
                                     .arg(read->data.maxPhotonEnergy, 0, 'g', 6) +
                                 step.Caption(),
                             QStringLiteral("Zone index"),
                             perMass ? QStringLiteral("Rate (J/g/s)") : QStringLiteral("Rate (eV/cm<sup>3</sup>/s)")};
    // Captures titles and curves but nothing of `step` or `read`, so the view can be made after
    // both are gone.
    made.view = [titles, curves](QWidget* parent) { return MakeLineGraph(parent, titles, *curves, true); };
    return made;
}

ResultView RatesEntry(const Results& results, std::size_t s, bool perMass)
{
    ResultView view{perMass ? QStringLiteral("Per mass") : QStringLiteral("Per volume")};
    // Holding the results by shared pointer keeps step `s` in place until the view's reading is
    // done with it.
    view.make = [results, s, perMass](QWidget* parent, QString*) -> QWidget* {
        return new ReadingView(parent, ReadingMessage(results->steps[s].WrittenFile(kRates)),
                               [results, s, perMass](const std::atomic<bool>& stop) {
                                   return RatesView(results->steps[s], perMass, stop);
                               });
    };
    return view;
}

// The ion-stage fractions of the steps that wrote populations and give
// their time, in step order.
struct StageFractionsInTime {
    // Runs parallel to `fractions`: times[s] belongs to fractions[s]. Here `s` counts the steps
    // kept, not the run's steps, as those without a file, a time or a zone are left out.
    std::vector<double> times;             // s
    std::vector<StageFractions> fractions;  // per step
    std::vector<int> zones;                // every hydro zone of a step, ascending
    std::vector<int> elements;             // ascending

    // Per ion stage of the element that reaches kShownStageFraction in the
    // zone, its fraction at every step that holds the zone.
    std::vector<Curve> Curves(int hydroZone, int atomicNumber) const;
};

std::vector<Curve> StageFractionsInTime::Curves(int hydroZone, int atomicNumber) const
{
    // Keyed by ion stage, so the curves come out in ascending stage whatever order the steps list
    // them in.
    std::map<int, Curve> byStage;
    std::map<int, double> largest;
    for (std::size_t s = 0; s < times.size(); ++s) {
        const StageFractions& step = fractions[s];
        const auto row = std::find(step.hydroZones.begin(), step.hydroZones.end(), hydroZone);
        // A step without the zone adds no point. Each curve carries its own times, so the points
        // of the other steps stay at their right places.
        if (row == step.hydroZones.end())
            continue;
        const std::size_t z = static_cast<std::size_t>(row - step.hydroZones.begin());
        const auto [first, last] = step.StagesOf(atomicNumber);
        // The range excludes `last`; when both ends are equal, the step adds nothing.
        for (std::size_t k = first; k < last; ++k) {
            Curve& curve = byStage[step.stages[k].ionStage];
            curve.name = ZoneName(hydroZone) + QStringLiteral(": ") + StageName(step.stages[k]);
            curve.x.push_back(times[s]);
            curve.y.push_back(step.At(z, k));
            // A stage's first use of the map gives 0.0, so fractions of 0.1, 0.6 and 0.3 leave 0.6
            // as its largest.
            largest[step.stages[k].ionStage] = std::max(largest[step.stages[k].ionStage], curve.y.back());
        }
    }
    std::vector<Curve> shown;
    for (auto& [stage, curve] : byStage)
        if (largest[stage] >= kShownStageFraction)
            shown.push_back(std::move(curve));
    return shown;
}

// Reads the population file of every step that gives its time; the first
// damaged file's message in the series.
PopulationSeries StageFractionsAgainstTimeOf(const RunResults& results, const std::atomic<bool>& stop)
{
    auto inTime = std::make_shared<StageFractionsInTime>();
    PopulationSeries series;
    // Sets merge the steps' lists into ascending ones without duplicates: zones 1, 2 in one step
    // and 2, 3 in another give 1, 2, 3.
    std::set<int> zones;
    std::set<int> elements;
    for (const StepResults& step : results.steps) {
        // A stopped reading returns the series without zones, choices or curves; what was gathered
        // so far is dropped.
        if (stop)
            return series;
        const QString path = step.WrittenFile(kPopulations);
        // The time is asked for only when the step wrote a population file; a step lacking either
        // is passed over without a message.
        const std::optional<double> time = path.isEmpty() ? std::nullopt : step.Time();
        if (!time)
            continue;
        const std::optional<FileRead<PopulationFile>> stepRead = ReadPopulationFile(path, stop);
        if (!stepRead)
            return series;
        const FileRead<PopulationFile>& read = *stepRead;
        // Later files' messages do not replace the first one, and a damaged file does not end the
        // loop: the zones it gave still count.
        if (series.problem.isEmpty())
            series.problem = read.problem;
        if (read.data.zones.empty())
            continue;
        StageFractions fractions = StageFractionsOf(read.data);
        zones.insert(fractions.hydroZones.begin(), fractions.hydroZones.end());
        for (int element : fractions.Elements())
            elements.insert(element);
        // Time and fractions are added together, after the last `continue`, which keeps the two
        // lists the same length.
        inTime->times.push_back(*time);
        inTime->fractions.push_back(std::move(fractions));
    }
    if (inTime->times.empty()) {
        // A damaged file's message takes precedence over this general one.
        if (series.problem.isEmpty())
            series.problem = QStringLiteral("The population files give no simulation time.");
        return series;
    }
    inTime->zones.assign(zones.begin(), zones.end());
    inTime->elements.assign(elements.begin(), elements.end());
    series.zones = inTime->zones;
    series.choiceLabel = QStringLiteral("Element");
    for (int element : inTime->elements)
        series.choices.append(ElementName(element));
    // The name is copied because `results` is a reference that the stored function must not rely
    // on.
    const QString run = results.run.runName;
    // Zones and elements are merged over the steps, so a picked pair may occur together in none of
    // them; the list of curves is then empty.
    series.curves = [inTime, run](std::size_t zone, std::size_t element) {
        const int hydroZone = inTime->zones[zone];
        const int atomicNumber = inTime->elements[element];
        return PickedCurves{QStringLiteral("Ion-stage fractions of %1 in zone %2, run ")
                                    .arg(ElementName(atomicNumber))
                                    .arg(hydroZone) +
                                run,
                            inTime->Curves(hydroZone, atomicNumber)};
    };
    return series;
}

}  // namespace

void AddStepKineticsEntries(const Results& results, std::size_t s, std::vector<ResultView>& entries)
{
    const StepResults& step = results->steps[s];
    if (!step.WrittenFile(kPopulations).isEmpty()) {
        const QString group = QStringLiteral("Group (a level or a bundle of levels)");
        const QString stage = QStringLiteral("Ion stage (1 the neutral atom)");
        const auto file = std::make_shared<SharedPopulationRead>(step.WrittenFile(kPopulations));
        // The first title of the axes is left empty, since the graph's title depends on the pick
        // and comes with each PickedCurves.
        const struct {
            QString label;
            GraphTitles axes;
            StepSeries seriesOf;
        } views[] = {
            {QStringLiteral("Level populations"), {{}, group, kGroupPopulation}, LevelPopulations},
            {QStringLiteral("Level populations against zone"), {{}, kHydroZone, kGroupPopulation},
             LevelPopulationsAgainstZone},
            {QStringLiteral("Ion-stage fractions"), {{}, stage, kStageFraction}, StageFractionsOfZone},
            {QStringLiteral("Ion-stage fractions against zone"), {{}, kHydroZone, kStageFraction},
             StageFractionsAgainstZone},
        };
        ResultView populations{QStringLiteral("Populations (.pop)")};
        for (const auto& view : views)
            populations.children.push_back(PopulationEntry(results, s, file, view.label, view.axes, view.seriesOf));
        entries.push_back(std::move(populations));
    }
    if (!step.WrittenFile(kRates).isEmpty()) {
        ResultView rates{QStringLiteral("Heating and cooling rates (.hcr)")};
        rates.children.push_back(RatesEntry(results, s, false));
        rates.children.push_back(RatesEntry(results, s, true));
        entries.push_back(std::move(rates));
    }
}

ResultView StageFractionsAgainstTime(const Results& results)
{
    ResultView view{QStringLiteral("Ion-stage fractions against time")};
    std::size_t steps = 0;
    for (const StepResults& step : results->steps)
        steps += step.WrittenFile(kPopulations).isEmpty() ? 0 : 1;
    // Counts files written, without opening them. Whether their steps give a time is found out
    // when the view reads them, so fewer points than files may be drawn.
    if (steps < 2)
        return view;
    view.make = [results, steps, picks = std::make_shared<PopulationPicks>()](QWidget* parent, QString*) -> QWidget* {
        const GraphTitles axes{{}, QStringLiteral("Simulation time (s)"), kStageFraction};
        const QString reading = QStringLiteral("Reading the population files of %1 steps ...").arg(steps);
        return new PopulationView(
            parent, axes, reading,
            [results](const std::atomic<bool>& stop) { return StageFractionsAgainstTimeOf(*results, stop); }, picks);
    };
    return view;
}
