// The viewer's readers on the files that the engine writes in a batch run of
// the example slab (two time steps, both space-resolved spectra, one X-ray
// diode and one framing camera of the same flat unit response): what they
// read agrees with what physics and the other files say.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "tests/viewer/peak_memory.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/image_plane_files.h"
#include "viewer/regular_file.h"
#include "viewer/result_text.h"
#include "viewer/run_results.h"
#include "viewer/spectrum_files.h"
#include "viewer/summary_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

namespace didevod::test {
namespace {

namespace fs = std::filesystem;

double Trapezoid(const Spectrum& spectrum)
{
    double sum = 0.0;
    for (std::size_t i = 1; i < spectrum.energies.size(); ++i)
        sum += (spectrum.energies[i] - spectrum.energies[i - 1]) * (spectrum.values[i] + spectrum.values[i - 1]) / 2;
    return sum;
}

class ViewerSlabFiles : public testing::Test {
protected:
    void SetUp() override
    {
        run = RunDirectoryOf(SlabRun());
        ASSERT_FALSE(run.empty());
    }

    QString File(int index, const char* extension) const { return Q(StepFile(run, index, extension)); }

    fs::path run;
};

// With a unit response over the whole spectrum, each filter sees the
// space-integrated spectrum's photon-energy integral.
TEST_F(ViewerSlabFiles, TheFiltersSeeTheIntegralOfTheSpectrum)
{
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        const FileRead<Spectrum> spectrum = ReadIntegratedSpectrum(File(index, ".sis"));
        const FileRead<StepSummary> summary = ReadSimulationSummary(File(index, ".sim"));
        const FileRead<std::vector<FilterSignal>> cameras = ReadFramingCameraSignals(File(index, ".log"));
        EXPECT_EQ(spectrum.problem, "");
        EXPECT_EQ(summary.problem, "");
        EXPECT_EQ(cameras.problem, "");
        ASSERT_GT(spectrum.data.energies.size(), 100u);
        EXPECT_GE(spectrum.data.energies.front(), 100.0 * 0.99999);
        EXPECT_LE(spectrum.data.energies.back(), 800.0 * 1.00001);
        EXPECT_TRUE(std::is_sorted(spectrum.data.energies.begin(), spectrum.data.energies.end()));
        const double integral = Trapezoid(spectrum.data);
        ASSERT_EQ(summary.data.xrd.size(), 1u);
        EXPECT_EQ(summary.data.xrd[0].name, "X-ray diode 1 (flat_response.dat)");
        EXPECT_NEAR(summary.data.xrd[0].value, integral, 2e-3 * integral);
        ASSERT_EQ(cameras.data.size(), 1u);
        EXPECT_EQ(cameras.data[0].name, "Framing camera 1");
        EXPECT_NEAR(cameras.data[0].value, integral, 2e-3 * integral);
    }
}

// The slab fills the 3 x 3 detector alike: the columns (rows) hold a
// quarter, a half and a quarter of the integrated spectrum.
TEST_F(ViewerSlabFiles, TheStripsShareTheIntegratedSpectrum)
{
    const FileRead<Spectrum> spectrum = ReadIntegratedSpectrum(File(1, ".sis"));
    for (const char* extension : {".srh", ".srv"}) {
        SCOPED_TRACE(extension);
        const FileRead<ResolvedSpectrum> resolved = ReadResolvedSpectrum(File(1, extension));
        EXPECT_EQ(resolved.problem, "");
        EXPECT_EQ(resolved.data.energies, spectrum.data.energies);
        ASSERT_EQ(resolved.data.positions.size(), 3u);
        const double step = extension == std::string(".srh") ? -0.002 : 0.002;
        for (std::size_t t = 0; t < 3; ++t)
            EXPECT_NEAR(resolved.data.positions[t], (static_cast<double>(t) - 1) * step, 1e-12);
        const double share[] = {0.25, 0.5, 0.25};
        for (std::size_t e = 0; e < resolved.data.energies.size(); ++e)
            for (std::size_t t = 0; t < 3; ++t)
                ASSERT_NEAR(resolved.data.Value(e, t), share[t] * spectrum.data.values[e],
                            1e-5 * spectrum.data.values[e])
                    << e << " " << t;
    }
}

// Every pixel sees the slab alike, and the image of 1.6e-5 cm^2 at 1 cm
// sees it in a solid angle of 1.6e-5 sr.
TEST_F(ViewerSlabFiles, EveryPixelsSpectrumIsTheSlabsIntensity)
{
    const FileRead<Spectrum> spectrum = ReadIntegratedSpectrum(File(2, ".sis"));
    const FileRead<ResolvedSpectrum> pixels = ReadPixelSpectra(File(2, ".sra"));
    EXPECT_EQ(pixels.problem, "");
    EXPECT_EQ(pixels.data.energies, spectrum.data.energies);
    EXPECT_EQ(pixels.data.positions, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (std::size_t e = 0; e < pixels.data.energies.size(); ++e) {
        const double intensity = spectrum.data.values[e] / 1.6e-5;
        for (std::size_t p = 0; p < 9; ++p)
            ASSERT_NEAR(pixels.data.Value(e, p), intensity, 1e-5 * intensity) << e << " " << p;
    }
}

// Every pixel looks through the 50 micron CH slab of 0.01 g/cm^3, and the
// framing camera's unit response sees the image-point value.
TEST_F(ViewerSlabFiles, TheDetectorImageHoldsEveryPixelsValues)
{
    const FileRead<ImagePlaneFile> image = ReadDetectorImageFile(File(2, ".dti"));
    EXPECT_EQ(image.problem, "");
    EXPECT_FALSE(image.data.grid.disk);
    EXPECT_EQ(image.data.grid.count1, 3);
    EXPECT_EQ(image.data.grid.count2, 3);
    EXPECT_DOUBLE_EQ(image.data.grid.spacing1, 0.002);
    std::vector<QString> names;
    for (const ImageQuantity& quantity : image.data.quantities)
        names.push_back(quantity.name);
    EXPECT_EQ(names,
              (std::vector<QString>{"Image-point value", "Framing camera 1", "X-ray diode 1", "Areal density",
                                    "log10 of the intensity at 300 eV", "Optical depth at 300 eV"}));
    ASSERT_EQ(image.data.PixelCount(), 9u);
    ASSERT_EQ(image.data.values.size(), 6u);
    for (std::size_t p = 0; p < 9; ++p) {
        SCOPED_TRACE(p);
        // Column by column, the vertical index fastest; x decreases.
        EXPECT_NEAR(image.data.x[p], 0.002 - 0.002 * static_cast<double>(p / 3), 1e-12);
        EXPECT_NEAR(image.data.y[p], -0.002 + 0.002 * static_cast<double>(p % 3), 1e-12);
        std::vector<double> v;
        for (const std::vector<double>& values : image.data.values)
            v.push_back(values.at(p));
        EXPECT_GT(v[0], 0.0);
        EXPECT_NEAR(v[1], v[0], 1e-3 * v[0]);
        EXPECT_NEAR(v[2], v[0], 1e-3 * v[0]);
        EXPECT_NEAR(v[3], 5.0e-5, 1e-8);
        EXPECT_GT(v[5], 0.0);
    }
}

TEST_F(ViewerSlabFiles, TheIsoSurfaceLiesOnEveryLineOfSightOrNowhere)
{
    const FileRead<ImagePlaneFile> surfaces = ReadIsoSurfaceFile(File(1, ".ods"));
    EXPECT_EQ(surfaces.problem, "");
    ASSERT_EQ(surfaces.data.quantities.size(), 1u);
    EXPECT_EQ(surfaces.data.quantities[0].name, "Depth of optical depth 1 at 300 eV");
    ASSERT_EQ(surfaces.data.PixelCount(), 9u);
    ASSERT_EQ(surfaces.data.values.at(0).size(), 9u);
    for (double depth : surfaces.data.values[0])
        EXPECT_TRUE(depth == -1.0 || (depth >= 0.0 && depth <= 1.0)) << depth;
}

TEST_F(ViewerSlabFiles, TheRunListsItsStepsWithTheirTimesAndFiles)
{
    const RunResults results = ReadRunResults(RunLocation{Q(run), QStringLiteral("slab")});
    ASSERT_EQ(results.steps.size(), 2u);
    EXPECT_EQ(results.steps[0].CaptionSoFar(), "t0001") << "the summaries are not read when the run opens";
    EXPECT_FALSE(results.steps[0].SummariesAndSpectrumRead());
    EXPECT_EQ(results.steps[0].Caption(), "t0001  (0 s)");
    EXPECT_EQ(results.steps[1].Caption(), "t0002  (1e-09 s)");
    EXPECT_FALSE(results.etdPath.isEmpty());
    for (const StepResults& step : results.steps) {
        SCOPED_TRACE(step.step.label.toStdString());
        step.ReadSummariesAndSpectrum();
        EXPECT_EQ(step.CaptionSoFar(), step.Caption());
        EXPECT_EQ(step.IntegratedSpectrum()->data.energies.size(),
                  ReadIntegratedSpectrum(Q(StepFile(run, step.step.index, ".sis"))).data.energies.size());
        for (const QString& problem : {step.Summary()->problem, step.FramingCameras()->problem,
                                       step.IntegratedSpectrum()->problem, step.detectorImage->problem,
                                       step.isoSurfaces->problem})
            EXPECT_EQ(problem, "");
        EXPECT_EQ(step.detectorImage->data.quantities.size(), 6u);
        EXPECT_EQ(step.detectorImage->data.PixelCount(), 0u) << "pixels are read when the image is shown";
        for (const char* extension : {".srh", ".srv", ".log"})
            EXPECT_EQ(step.WrittenFile(extension), Q(StepFile(run, step.step.index, extension)));
        EXPECT_EQ(step.WrittenFile(".ilo"), Q(StepFile(run, step.step.index, ".ilo")));
        EXPECT_EQ(step.WrittenFile(".pop"), "");
    }
}

// ---- Damaged copies of the engine's files

// The file copied into a directory of its own, cut to `keep` bytes.
QString CutCopy(const TempDir& directory, const fs::path& file, std::size_t keep)
{
    const std::string text = ReadFileText(file);
    const fs::path copy = directory.path() / file.filename();
    WriteFileText(copy, text.substr(0, std::min(keep, text.size())));
    return Q(copy);
}

// The offset just past the first `lines` lines of the text.
std::size_t AfterLines(const std::string& text, int lines)
{
    std::size_t at = 0;
    for (int k = 0; k < lines; ++k)
        at = text.find('\n', at) + 1;
    return at;
}

TEST_F(ViewerSlabFiles, EmptyFilesSayTheStepWroteNothing)
{
    TempDir directory;
    const struct {
        const char* extension;
        std::function<QString(const QString&)> problemOf;
        const char* expected;
    } cases[] = {
        {".sis", [](const QString& p) { return ReadIntegratedSpectrum(p).problem; },
         "slab_0001.sis: the file is empty: the step wrote no spectrum (did it fail or was it stopped?)."},
        {".srh", [](const QString& p) { return ReadResolvedSpectrum(p).problem; },
         "slab_0001.srh: the file is empty: the step wrote no space-resolved spectrum (did it fail or was it "
         "stopped?)."},
        {".dti", [](const QString& p) { return ReadDetectorImageFile(p).problem; },
         "slab_0001.dti: the file is empty: the step wrote no image (did it fail or was it stopped?)."},
        {".sra", [](const QString& p) { return ReadPixelSpectra(p).problem; },
         "slab_0001.sra: the file is empty: the step wrote no pixel spectra (did it fail or was it stopped?)."},
        {".sim", [](const QString& p) { return ReadSimulationSummary(p).problem; },
         "slab_0001.sim: the file is empty."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.problemOf(CutCopy(directory, StepFile(run, 1, c.extension), 0)), c.expected) << c.extension;
}

TEST_F(ViewerSlabFiles, ASpectrumCutShortKeepsItsCompleteLines)
{
    TempDir directory;
    const fs::path file = StepFile(run, 1, ".sis");
    const std::string text = ReadFileText(file);
    const std::size_t spectrum = SplitLines(text).size();
    const FileRead<Spectrum> cut = ReadIntegratedSpectrum(CutCopy(directory, file, AfterLines(text, 10) + 7));
    EXPECT_EQ(cut.data.energies.size(), 10u);
    EXPECT_EQ(cut.problem,
              "slab_0001.sis: the file ends inside a line: it was cut short while it was written (was "
              "the run stopped?). The lines before it are shown.");

    const fs::path strip = StepFile(run, 1, ".srh");
    const FileRead<ResolvedSpectrum> strips =
        ReadResolvedSpectrum(CutCopy(directory, strip, AfterLines(ReadFileText(strip), 5)));
    EXPECT_EQ(strips.data.energies.size(), 1u) << "the second energy has two of its three strips";
    EXPECT_EQ(strips.problem,
              "slab_0001.srh: the last energy has only 2 of its 3 strips. The energies before it "
              "are shown.");

    // Pixel 9's block ends after its fifth energy.
    const fs::path all = StepFile(run, 1, ".sra");
    const std::string blocks = ReadFileText(all);
    const std::size_t ninth = AfterLines(blocks, static_cast<int>(8 * (3 + spectrum)));
    const FileRead<ResolvedSpectrum> pixels =
        ReadPixelSpectra(CutCopy(directory, all, ninth + AfterLines(blocks.substr(ninth), 8)));
    EXPECT_EQ(pixels.data.positions.size(), 8u);
    EXPECT_EQ(pixels.problem,
              "slab_0001.sra: pixel 9 has other photon energies than pixel 1. The pixels before it "
              "are shown.");
}

TEST_F(ViewerSlabFiles, AnImageCutShortOrGarbledIsNotShown)
{
    TempDir directory;
    const fs::path file = StepFile(run, 2, ".dti");
    const std::string text = ReadFileText(file);
    const std::size_t lastRecord = text.rfind('\n', text.size() - 2) + 1;
    const FileRead<ImagePlaneFile> eight = ReadDetectorImageFile(CutCopy(directory, file, lastRecord));
    EXPECT_TRUE(eight.data.PixelCount() == 0);
    EXPECT_EQ(eight.problem,
              "slab_0002.dti: the image has 9 pixels and the file holds 8 of them, so no image is "
              "shown.");

    const FileRead<ImagePlaneFile> inside = ReadDetectorImageFile(CutCopy(directory, file, lastRecord + 20));
    EXPECT_TRUE(inside.data.PixelCount() == 0);
    EXPECT_EQ(inside.problem,
              "slab_0002.dti: the file ends inside a line: it was cut short while it was written (was "
              "the run stopped?). The image has 9 pixels and the file holds 8 of them, so no image "
              "is shown.");

    std::string garbled = text;
    garbled.replace(lastRecord, 4, "abcd");
    const fs::path copy = directory.path() / "garbled" / file.filename();
    WriteFileText(copy, garbled);
    const FileRead<ImagePlaneFile> bad = ReadDetectorImageFile(Q(copy));
    EXPECT_TRUE(bad.data.PixelCount() == 0);
    EXPECT_TRUE(bad.problem.startsWith("slab_0002.dti: line ")) << bad.problem.toStdString();
    EXPECT_NE(bad.problem.indexOf("the record of pixel 9, is damaged: columns 1-12 hold \"abcd"), -1)
        << bad.problem.toStdString();
}

// ---- Header counts the file cannot hold

// The text with the first `from` replaced by `to`; fails the test when
// there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The bytes after the "#" lines that open the text.
std::size_t BytesAfterHeader(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == '#')
        at = text.find('\n', at) + 1;
    return text.size() - at;
}

// What one reading of a file gave: its message, and how many entries its
// lists (quantities, pixels, signals) hold.
struct Reading {
    QString problem;
    std::size_t entries = 0;
};

std::vector<Reading> ReadingsOfImage(FileRead<ImagePlaneFile> (*read)(const QString&, ResultPart),
                                     const QString& path)
{
    std::vector<Reading> readings;
    for (ResultPart part : {ResultPart::HeaderLines, ResultPart::WholeFile}) {
        const FileRead<ImagePlaneFile> file = read(path, part);
        readings.push_back({file.problem, file.data.quantities.size() + file.data.PixelCount()});
    }
    return readings;
}

// The optical-depth iso-surfaces of the slab, `count` of them listed.
std::string IsoSurfaces(int count)
{
    std::string lines;
    for (int k = 1; k <= count; ++k)
        lines += "#    Optical depth iso-surf[" + std::to_string(k) + "]:    1.0000E+00\n";
    return lines;
}

// A count that the engine wrote, raised beyond what the rest of the file
// holds: every reader that takes the count marks the file damaged, whether
// it reads the header (when the run opens) or the whole file, and makes no
// list to the count's size. The spectra (.sis, .srh, .srv, .sra) and the
// main output carry no counts: their lists grow with the lines read.
TEST(ViewerInflatedCounts, ACountTheFileCannotHoldMarksItDamaged)
{
    const auto image = [](const QString& path) { return ReadingsOfImage(ReadDetectorImageFile, path); };
    const auto surfaces = [](const QString& path) { return ReadingsOfImage(ReadIsoSurfaceFile, path); };
    const auto summary = [](const QString& path) {
        const FileRead<StepSummary> file = ReadSimulationSummary(path);
        return std::vector<Reading>{{file.problem, file.data.xrd.size()}};
    };
    // {bytes} stands for the bytes after the changed file's header. The
    // cylinder's image has 24 x 12 pixels, each record the position, the
    // image-point value and the pixel index, then the filters' values, the
    // areal density and two values at its one plot photon energy.
    const struct {
        const ExampleRun& run;
        const char* extension;
        std::function<std::string(const std::string&)> inflate;
        std::function<std::vector<Reading>(const QString&)> read;
        std::size_t entries;  // the most a reading may keep
        std::string expected;
    } cases[] = {
        {CylinderRun(), ".dti",
         [](const std::string& t) {
             return Replaced(t, "Number of XRD Filter Response Fns:   0", "Number of XRD Filter Response Fns: 999");
         },
         image, 0,
         "cylinder_0001.dti: the header announces 288 pixels of 1006 numbers each, more than the {bytes} bytes "
         "after it can hold."},
        {CylinderRun(), ".dti",
         [](const std::string& t) {
             return Replaced(t, "Number of FFC Filter Response Fns:   0", "Number of FFC Filter Response Fns: 998");
         },
         image, 0,
         "cylinder_0001.dti: the header announces 288 pixels of 1005 numbers each, more than the {bytes} "
         "bytes after it can hold."},
        {CylinderRun(), ".dti", [](const std::string& t) { return Replaced(t, "N[x] =      24", "N[x] = 2400000"); },
         image, 0,
         "cylinder_0001.dti: the header announces 28800000 pixels of 7 numbers each, more than the {bytes} bytes "
         "after it can hold."},
        {CylinderRun(), ".dti", [](const std::string& t) { return Replaced(t, "N[x] =      24", "N[x] =24000000"); },
         image, 0,
         "cylinder_0001.dti: the image-plane grid of 24000000 x 12 pixels holds more than the 134217728 pixels an "
         "image view holds."},
        {CylinderRun(), ".dti",
         [](const std::string& t) {
             return Replaced(t, "Number of XRD Filter Response Fns:   0",
                             "Number of XRD Filter Response Fns: 3000000000");
         },
         image, 0,
         "cylinder_0001.dti: line 13 of the header reads \"#    Number of XRD Filter Response Fns: 3000000000\": "
         "columns 41-43 are followed by column 44, which is not blank."},
        {CylinderRun(), ".dti",
         [](const std::string& t) {
             return Replaced(t, "Number of FFC Filter Response Fns:   0", "Number of FFC Filter Response Fns:  -1");
         },
         image, 0,
         "cylinder_0001.dti: line 12 of the header reads \"#    Number of FFC Filter Response Fns:  -1\": "
         "columns 41-43 hold -1, which is no count."},
        {SlabRun(), ".ods",
         [](const std::string& t) {
             const std::string counted =
                 Replaced(t, "Number of optical depth iso-surfs:   1", "Number of optical depth iso-surfs: 999");
             return Replaced(counted, "#    Optical depth iso-surf[001]:    1.0000E+00\n", IsoSurfaces(999));
         },
         surfaces, 0,
         "slab_0001.ods: the header announces 9 pixels of 1008 numbers each, more than the {bytes} bytes after "
         "it can hold."},
        {SlabRun(), ".sim", [](const std::string& t) { return Replaced(t, "count_xrd = 1", "count_xrd =99"); },
         summary, 1, "slab_0001.sim: the summary announces 99 X-ray diode signals and gives 1."},
    };
    TempDir directory;
    for (const auto& c : cases) {
        const fs::path run = RunDirectoryOf(c.run);
        ASSERT_FALSE(run.empty());
        const fs::path file = StepFile(run, 1, c.extension);
        const std::string changed = c.inflate(ReadFileText(file));
        const fs::path copy = directory.path() / file.filename();
        WriteFileText(copy, changed);
        std::string expected = c.expected;
        if (const std::size_t at = expected.find("{bytes}"); at != std::string::npos)
            expected.replace(at, 7, std::to_string(BytesAfterHeader(changed)));
        for (const Reading& reading : c.read(Q(copy))) {
            EXPECT_EQ(reading.problem.toStdString(), expected);
            EXPECT_LE(reading.entries, c.entries) << expected;
        }
    }
}

// ---- Long headers

// The text's whole line that holds `part`, with its line end.
std::string LineHolding(const std::string& text, const std::string& part)
{
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at == std::string::npos)
        return {};
    const std::size_t start = text.rfind('\n', at) + 1;
    return text.substr(start, text.find('\n', at) + 1 - start);
}

// Header lines of two mebibytes, more than a run's header holds.
std::string LongComment()
{
    std::string lines;
    while (lines.size() < (std::size_t{2} << 20))
        lines += "#    a note on the image plane\n";
    return lines;
}

// Opening a run reads the image-plane headers only as far as they give the
// files' quantities, however long they are; the view of a quantity reads
// the header whole, and marks a fault that lies beyond what the opening
// read. A header whose first part does not give the quantities is marked
// when the run opens.
TEST_F(ViewerSlabFiles, OpeningReadsALongHeaderOnlyAsFarAsItsQuantities)
{
    const std::string countLabel = "#    Number of plot photon energies:";
    const auto lengthened = [](const std::string& text, const std::string& tail) {
        std::string longer = text;
        return longer.insert(text.size() - BytesAfterHeader(text), LongComment() + tail);
    };
    const struct {
        const char* extension;
        FileRead<ImagePlaneFile> (*read)(const QString&, ResultPart);
        std::function<std::string(const std::string&)> change;
        std::string openingProblem;  // a part of the message when the run opens; empty for none
        std::string viewProblem;     // the same when a quantity is shown
    } cases[] = {
        {".dti", ReadDetectorImageFile, [&](const std::string& t) { return lengthened(t, ""); }, "", ""},
        {".ods", ReadIsoSurfaceFile, [&](const std::string& t) { return lengthened(t, ""); }, "", ""},
        {".dti", ReadDetectorImageFile,
         [&](const std::string& t) { return lengthened(t, countLabel + "      x\n"); }, "",
         "hold \"x\", which is no number."},
        {".ods", ReadIsoSurfaceFile,
         [&](const std::string& t) { return lengthened(t, "#    Plot photon energy[002]:    2.0000E+03\n"); }, "",
         "the header announces 1 plot photon energies and lists 2."},
        {".dti", ReadDetectorImageFile,
         [&](const std::string& t) {
             const std::string count = LineHolding(t, countLabel);
             return lengthened(Replaced(t, count, ""), count);
         },
         "do not give every count, photon energy and iso-surface of the image: the file is damaged.", ""},
    };
    TempDir directory;
    for (const auto& c : cases) {
        const fs::path file = StepFile(run, 1, c.extension);
        const std::string original = ReadFileText(file);
        const fs::path copy = directory.path() / file.filename();
        WriteFileText(copy, c.change(original));
        SCOPED_TRACE(c.extension + c.viewProblem + c.openingProblem);
        const FileRead<ImagePlaneFile> written = c.read(Q(file), ResultPart::WholeFile);
        const FileRead<ImagePlaneFile> opening = c.read(Q(copy), ResultPart::HeaderLines);
        const FileRead<ImagePlaneFile> view = c.read(Q(copy), ResultPart::WholeFile);
        for (const auto& [read, expected] : {std::pair{&opening, c.openingProblem}, {&view, c.viewProblem}}) {
            if (expected.empty()) {
                EXPECT_EQ(read->problem.toStdString(), "");
            } else {
                EXPECT_NE(read->problem.toStdString().find(expected), std::string::npos)
                    << read->problem.toStdString();
            }
        }
        if (c.openingProblem.empty()) {
            EXPECT_EQ(opening.data.quantities.size(), written.data.quantities.size());
        }
        EXPECT_EQ(view.data.PixelCount(), c.viewProblem.empty() ? written.data.PixelCount() : 0u);
    }
}

// ---- Long lines and large files

// A line of tens of kilobytes (a damaged file) is read whole with the
// others, and a message that quotes it quotes its beginning and says how
// long it is; a line longer than any a reader takes ends the reading there.
TEST_F(ViewerSlabFiles, ALongLineIsReadWholeAndQuotedInPart)
{
    const std::string longLine(60'000, '7');
    const std::string tooLong(RegularFile::kMostLineBytes, '7');
    const auto readSpectrum = [](const QString& p) { return ReadIntegratedSpectrum(p); };
    // {length} stands for the length of the changed file's longest line.
    const struct {
        const char* extension;
        std::string from, to;
        std::function<FileRead<Spectrum>(const QString&)> read;
        std::string expected;
        std::size_t kept;  // spectrum points read
    } cases[] = {
        {".sim", "# Simulation properties\n", "# Simulation properties\n" + longLine + "\n",
         [](const QString& p) { return FileRead<Spectrum>{{}, ReadSimulationSummary(p).problem}; }, "", 0},
        {".sim", "xrd001 = (", "xrd001 = (" + longLine,
         [](const QString& p) { return FileRead<Spectrum>{{}, ReadSimulationSummary(p).problem}; },
         "slab_0001.sim: line 8 reads \"xrd001 = (" + std::string(190, '7') +
             "... ({length} characters)\": columns 23-24 hold \"77\", not \" '\".",
         0},
        {".sis", "\n", "\n1.0" + std::string(60'000, ' ') + "x\n", readSpectrum,
         "slab_0001.sis: line 2 should hold a photon energy and a spectral flux but reads \"1.0" +
             std::string(197, ' ') +
             "... ({length} characters)\": columns 1-12 hold \"1.0\", which stops short of the field's last "
             "column. The lines before it are shown.",
         1},
        {".sis", "\n", "\n" + tooLong + "\n", readSpectrum,
         "slab_0001.sis: line 2 is longer than 65536 bytes: the file is damaged and is read no further.", 1},
        {".sim", "# Simulation properties\n", "# Simulation properties\n" + tooLong + "\n",
         [](const QString& p) { return FileRead<Spectrum>{{}, ReadSimulationSummary(p).problem}; },
         "slab_0001.sim: line 5 is longer than 65536 bytes: the file is damaged and is read no further.", 0},
    };
    TempDir directory;
    for (const auto& c : cases) {
        const fs::path file = StepFile(run, 1, c.extension);
        const fs::path copy = directory.path() / file.filename();
        const std::string changed = Replaced(ReadFileText(file), c.from, c.to);
        WriteFileText(copy, changed);
        std::size_t longest = 0;
        for (const std::string& line : SplitLines(changed))
            longest = std::max(longest, line.size());
        std::string expected = c.expected;
        if (const std::size_t at = expected.find("{length}"); at != std::string::npos)
            expected.replace(at, 8, std::to_string(longest));
        const FileRead<Spectrum> read = c.read(Q(copy));
        EXPECT_EQ(read.problem.toStdString(), expected);
        EXPECT_EQ(read.data.energies.size(), c.kept);
    }
}

// A copy of the file grown to 4 GiB and a few bytes: a sparse file, which
// stands for a long run's output or a damaged size. With `atEnd` the file's
// text follows the gap, else the gap follows it.
fs::path LargeCopy(const TempDir& directory, const fs::path& file, bool atEnd = false)
{
    const fs::path copy = directory.path() / file.filename();
    const std::string text = ReadFileText(file);
    WriteFileText(copy, atEnd ? std::string() : text);
    fs::resize_file(copy, std::uintmax_t{1} << 32);
    if (atEnd)
        std::ofstream(copy, std::ios::app | std::ios::binary) << text;
    return copy;
}

// No reader refuses a file for its size, nor holds its lines: each turns
// its lines into numbers as it reads them, and a large file is read as far
// as its lines go. A gap of 4 GiB after the run's text (a damaged size) is
// a line longer than any a run writes, where the reading ends with its
// message; what was read before it stays, but an image needs every line.
// Only a summary, which holds a time and a few signals, is refused beyond
// its size.
TEST(ViewerLargeFiles, AFileIsReadAsFarAsItsLinesGoWhateverItsSize)
{
    const fs::path slab = RunDirectoryOf(SlabRun());
    const fs::path nonlocal = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(slab.empty());
    ASSERT_FALSE(nonlocal.empty());
    // What a reader gave: its message and how many entries its lists hold.
    const auto spectrum = [](const FileRead<Spectrum>& r) { return Reading{r.problem, r.data.energies.size()}; };
    const auto resolved = [](const FileRead<ResolvedSpectrum>& r) { return Reading{r.problem, r.data.values.size()}; };
    const auto header = [](const FileRead<ImagePlaneFile>& r) { return Reading{r.problem, r.data.quantities.size()}; };
    const auto pixels = [](const FileRead<ImagePlaneFile>& r) { return Reading{r.problem, r.data.PixelCount()}; };
    const std::string gap = " is longer than 65536 bytes: the file is damaged and is read no further.";
    const struct {
        fs::path file;
        std::function<Reading(const QString&)> read;
        std::string problem;  // {line} stands for the line after the file's text
        bool keeps;           // what was read before the gap
    } cases[] = {
        {StepFile(slab, 1, ".sis"), [&](const QString& p) { return spectrum(ReadIntegratedSpectrum(p)); },
         "slab_0001.sis: line {line}" + gap, true},
        {StepFile(slab, 1, ".srh"), [&](const QString& p) { return resolved(ReadResolvedSpectrum(p)); },
         "slab_0001.srh: line {line}" + gap, true},
        {StepFile(slab, 1, ".sra"), [&](const QString& p) { return resolved(ReadPixelSpectra(p)); },
         "slab_0001.sra: line {line}" + gap, true},
        {StepFile(slab, 1, ".dti"),
         [&](const QString& p) { return header(ReadDetectorImageFile(p, ResultPart::HeaderLines)); }, "", true},
        {StepFile(slab, 1, ".dti"), [&](const QString& p) { return pixels(ReadDetectorImageFile(p)); },
         "slab_0001.dti: line {line}" + gap + " The image has 9 pixels, so no image is shown.",
         false},
        {StepFile(slab, 1, ".ods"),
         [&](const QString& p) { return header(ReadIsoSurfaceFile(p, ResultPart::HeaderLines)); }, "", true},
        {StepFile(nonlocal, 1, ".hcr"),
         [](const QString& p) {
             const FileRead<HeatingCoolingRates> r = ReadHeatingCoolingRates(p);
             return Reading{r.problem, r.data.zones.size()};
         },
         "sphere_nonlocal_0001.hcr: line {line}" + gap + " The zones before it are shown.", true},
        {StepFile(slab, 1, ".sim"),
         [](const QString& p) {
             const FileRead<StepSummary> r = ReadSimulationSummary(p);
             return Reading{r.problem, r.data.xrd.size() + (r.data.time ? 1 : 0)};
         },
         "slab_0001.sim: the file is too large to show: it holds 4294967296 bytes (4.0 GiB), and its view reads at "
         "most 1048576 bytes (1.0 MiB).",
         false},
    };
    TempDir directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const Reading whole = c.read(Q(c.file));
        ASSERT_EQ(whole.problem, "");
        const Reading reading = c.read(Q(LargeCopy(directory, c.file)));
        std::string expected = c.problem;
        if (const std::size_t at = expected.find("{line}"); at != std::string::npos)
            expected.replace(at, 6, std::to_string(SplitLines(ReadFileText(c.file)).size() + 1));
        EXPECT_EQ(reading.problem.toStdString(), expected);
        EXPECT_EQ(reading.entries, c.keeps ? whole.entries : 0u);
    }
}

// A file of many megabytes costs the numbers read of it, not its bytes:
// the lines read are dropped as the reading passes them.
TEST(ViewerLargeFilesBudget, ReadingAFileHoldsItsNumbersNotItsLines)
{
    // 1,000,000 lines of a strip's spectrum, three numbers on 43 bytes each
    // as a run writes them: 43 MB of text, 8 MB of values kept.
    TempDir directory;
    const fs::path file = directory.path() / "run_0001.srh";
    {
        std::ofstream out(file);
        char line[64];
        for (int e = 0; e < 1000; ++e)
            for (int strip = 0; strip < 1000; ++strip) {
                std::snprintf(line, sizeof line, "%12.5E  %12.5E  %12.5E  \n", 100.0 + e, 1e-4 * strip, 1.0 + strip);
                out << line;
            }
    }
    ASSERT_GT(fs::file_size(file), 38'000'000u);
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    const FileRead<ResolvedSpectrum> read = ReadResolvedSpectrum(Q(file));
    const double added = PeakMemoryMegabytes() - before;
    EXPECT_EQ(read.problem, "");
    ASSERT_EQ(read.data.values.size(), 1'000'000u);
    // The values and the room their list grows into.
    EXPECT_LT(added, 30.0);
}

// The framing cameras' block closes the main output: it is read from the
// output's end, however long the output before it.
TEST(ViewerLargeFiles, TheFilterBlockIsReadFromTheEndOfALargeOutput)
{
    const fs::path slab = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(slab.empty());
    const fs::path log = StepFile(slab, 1, ".log");
    const FileRead<std::vector<FilterSignal>> whole = ReadFramingCameraSignals(Q(log));
    ASSERT_EQ(whole.data.size(), 1u);
    TempDir directory;
    const FileRead<std::vector<FilterSignal>> end = ReadFramingCameraSignals(Q(LargeCopy(directory, log, true)));
    EXPECT_EQ(end.problem, "");
    ASSERT_EQ(end.data.size(), 1u);
    EXPECT_EQ(end.data[0].name, whole.data[0].name);
    EXPECT_EQ(end.data[0].value, whole.data[0].value);

    // Without its block, the end of a large output is all that is read: a
    // gap without a line end, which marks the file damaged, not cut short.
    const FileRead<std::vector<FilterSignal>> none = ReadFramingCameraSignals(Q(LargeCopy(directory, log)));
    EXPECT_TRUE(none.data.empty());
    EXPECT_EQ(none.problem, "slab_0001.log: its last 1048576 bytes (1.0 MiB) hold no line end: the file is damaged.");
}

// The complete lines of a file's end: the first only when it starts there.
// An end without a line end is a line longer than any a run writes: the
// file is damaged, and was not cut short.
TEST(ViewerLargeFiles, TheLastLinesAreTheCompleteLinesOfTheEnd)
{
    const struct {
        std::string text;
        qint64 last;
        QStringList lines;
        bool cutShort;
        std::string problem;
    } cases[] = {
        {"a\nb\nc\n", 100, {"a", "b", "c"}, false, ""},
        {"a\nb\nc\n", 4, {"b", "c"}, false, ""},
        {"a\nb\nc\n", 3, {"c"}, false, ""},
        {"a\nb\r\nc", 4, {"b"}, true, ""},
        {"abcdef", 10, {}, true, ""},
        {"abcdef", 3, {}, false, "run_0001.log: its last 3 bytes hold no line end: the file is damaged."},
        {"", 3, {}, false, ""},
    };
    TempDir directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " " + std::to_string(c.last));
        const fs::path file = directory.path() / "run_0001.log";
        WriteFileText(file, c.text);
        const ResultText text = ReadResultText(Q(file), ResultPart::LastLines, c.last);
        EXPECT_EQ(text.lines, c.lines);
        EXPECT_EQ(text.cutShort, c.cutShort);
        EXPECT_EQ(text.problem.toStdString(), c.problem);
    }
}

