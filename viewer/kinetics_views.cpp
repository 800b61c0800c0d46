#include "viewer/kinetics_views.h"

#include "plot/graph_widget.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/population_files.h"
#include "viewer/result_graphs.h"

#include <map>

namespace {

using Results = std::shared_ptr<const RunResults>;

const QString kPopulations = QStringLiteral(".pop");
const QString kRates = QStringLiteral(".hcr");
const QString kZone = QStringLiteral("Zone");
const QString kStageFraction = QStringLiteral("Ion-stage fraction");

// A stage whose fraction never reaches this is left out of the graphs
// against zone and time, which would otherwise hold a curve for every
// stage of every element.
constexpr double kShownStageFraction = 1e-4;

QString StageName(int atomicNumber, int ionStage)
{
    return QStringLiteral("Z=%1, stage %2").arg(atomicNumber).arg(ionStage);
}

QString ZoneName(const ZonePopulations& zone)
{
    return QStringLiteral("Zone %1").arg(zone.hydroZone);
}

// The graph the file's data make, or a message in its place when the file
// holds nothing to show; *problem carries the file's message either way.
template <class Data>
QWidget* GraphOrMessage(QWidget* parent, const FileRead<Data>& read, bool hasData, QString* problem,
                        const std::function<QWidget*()>& graph)
{
    *problem = read.problem;
    return hasData ? graph() : MakeMessageView(parent, read.problem);
}

QWidget* LevelPopulationsGraph(QWidget* parent, const PopulationFile& file, const QString& caption)
{
    std::vector<Curve> curves;
    for (const ZonePopulations& zone : file.zones) {
        Curve curve{ZoneName(zone), {}, zone.populations};
        for (std::size_t g = 1; g <= zone.populations.size(); ++g)
            curve.x.push_back(static_cast<double>(g));
        curves.push_back(std::move(curve));
    }
    const GraphTitles titles{QStringLiteral("Level populations, ") + caption,
                             QStringLiteral("Group (a level or a bundle of levels)"),
                             QStringLiteral("Fraction of the element in the group")};
    return MakeLineGraph(parent, titles, curves, true);
}

// One curve per zone and element: the fraction of each ion stage.
QWidget* StageFractionsGraph(QWidget* parent, const PopulationFile& file, const QString& caption)
{
    const std::vector<int> elements = file.Elements();
    std::vector<Curve> curves;
    for (const ZonePopulations& zone : file.zones)
        for (int element : elements) {
            Curve curve{elements.size() > 1 ? ZoneName(zone) + QStringLiteral(", Z=%1").arg(element) : ZoneName(zone),
                        {}, {}};
            for (int stage : file.IonStages(element)) {
                curve.x.push_back(stage);
                curve.y.push_back(file.StageFraction(zone, element, stage));
            }
            curves.push_back(std::move(curve));
        }
    const GraphTitles titles{QStringLiteral("Ion-stage fractions, ") + caption,
                             QStringLiteral("Ion stage (1 the neutral atom)"), kStageFraction};
    return MakeLineGraph(parent, titles, curves, true);
}

ResultView PopulationEntry(const Results& results, std::size_t s, const QString& label,
                           QWidget* (*graph)(QWidget*, const PopulationFile&, const QString&))
{
    ResultView view{label};
    view.make = [results, s, graph](QWidget* parent, QString* problem) -> QWidget* {
        const StepResults& step = results->steps[s];
        const FileRead<PopulationFile> read = ReadPopulationFile(step.WrittenFile(kPopulations));
        return GraphOrMessage(parent, read, !read.data.zones.empty(), problem,
                              [&] { return graph(parent, read.data, step.Caption()); });
    };
    return view;
}

ResultView RatesEntry(const Results& results, std::size_t s, bool perMass)
{
    ResultView view{perMass ? QStringLiteral("Per mass") : QStringLiteral("Per volume")};
    view.make = [results, s, perMass](QWidget* parent, QString* problem) -> QWidget* {
        const StepResults& step = results->steps[s];
        const FileRead<HeatingCoolingRates> read = ReadHeatingCoolingRates(step.WrittenFile(kRates));
        return GraphOrMessage(parent, read, !read.data.zones.empty(), problem, [&]() -> QWidget* {
            Curve heating{QStringLiteral("Radiative heating"), {}, {}};
            Curve cooling{QStringLiteral("Radiative cooling"), {}, {}};
            for (const ZoneRates& zone : read.data.zones) {
                heating.x.push_back(zone.zone);
                cooling.x.push_back(zone.zone);
                heating.y.push_back(perMass ? zone.heatingPerMass : zone.heatingPerVolume);
                cooling.y.push_back(perMass ? zone.coolingPerMass : zone.coolingPerVolume);
            }
            const GraphTitles titles{
                QStringLiteral("Radiative heating and cooling rates (%1 to %2 eV), ")
                        .arg(read.data.minPhotonEnergy, 0, 'g', 6)
                        .arg(read.data.maxPhotonEnergy, 0, 'g', 6) +
                    step.Caption(),
                QStringLiteral("Zone index"),
                perMass ? QStringLiteral("Rate (J/g/s)") : QStringLiteral("Rate (eV/cm<sup>3</sup>/s)")};
            return MakeLineGraph(parent, titles, {heating, cooling}, true);
        });
    };
    return view;
}

// Per zone and ion stage that matters, its fraction at every step that
// gives the time; the first damaged file's message in *problem.
std::vector<Curve> StageFractionCurves(const RunResults& results, QString* problem)
{
    std::map<std::pair<int, std::pair<int, int>>, Curve> curves;  // by zone, element, stage
    std::map<std::pair<int, std::pair<int, int>>, double> largest;
    for (const StepResults& step : results.steps) {
        const QString path = step.WrittenFile(kPopulations);
        const std::optional<double> time = step.Time();
        if (path.isEmpty() || !time)
            continue;
        const FileRead<PopulationFile> read = ReadPopulationFile(path);
        if (problem->isEmpty())
            *problem = read.problem;
        for (const ZonePopulations& zone : read.data.zones)
            for (int element : read.data.Elements())
                for (int stage : read.data.IonStages(element)) {
                    const auto key = std::make_pair(zone.hydroZone, std::make_pair(element, stage));
                    Curve& curve = curves[key];
                    curve.name = ZoneName(zone) + QStringLiteral(": ") + StageName(element, stage);
                    curve.x.push_back(*time);
                    curve.y.push_back(read.data.StageFraction(zone, element, stage));
                    largest[key] = std::max(largest[key], curve.y.back());
                }
    }
    std::vector<Curve> shown;
    for (auto& [key, curve] : curves)
        if (largest[key] >= kShownStageFraction)
            shown.push_back(std::move(curve));
    return shown;
}

}  // namespace

void AddStepKineticsEntries(const Results& results, std::size_t s, std::vector<ResultView>& entries)
{
    const StepResults& step = results->steps[s];
    if (!step.WrittenFile(kPopulations).isEmpty()) {
        ResultView populations{QStringLiteral("Populations (.pop)")};
        populations.children.push_back(PopulationEntry(results, s, QStringLiteral("Level populations"),
                                                       LevelPopulationsGraph));
        populations.children.push_back(PopulationEntry(results, s, QStringLiteral("Ion-stage fractions"),
                                                       StageFractionsGraph));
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
    if (steps < 2)
        return view;
    view.make = [results](QWidget* parent, QString* problem) -> QWidget* {
        const std::vector<Curve> curves = StageFractionCurves(*results, problem);
        if (curves.empty())
            return MakeMessageView(parent, problem->isEmpty()
                                               ? QStringLiteral("The population files give no simulation time.")
                                               : *problem);
        const GraphTitles titles{QStringLiteral("Ion-stage fractions of run ") + results->run.runName,
                                 QStringLiteral("Simulation time (s)"), kStageFraction};
        return MakeLineGraph(parent, titles, curves, true);
    };
    return view;
}
