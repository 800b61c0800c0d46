#include "viewer/result_views.h"

#include "plot/graph_widget.h"
#include "viewer/image_graph_shape.h"
#include "viewer/result_graphs.h"

#include <QFile>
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

QWidget* MessageView(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("view message"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(20);
    return label;
}

Curve SpectrumCurve(const StepResults& step)
{
    const Spectrum& spectrum = step.spectrum->data;
    return {step.Caption(), spectrum.energies, spectrum.values};
}

bool HasSpectrum(const StepResults& step)
{
    return step.spectrum && !step.spectrum->data.energies.empty();
}

ResultView SpectraOfAllSteps(const Results& results)
{
    ResultView view{QStringLiteral("Space-integrated spectra")};
    std::vector<std::size_t> steps;
    for (std::size_t s = 0; s < results->steps.size(); ++s)
        if (HasSpectrum(results->steps[s]))
            steps.push_back(s);
    if (steps.empty())
        return view;
    view.make = [results, steps](QWidget* parent, QString*) -> QWidget* {
        std::vector<Curve> curves;
        for (std::size_t s : steps)
            curves.push_back(SpectrumCurve(results->steps[s]));
        const GraphTitles titles{QStringLiteral("Space-integrated spectra of run ") + results->run.runName,
                                 kPhotonEnergy, kSpectralFlux};
        return MakeLineGraph(parent, titles, curves, true);
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        ResultView entry{results->steps[steps[k]].Caption()};
        entry.curve = static_cast<int>(k);
        entry.curveShown = k < kInitiallyShownSpectra;
        view.children.push_back(entry);
    }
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
        for (const FilterSignal& signal : step.summary->data.xrd)
            add(signal, *time);
        if (step.framingCameras)
            for (const FilterSignal& signal : step.framingCameras->data)
                add(signal, *time);
    }
    return curves;
}

ResultView SignalsAgainstTime(const Results& results)
{
    ResultView view{QStringLiteral("Detector signals against time")};
    if (SignalCurves(*results).empty())
        return view;
    view.make = [results](QWidget* parent, QString*) -> QWidget* {
        const GraphTitles titles{QStringLiteral("Filtered detector signals of run ") + results->run.runName,
                                 QStringLiteral("Simulation time (s)"),
                                 QStringLiteral("Signal (erg/cm<sup>2</sup>/s)")};
        return MakeLineGraph(parent, titles, SignalCurves(*results), false);
    };
    return view;
}

ResultView TextEntry(const QString& label, const QString& path)
{
    ResultView view{label};
    view.make = [path](QWidget* parent, QString*) { return MakeTextView(parent, path); };
    return view;
}

ResultView StepSpectrum(const Results& results, std::size_t s)
{
    const StepResults& step = results->steps[s];
    ResultView view{QStringLiteral("Spectrum"), step.spectrum->problem};
    if (HasSpectrum(step))
        view.make = [results, s](QWidget* parent, QString*) -> QWidget* {
            const StepResults& step = results->steps[s];
            const GraphTitles titles{QStringLiteral("Space-integrated spectrum, ") + step.Caption(), kPhotonEnergy,
                                     kSpectralFlux};
            return MakeLineGraph(parent, titles, {SpectrumCurve(step)}, true);
        };
    return view;
}

QWidget* MakeImageView(QWidget* parent, const ImagePlaneFile& image, std::size_t q, const QString& stepCaption)
{
    const ImageQuantity& quantity = image.quantities[q];
    const GraphTitles titles{quantity.name + QStringLiteral(", ") + stepCaption,
                             QStringLiteral("Horizontal position (cm)"), QStringLiteral("Vertical position (cm)")};
    const QString valueName = WithUnit(quantity.name, quantity.unit);
    QString problem;
    VGLGraphWidget* graph = nullptr;
    if (image.grid.disk) {
        if (const std::optional<MeshCells> cells = DiskImageCells(image, q, &problem))
            graph = MakeMeshContourGraph(parent, titles, *cells, valueName);
    } else if (const std::optional<CellGrid> cells = RectangleImageCells(image, q, &problem)) {
        graph = MakeCellContourGraph(parent, titles, *cells, valueName, false);
    }
    if (graph == nullptr)
        return MessageView(parent, problem);
    KeepImageShape(graph);
    return graph;
}

bool HasQuantitiesOrProblem(const std::optional<FileRead<ImagePlaneFile>>& header)
{
    return header && (!header->data.quantities.empty() || !header->problem.isEmpty());
}