// A text view lays out each of its lines whole before it shows any of it:
// a long line is shown as lines it can lay out at once, every character in
// its place, and the pair of halves of a character beyond U+FFFF together.
TEST(ViewerTextView, ALongLineIsFoldedIntoLinesAViewCanLayOut)
{
    const QString line = QString(3 * 4096 - 1, 'a') + QString::fromUtf8("\xF0\x9F\x93\x88") + QString(10, 'b');
    const QString text = "time = 1.0\n" + line + "\r\nlast\n";
    const QStringList folded = WithLongLinesFolded(text).split('\n');
    EXPECT_EQ(folded, (QStringList{"time = 1.0", QString(4096, 'a'), QString(4096, 'a'),
                                   QString(4095, 'a') + QString::fromUtf8("\xF0\x9F\x93\x88"), QString(10, 'b') + "\r",
                                   "last", ""}));
    EXPECT_EQ(WithLongLinesFolded("short\nlines\n"), "short\nlines\n");
}

// ---- Photon energies that the grid holds more than once

// The shipped sphere_disk_filters run: two filters tabulated on the same
// photon energies give the grid many energies twice (three times where the
// continuum or an extra photon energy falls on them too), each time with
// the same values.
TEST(ViewerRepeatedEnergies, SpaceResolvedSpectraOnAGridWithRepeatedEnergiesAreRead)
{
    const fs::path run = RunDirectoryOf(SphereDiskFiltersRun());
    ASSERT_FALSE(run.empty());
    const FileRead<Spectrum> spectrum = ReadIntegratedSpectrum(Q(StepFile(run, 1, ".sis")));
    EXPECT_EQ(spectrum.problem, "");
    const std::vector<double>& energies = spectrum.data.energies;
    std::vector<double> distinct = energies;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    ASSERT_LT(distinct.size(), energies.size()) << "the grid repeats energies";
    EXPECT_EQ(energies.front(), energies[1]) << "the first energy is one of them";
    for (const char* extension : {".srh", ".srv"}) {
        SCOPED_TRACE(extension);
        const FileRead<ResolvedSpectrum> resolved = ReadResolvedSpectrum(Q(StepFile(run, 1, extension)));
        EXPECT_EQ(resolved.problem, "");
        EXPECT_EQ(resolved.data.energies, energies);
        ASSERT_EQ(resolved.data.positions.size(), 13u);
        EXPECT_TRUE(std::is_sorted(resolved.data.positions.begin(), resolved.data.positions.end(), std::greater<>()) ||
                    std::is_sorted(resolved.data.positions.begin(), resolved.data.positions.end()));
        // The strips of the lines of one energy agree to the file's six
        // digits, each line read.
        ASSERT_EQ(resolved.data.values.size(), energies.size() * 13);
        for (std::size_t e = 1; e < energies.size(); ++e) {
            for (std::size_t p = 0; p < 13 && energies[e] == energies[e - 1]; ++p)
                ASSERT_NEAR(resolved.data.Value(e, p), resolved.data.Value(e - 1, p), 1e-5 * resolved.data.Value(e, p))
                    << e << " " << p;
        }
    }
}

