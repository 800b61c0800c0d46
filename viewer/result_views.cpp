#include "viewer/result_views.h"

#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "viewer/image_graph_shape.h"
#include "viewer/kinetics_views.h"
#include "viewer/reading_view.h"
#include "viewer/regular_file.h"
#include "viewer/result_graphs.h"
#include "viewer/seen_curves.h"
#include "viewer/view_memory.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

using Results = std::shared_ptr<const RunResults>;

// A run of many time steps starts with the spectra of its first steps
// shown; the others are a click away.
constexpr int kInitiallyShownSpectra = 10;

const QString kPhotonEnergy = QStringLiteral("Photon energy (eV)");
const QString kSpectralFlux = QStringLiteral("Spectral flux (erg/cm<sup>2</sup>/s/eV)");

QString WithUnit(const QString& name, const QString& unit)
{
    return unit.isEmpty() ? name : name + QStringLiteral(" (") + RichUnit(unit) + QLatin1Char(')');
}

// The head of a file, without the line it ends inside when a line ends in
// it: the view shows whole lines and whole characters.
void EndAtLastLineEnd(QByteArray& head)
{
    const qsizetype lastLineEnd = head.lastIndexOf('\n');
    if (lastLineEnd >= 0)
        head.truncate(lastLineEnd + 1);
}

// The step's spectrum as a curve; nullopt, with the message, when the step
// wrote none or its file holds none, and without one once `stop` is set
// while the file is read.
std::optional<Curve> SpectrumCurve(const StepResults& step, QString* problem,
                                   const std::atomic<bool>& stop = NeverStopped())
{
    const std::optional<FileRead<Spectrum>>* read = step.IntegratedSpectrum(stop);
    if (read == nullptr || !*read)
        return std::nullopt;
    *problem = (*read)->problem;
    if ((*read)->data.energies.empty())
        return std::nullopt;
    return Curve{step.Caption(), (*read)->data.energies, (*read)->data.values};
}

// The message of a step's file; none when the step did not write it.
template <class Data>
QString ProblemOf(const std::optional<FileRead<Data>>& read)
{
    return read ? read->problem : QString();
}

QString SpectrumProblem(const StepResults& step)
{
    return ProblemOf(step.IntegratedSpectrum());
}

// The graph holds the spectra of the steps switched on below it, each
// read when it is first switched on.
ResultView SpectraOfAllSteps(const Results& results)
{
    ResultView view{QStringLiteral("Space-integrated spectra")};
    for (std::size_t s = 0; s < results->steps.size(); ++s) {
        if (results->steps[s].WrittenFile(QStringLiteral(".sis")).isEmpty())
            continue;
        ResultView entry{results->steps[s].CaptionSoFar()};
        entry.makeCurve = [results, s](QString* problem) { return SpectrumCurve(results->steps[s], problem); };
        entry.curveSource = results->steps[s].WrittenFile(QStringLiteral(".sis"));
        entry.curveShown = view.children.size() < kInitiallyShownSpectra;
        entry.step = static_cast<int>(s);
        entry.captioned = true;
        entry.problemOf = SpectrumProblem;
        view.children.push_back(entry);
    }
    if (view.children.empty())
        return view;
    view.make = [results](QWidget* parent, QString*) -> QWidget* {
        const GraphTitles titles{QStringLiteral("Space-integrated spectra of run ") + results->run.runName,
                                 kPhotonEnergy, kSpectralFlux};
        return MakeLineGraph(parent, titles, {}, true);
    };
    return view;
}