// The entry of an image-plane file, from its header: one child per
// quantity, whose views share one reading of the whole file.
ResultView ImageEntry(const Results& results, std::size_t s, const QString& label,
                      const FileRead<ImagePlaneFile>& header, const QString& path,
                      FileRead<ImagePlaneFile> (*read)(const QString&, ResultPart))
{
    ResultView view{label, header.problem};
    if (!header.problem.isEmpty())
        return view;
    auto file = std::make_shared<std::optional<FileRead<ImagePlaneFile>>>();
    for (std::size_t q = 0; q < header.data.quantities.size(); ++q) {
        ResultView entry{header.data.quantities[q].name};
        entry.make = [results, s, path, read, file, q](QWidget* parent, QString* problem) -> QWidget* {
            if (!*file)
                *file = read(path, ResultPart::WholeFile);
            *problem = (*file)->problem;
            const ImagePlaneFile& image = (*file)->data;
            if (image.pixels.empty())
                return MessageView(parent, *problem);
            return MakeImageView(parent, image, q, results->steps[s].Caption());
        };
        view.children.push_back(entry);
    }
    return view;
}

// A spectrum resolved in one direction of the image, or by pixel.
struct SpectrumMap {
    QString label;
    QString extension;
    FileRead<ResolvedSpectrum> (*read)(const QString&);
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

// Photon energy against position as a contour, read when first shown.
ResultView SpectrumMapEntry(const Results& results, std::size_t s, const SpectrumMap& map, const QString& path)
{
    ResultView view{map.label};
    view.make = [results, s, &map, path](QWidget* parent, QString* problem) -> QWidget* {
        const FileRead<ResolvedSpectrum> read = map.read(path);
        *problem = read.problem;
        if (read.data.energies.empty())
            return MessageView(parent, read.problem);
        const std::optional<CellGrid> cells = ResolvedSpectrumCells(read.data, problem);
        if (!cells)
            return MessageView(parent, *problem);
        const GraphTitles titles{map.label + QStringLiteral(", ") + results->steps[s].Caption(), kPhotonEnergy,
                                 map.positionTitle};
        return MakeCellContourGraph(parent, titles, *cells, map.valueName, true);
    };
    return view;
}

ResultView StepEntry(const Results& results, std::size_t s)
{
    const StepResults& step = results->steps[s];
    ResultView view{step.Caption()};
    if (step.spectrum)
        view.children.push_back(StepSpectrum(results, s));
    if (step.detectorImage)
        view.children.push_back(ImageEntry(results, s, QStringLiteral("Detector image"), *step.detectorImage,
                                           step.WrittenFile(QStringLiteral(".dti")), ReadDetectorImageFile));
    // A run without plot photon energies or iso-surfaces has none to show.
    if (HasQuantitiesOrProblem(step.isoSurfaces))
        view.children.push_back(ImageEntry(results, s, QStringLiteral("Iso-surfaces"), *step.isoSurfaces,
                                           step.WrittenFile(QStringLiteral(".ods")), ReadIsoSurfaceFile));
    for (const SpectrumMap& map : kSpectrumMaps)
        if (const QString path = step.WrittenFile(map.extension); !path.isEmpty())
            view.children.push_back(SpectrumMapEntry(results, s, map, path));
    if (step.summary) {
        ResultView summary = TextEntry(QStringLiteral("Summary (.sim)"), step.WrittenFile(QStringLiteral(".sim")));
        summary.problem = step.summary->problem;
        view.children.push_back(summary);
    }
    if (step.framingCameras) {
        ResultView log = TextEntry(QStringLiteral("Main output (.log)"), step.WrittenFile(QStringLiteral(".log")));
        log.problem = step.framingCameras->problem;
        view.children.push_back(log);
    }
    if (view.children.empty())
        view.problem = step.step.label + QStringLiteral(": the time step wrote no result files.");
    return view;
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
    if (!results->etdPath.isEmpty())
        views.push_back(TextEntry(QStringLiteral("Levels and transitions (.etd)"), results->etdPath));
    for (std::size_t s = 0; s < results->steps.size(); ++s)
        views.push_back(StepEntry(results, s));
    return views;
}

QWidget* MakeTextView(QWidget* parent, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MessageView(
            parent,
            FileProblem(path, QStringLiteral("the file cannot be read (") + file.errorString() + QStringLiteral(").")));
    auto* text = new QPlainTextEdit(parent);
    text->setObjectName(QStringLiteral("text view"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(QString::fromLocal8Bit(file.readAll()));
    return text;
}