// Equal neighbouring energies are accepted; an energy below the one before
// it ends what is read, with a message.
TEST(ViewerRepeatedEnergies, OnlyADecreasingEnergyIsRefused)
{
    TempDir directory;
    const fs::path sis = directory.path() / "r_0001.sis";
    WriteFileText(sis, " 1.00000E+02 1.00000E+10\n 1.00000E+02 1.00000E+10\n 1.10000E+02 2.00000E+10\n"
                       " 1.05000E+02 3.00000E+10\n");
    const FileRead<Spectrum> spectrum = ReadIntegratedSpectrum(Q(sis));
    EXPECT_EQ(spectrum.data.energies, (std::vector<double>{100, 100, 110}));
    EXPECT_EQ(spectrum.problem,
              "r_0001.sis: the photon energy of line 4 is below the one before it. The lines before it are shown.");

    // Two strips; 100 eV three times, then 110 eV, then 105 eV.
    const fs::path srh = directory.path() / "r_0001.srh";
    std::string strips;
    for (const char* energy : {"1.00000E+02", "1.00000E+02", "1.00000E+02", "1.10000E+02", "1.05000E+02"})
        for (const char* position : {"-1.00000E-03", " 1.00000E-03"})
            strips += std::string(" ") + energy + "  " + position + "   1.00000E+09  \n";
    WriteFileText(srh, strips);
    const FileRead<ResolvedSpectrum> resolved = ReadResolvedSpectrum(Q(srh));
    EXPECT_EQ(resolved.data.positions, (std::vector<double>{-1e-3, 1e-3}));
    EXPECT_EQ(resolved.data.energies, (std::vector<double>{100, 100, 100, 110}));
    EXPECT_EQ(resolved.problem, "r_0001.srh: the photon energy of line 9 is below the one before it. The energies "
                                "before it are shown.");
}