// Per filter channel, its signal at every step that gives the time.
std::vector<Curve> SignalCurves(const RunResults& results)
{
    std::vector<Curve> curves;
    const auto add = [&curves](const FilterSignal& signal, double time) {
        auto curve = std::find_if(curves.begin(), curves.end(),
                                  [&signal](const Curve& c) { return c.name == signal.name; });
        if (curve == curves.end())
            curve = curves.insert(curves.end(), Curve{signal.name, {}, {}});
        curve->x.push_back(time);
        curve->y.push_back(signal.value);
    };
    for (const StepResults& step : results.steps) {
        const std::optional<double> time = step.Time();
        if (!time)
            continue;
        for (const FilterSignal& signal : step.Summary()->data.xrd)
            add(signal, *time);
        if (step.FramingCameras())
            for (const FilterSignal& signal : step.FramingCameras()->data)
                add(signal, *time);
    }
    return curves;
}

// The graph of the signals, made on the view's thread; a message in its
// place when the summaries give none.
std::function<QWidget*(QWidget* parent)> SignalsView(const RunResults& results)
{
    auto curves = std::make_shared<const std::vector<Curve>>(SignalCurves(results));
    if (curves->empty())
        return [](QWidget* parent) {
            return MakeMessageView(parent, QStringLiteral("The run's summaries give no detector signals."));
        };
    const GraphTitles titles{QStringLiteral("Filtered detector signals of run ") + results.run.runName,
                             QStringLiteral("Simulation time (s)"), QStringLiteral("Signal (erg/cm<sup>2</sup>/s)")};
    return [titles, curves](QWidget* parent) -> QWidget* { return MakeLineGraph(parent, titles, *curves, false); };
}

// Offered when a step wrote a summary; the summaries are read when the
// view is first shown.
ResultView SignalsAgainstTime(const Results& results)
{
    ResultView view{QStringLiteral("Detector signals against time")};
    const bool summarised = std::any_of(results->steps.begin(), results->steps.end(), [](const StepResults& step) {
        return !step.WrittenFile(QStringLiteral(".sim")).isEmpty();
    });
    if (!summarised)
        return view;
    // The summaries are read on the view's thread.
    view.make = [results](QWidget* parent, QString*) -> QWidget* {
        const QString reading = QStringLiteral("Reading the summaries of run %1 ...").arg(results->run.runName);
        return new ReadingView(parent, reading, [results](const std::atomic<bool>&) {
            return std::optional(ReadingView::Made{QString(), SignalsView(*results)});
        });
    };
    return view;
}

ResultView TextEntry(const QString& label, const QString& path)
{
    ResultView view{label};
    view.make = [path](QWidget* parent, QString*) { return MakeTextView(parent, path); };
    return view;
}

// The step's spectrum as a graph, made on the view's thread with its
// plot's columns and the points its plot draws first; the file's message
// in its place when it holds no spectrum; nullopt once `stop` is set.
std::optional<ReadingView::Made> StepSpectrumView(const StepResults& step, const std::atomic<bool>& stop)
{
    ReadingView::Made made;
    std::optional<Curve> read = SpectrumCurve(step, &made.problem, stop);
    if (stop)
        return std::nullopt;
    if (!read)
        return made;
    auto curve = std::make_shared<const Curve>(std::move(*read));
    const GraphTitles titles{QStringLiteral("Space-integrated spectrum, ") + step.Caption(), kPhotonEnergy,
                             kSpectralFlux};
    made.view = [titles, curve, columns = CurveColumnsOf(*curve), first = FirstDrawnPoints(*curve),
                 source = step.WrittenFile(QStringLiteral(".sis"))](QWidget* parent) {
        VGLGraphWidget* graph = MakeLineGraph(parent, titles, {}, true);
        if (auto* plot = qobject_cast<VPlotData*>(AddCurve(graph, *curve, columns, true, source)))
            KeepCurveAtSeenResolution(graph, plot, curve, first);
        return graph;
    };
    return made;
}

ResultView StepSpectrum(const Results& results, std::size_t s)
{
    ResultView view{QStringLiteral("Spectrum")};
    view.step = static_cast<int>(s);
    view.problemOf = SpectrumProblem;
    view.make = [results, s](QWidget* parent, QString*) -> QWidget* {
        const StepResults& step = results->steps[s];
        return new ReadingView(parent, ReadingMessage(step.WrittenFile(QStringLiteral(".sis"))),
                               [&step](const std::atomic<bool>& stop) { return StepSpectrumView(step, stop); });
    };
    return view;
}

using ViewMaker = std::function<QWidget*(QWidget* parent)>;

// An image graph keeps its image's shape.
QWidget* ShapedImage(VGLGraphWidget* graph)
{
    KeepImageShape(graph);
    return graph;
}

// The view of the image's quantity, its cells made now; a message in its
// place when the pixels make no cells; null once `stop` is set.
ViewMaker ImageViewMaker(const ImagePlaneFile& image, std::size_t q, const QString& stepCaption,
                         const std::atomic<bool>& stop)
{
    const ImageQuantity& quantity = image.quantities[q];
    const GraphTitles titles{quantity.name + QStringLiteral(", ") + stepCaption,
                             QStringLiteral("Horizontal position (cm)"), QStringLiteral("Vertical position (cm)")};
    const QString valueName = WithUnit(quantity.name, quantity.unit);
    QString problem;
    if (image.grid.disk) {
        if (std::optional<MeshCells> cells = DiskImageCells(image, q, &problem))
            return [titles, valueName, cells = std::make_shared<const MeshCells>(std::move(*cells))](QWidget* parent) {
                return ShapedImage(MakeMeshContourGraph(parent, titles, *cells, valueName));
            };
    } else if (std::optional<CellGrid> cells = RectangleImageCells(image, q, &problem, stop)) {
        const CellRegionAhead region = MakeCellRegionAhead(*cells, stop);
        if (stop)
            return nullptr;
        return [titles, valueName, cells = std::make_shared<const CellGrid>(std::move(*cells)), region](QWidget* parent) {
            return ShapedImage(MakeCellContourGraph(parent, titles, *cells, valueName, false, region));
        };
    }
    if (stop)
        return nullptr;
    return [problem](QWidget* parent) { return MakeMessageView(parent, problem); };
}

// The view of quantity q, named `name`, of the image-plane file; nullopt
// when `stop` is set before it is made.
std::optional<ReadingView::Made> ImageQuantityView(const QString& path, ImagePlaneKind kind, std::size_t q,
                                                   const QString& name, const StepResults& step,
                                                   const std::atomic<bool>& stop)
{
    const std::optional<FileRead<ImagePlaneFile>> read = ReadImageQuantity(path, kind, q, stop);
    if (!read || stop)
        return std::nullopt;
    ReadingView::Made made{read->problem, {}};
    const ImagePlaneFile& image = read->data;
    if (image.PixelCount() == 0)
        return made;
    // The file read now need not be the one whose header was listed.
    if (q >= image.quantities.size() || image.quantities[q].name != name) {
        made.problem = FileProblem(path, QStringLiteral("the file no longer holds \"%1\": it was replaced after "
                                                        "the run was opened.")
                                             .arg(name));
        return made;
    }
    made.view = ImageViewMaker(image, q, step.Caption(), stop);
    if (!made.view)
        return std::nullopt;
    return made;
}

bool HasQuantitiesOrProblem(const std::optional<FileRead<ImagePlaneFile>>& header)
{
    return header && (!header->data.quantities.empty() || !header->problem.isEmpty());
}

// The entry of an image-plane file, from its header: one child per
// quantity, whose view reads the pixels' positions and the quantity's
// values.
ResultView ImageEntry(const Results& results, std::size_t s, const QString& label,
                      const FileRead<ImagePlaneFile>& header, const QString& path, ImagePlaneKind kind)
{
    ResultView view{label, header.problem};
    if (!header.problem.isEmpty())
        return view;
    for (std::size_t q = 0; q < header.data.quantities.size(); ++q) {
        const QString name = header.data.quantities[q].name;
        ResultView entry{name};
        entry.make = [results, s, path, kind, q, name](QWidget* parent, QString*) -> QWidget* {
            return new ReadingView(parent, ReadingMessage(path), [results, s, path, kind, q, name](const auto& stop) {
                return ImageQuantityView(path, kind, q, name, results->steps[s], stop);
            });
        };
        view.children.push_back(entry);
    }
    return view;
}