// ---- The run an argument names

TEST(ViewerRunLocation, TheCopyOrTheDirectoryNamesTheRun)
{
    TempDir place;
    WriteFileText(place.path() / "r1" / "r1.swc", "copy");
    WriteFileText(place.path() / "notes.txt", "not a run");
    WriteFileText(place.path() / "renamed" / "r1.swc", "copy");
    fs::create_directory(place.path() / "no copy");
    const QString directory = Q(place.path() / "r1");
    const struct {
        QString argument;
        std::optional<RunLocation> expected;
        QString problem;
    } cases[] = {
        {Q(place.path() / "r1" / "r1.swc"), RunLocation{directory, "r1"}, ""},
        {directory, RunLocation{directory, "r1"}, ""},
        {directory + "/", RunLocation{directory, "r1"}, ""},
        {Q(place.path() / "renamed"), RunLocation{Q(place.path() / "renamed"), "r1"}, ""},
        {Q(place.path() / "no copy"), RunLocation{Q(place.path() / "no copy"), "no copy"}, ""},
        {Q(place.path() / "r2.swc"), std::nullopt, "There is no run at " + Q(place.path() / "r2.swc") + "."},
        {Q(place.path() / "notes.txt"), std::nullopt,
         Q(place.path() / "notes.txt") + " is neither a run's workspace copy (.swc) nor a run directory."},
    };
    for (const auto& c : cases) {
        QString problem;
        const std::optional<RunLocation> run = LocateRun(c.argument, &problem);
        ASSERT_EQ(run.has_value(), c.expected.has_value()) << c.argument.toStdString();
        if (run) {
            EXPECT_EQ(run->directory, c.expected->directory);
            EXPECT_EQ(run->runName, c.expected->runName);
        }
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace didevod::test