// A spectrum resolved in one direction of the image, or by pixel.
struct SpectrumMap {
    QString label;
    QString extension;
    std::optional<FileRead<ResolvedSpectrum>> (*read)(const QString&, const std::atomic<bool>&);
    QString positionTitle;
    QString valueName;
};

const SpectrumMap kSpectrumMaps[] = {
    {QStringLiteral("Space-resolved spectrum, horizontal strips"), QStringLiteral(".srh"), ReadResolvedSpectrum,
     QStringLiteral("Horizontal position (cm)"), kSpectralFlux},
    {QStringLiteral("Space-resolved spectrum, vertical strips"), QStringLiteral(".srv"), ReadResolvedSpectrum,
     QStringLiteral("Vertical position (cm)"), kSpectralFlux},
    {QStringLiteral("Spectra of every pixel"), QStringLiteral(".sra"), ReadPixelSpectra,
     QStringLiteral("Pixel (line of sight)"), QStringLiteral("Intensity (erg/cm<sup>2</sup>/s/sr/eV)")},
};

// Photon energy against position as a contour; nullopt when `stop` is set
// before it is made.
std::optional<ReadingView::Made> SpectrumMapView(const SpectrumMap& map, const QString& path, const StepResults& step,
                                                 const std::atomic<bool>& stop)
{
    std::optional<CellGrid> cells;
    ReadingView::Made made;
    {
        const std::optional<FileRead<ResolvedSpectrum>> read = map.read(path, stop);
        if (!read || stop)
            return std::nullopt;
        made.problem = read->problem;
        if (read->data.energies.empty())
            return made;
        cells = ResolvedSpectrumCells(read->data, &made.problem, stop);
    }
    if (stop)
        return std::nullopt;
    if (!cells)
        return made;
    const GraphTitles titles{map.label + QStringLiteral(", ") + step.Caption(), kPhotonEnergy, map.positionTitle};
    const CellRegionAhead region = MakeCellRegionAhead(*cells, stop);
    if (stop)
        return std::nullopt;
    made.view = [titles, &map, cells = std::make_shared<const CellGrid>(std::move(*cells)), region](QWidget* parent) {
        return MakeCellContourGraph(parent, titles, *cells, map.valueName, true, region);
    };
    return made;
}

// Read when first shown.
ResultView SpectrumMapEntry(const Results& results, std::size_t s, const SpectrumMap& map, const QString& path)
{
    ResultView view{map.label};
    view.make = [results, s, &map, path](QWidget* parent, QString*) -> QWidget* {
        return new ReadingView(parent, ReadingMessage(path), [results, s, &map, path](const auto& stop) {
            return SpectrumMapView(map, path, results->steps[s], stop);
        });
    };
    return view;
}

// A text view of the step's file, whose message comes with the step's
// summaries.
ResultView StepTextEntry(const StepResults& step, std::size_t s, const QString& label, const QString& extension,
                         std::function<QString(const StepResults&)> problemOf)
{
    ResultView view = TextEntry(label, step.WrittenFile(extension));
    view.step = static_cast<int>(s);
    view.problemOf = std::move(problemOf);
    return view;
}

ResultView StepEntry(const Results& results, std::size_t s)
{
    const StepResults& step = results->steps[s];
    ResultView view{step.CaptionSoFar()};
    view.step = static_cast<int>(s);
    view.captioned = true;
    if (!step.WrittenFile(QStringLiteral(".sis")).isEmpty())
        view.children.push_back(StepSpectrum(results, s));
    if (step.detectorImage)
        view.children.push_back(ImageEntry(results, s, QStringLiteral("Detector image"), *step.detectorImage,
                                           step.WrittenFile(QStringLiteral(".dti")), ImagePlaneKind::DetectorImage));
    // A run without plot photon energies or iso-surfaces has none to show.
    if (HasQuantitiesOrProblem(step.isoSurfaces))
        view.children.push_back(ImageEntry(results, s, QStringLiteral("Iso-surfaces"), *step.isoSurfaces,
                                           step.WrittenFile(QStringLiteral(".ods")), ImagePlaneKind::IsoSurfaces));
    for (const SpectrumMap& map : kSpectrumMaps)
        if (const QString path = step.WrittenFile(map.extension); !path.isEmpty())
            view.children.push_back(SpectrumMapEntry(results, s, map, path));
    AddStepKineticsEntries(results, s, view.children);
    if (!step.WrittenFile(QStringLiteral(".sim")).isEmpty())
        view.children.push_back(
            StepTextEntry(step, s, QStringLiteral("Summary (.sim)"), QStringLiteral(".sim"),
                          [](const StepResults& read) { return ProblemOf(read.Summary()); }));
    if (!step.WrittenFile(QStringLiteral(".log")).isEmpty())
        view.children.push_back(
            StepTextEntry(step, s, QStringLiteral("Main output (.log)"), QStringLiteral(".log"),
                          [](const StepResults& read) { return ProblemOf(read.FramingCameras()); }));
    if (view.children.empty())
        view.problem = step.step.label + QStringLiteral(": the time step wrote no result files.");
    return view;
}

// The text a text view shows of the file, made on the view's thread: a
// text of megabytes takes long to decode into a QString; the window's
// thread only hands it to the view.
ReadingView::Made TextViewRead(const QString& path)
{
    RegularFile file(path);
    QByteArray head = file.Read(kTextViewBytes);
    if (!file.Problem().isEmpty())
        return {file.Problem(), {}};
    // A file longer than a view shows is no fault of the file: the view
    // notes what it leaves out.
    QString leftOutNote;
    if (file.Size() > kTextViewBytes) {
        EndAtLastLineEnd(head);
        const qint64 leftOut = file.Size() - head.size();
        leftOutNote = QStringLiteral("\n[The other %1 of the file are left out.]").arg(SizeText(leftOut));
    }
    auto shown = std::make_shared<QString>(WithLongLinesFolded(QString::fromLocal8Bit(head)));
    shown->append(leftOutNote);
    return {QString(), [shown](QWidget* parent) {
                auto* text = new QPlainTextEdit(parent);
                text->setObjectName(QStringLiteral("text view"));
                text->setReadOnly(true);
                text->setLineWrapMode(QPlainTextEdit::NoWrap);
                text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                text->setPlainText(*shown);
                // The text, and its document's copy of it.
                AddHeldBytes(text, 2 * sizeof(QChar) * static_cast<std::size_t>(shown->size()));
                return text;
            }};
}

}  // namespace

std::vector<ResultView> ResultViewsOf(std::shared_ptr<const RunResults> results)
{
    std::vector<ResultView> views;
    ResultView spectra = SpectraOfAllSteps(results);
    if (spectra.make)
        views.push_back(spectra);
    ResultView signalCurves = SignalsAgainstTime(results);
    if (signalCurves.make)
        views.push_back(signalCurves);
    ResultView fractions = StageFractionsAgainstTime(results);
    if (fractions.make)
        views.push_back(fractions);
    if (!results->etdPath.isEmpty())
        views.push_back(TextEntry(QStringLiteral("Levels and transitions (.etd)"), results->etdPath));
    for (std::size_t s = 0; s < results->steps.size(); ++s)
        views.push_back(StepEntry(results, s));
    return views;
}

QWidget* MakeTextView(QWidget* parent, const QString& path)
{
    return new ReadingView(parent, ReadingMessage(path), [path](const std::atomic<bool>&) {
        return std::optional(TextViewRead(path));
    });
}

QWidget* MakeMessageView(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("view message"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(20);
    return label;
}
