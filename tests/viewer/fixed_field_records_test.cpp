// Every reader of the fixed-field files a run writes, walked over a record
// or a header line the engine wrote with each of its fields cut by one
// column ("2.238E-0" where the run wrote "2.238E-02"): each case is refused
// with a message that names the line, never read as the number the cut
// field spells. The same record with blanks after its last field still
// reads. Every header field written one column too wide is refused too,
// naming the file, the line and the columns, and a refusal quotes a line
// that holds a NUL or a tab with them escaped.

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/viewer/engine_runs.h"
#include "viewer/fixed_fields.h"
#include "viewer/heating_cooling_files.h"
#include "viewer/image_plane_files.h"
#include "viewer/population_files.h"
#include "viewer/spectrum_files.h"
#include "viewer/summary_files.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace didevod::test::fixed_field_records {
namespace {

namespace fs = std::filesystem;

using ProblemOf = std::function<QString(const QString& path)>;

// A record's line of a file (from 1) and the fields a reader takes from it.
struct RecordLine {
    std::string what;
    std::size_t line;
    std::vector<FixedField> fields;
};

// The number of the `nth` line (from 1) of the text that `is` picks; 0 when
// there is none.
std::size_t LineNumberOf(const std::string& text, const std::function<bool(const std::string&)>& is, int nth = 1)
{
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (is(lines[i]) && --nth == 0)
            return i + 1;
    ADD_FAILURE() << "no such line";
    return 0;
}

// The number of the first line after line `after` that `is` picks; 0 when
// there is none.
std::size_t LineNumberAfter(const std::string& text, std::size_t after,
                            const std::function<bool(const std::string&)>& is)
{
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = after; i < lines.size(); ++i)
        if (is(lines[i]))
            return i + 1;
    ADD_FAILURE() << "no such line after line " << after;
    return 0;
}

std::string LineOf(const std::string& text, std::size_t number)
{
    const std::vector<std::string> lines = SplitLines(text);
    return number >= 1 && number <= lines.size() ? lines[number - 1] : std::string();
}

bool StartsWith(const std::string& line, const std::string& start)
{
    return line.compare(0, start.size(), start) == 0;
}

bool IsRecord(const std::string& line)
{
    return !line.empty() && line[0] != '#';
}

// The fields `lead`, then those of `width` columns from `listColumn` to the
// line's end.
std::vector<FixedField> LeadAndList(std::vector<FixedField> lead, int listColumn, int width, const std::string& line)
{
    for (int column = listColumn; column + width - 1 <= static_cast<int>(line.size()); column += width)
        lead.push_back({column, width});
    return lead;
}

// The text with the last column of `field` on line `number` removed: the
// field written a column short, the rest of the line a column to the left.
std::string WithFieldCut(const std::string& text, std::size_t number, FixedField field)
{
    std::size_t start = 0;
    for (std::size_t n = 1; n < number; ++n)
        start = text.find('\n', start) + 1;
    return std::string(text).erase(start + static_cast<std::size_t>(field.LastColumn()) - 1, 1);
}

// The text with `blanks` after every line's last character.
std::string WithTrailingBlanks(const std::string& text, const std::string& blanks)
{
    std::string changed;
    for (const std::string& line : SplitLines(text))
        changed += line + blanks + '\n';
    return changed;
}

bool NamesLine(const QString& problem, std::size_t line)
{
    return problem.contains(QRegularExpression(QStringLiteral("\\bline %1\\b").arg(line)));
}

// Reads the file as written, then a copy with each field of each record cut
// by one column: the first reads without a problem, every copy is refused
// naming the record's line. The same file with a blank after each line
// reads without a problem too.
void ExpectEveryCutFieldRefused(const fs::path& file, const std::vector<RecordLine>& records,
                                const ProblemOf& problemOf)
{
    ASSERT_EQ(problemOf(Q(file)).toStdString(), "") << file;
    const std::string text = ReadFileText(file);
    TempDir directory;
    const fs::path copy = directory.path() / file.filename();
    WriteFileText(copy, WithTrailingBlanks(text, " "));
    EXPECT_EQ(problemOf(Q(copy)).toStdString(), "") << "a blank after every line";
    for (const RecordLine& record : records) {
        ASSERT_FALSE(record.fields.empty()) << record.what;
        for (const FixedField& field : record.fields) {
            SCOPED_TRACE(record.what + ", line " + std::to_string(record.line) + ", columns " +
                         std::to_string(field.firstColumn) + "-" + std::to_string(field.LastColumn()));
            WriteFileText(copy, WithFieldCut(text, record.line, field));
            const QString problem = problemOf(Q(copy));
            EXPECT_TRUE(NamesLine(problem, record.line)) << problem.toStdString();
        }
    }
}

// A detector image's record: x, y (1PE12.4), the image-point value
// (1PE11.3), the pixel index (I8), then its values (1PE11.3).
std::vector<FixedField> DetectorImageFields(const std::string& line)
{
    return LeadAndList({{1, 12}, {13, 12}, {25, 11}, {36, 8}}, 44, 11, line);
}

bool Contains(const std::string& line, const std::string& part)
{
    return line.find(part) != std::string::npos;
}

// The labels of the counts of a detector image's header and of an
// iso-surface file's.
const std::vector<std::string> kDetectorImageCounts{
    "Number of FFC Filter Response Fns:", "Number of XRD Filter Response Fns:", "Number of Schlieren images:",
    "Number of Shadowgraphy images:", "Number of plot photon energies:"};
const std::vector<std::string> kIsoSurfaceCounts{"Number of plot photon energies:",
                                                 "Number of optical depth iso-surfs:"};

// The header's lines an image file's reader takes numbers from, as the run
// writes them: the grid's pixel counts (I8 after "N[x] =" at columns 34 and
// 60), its spacings and lengths (1PE11.3 after "D[x] (cm) ="), the format
// type (I4 in columns 21-24) and each of `countLabels`' counts (I3 in
// columns 41-43).
std::vector<RecordLine> ImageHeaderLines(const std::string& text, const std::vector<std::string>& countLabels)
{
    const auto with = [&text](const std::string& part) {
        return LineNumberOf(text, [&part](const std::string& line) { return Contains(line, part); });
    };
    std::vector<RecordLine> lines{{"the pixel counts", with("N["), {{40, 8}, {66, 8}}},
                                  {"the pixel spacings", with("D["), {{45, 11}, {71, 11}}},
                                  {"the grid's lengths", with("L["), {{45, 11}, {71, 11}}},
                                  {"the format type", with("File format type:"), {{21, 4}}}};
    for (const std::string& label : countLabels)
        lines.push_back({label, with(label), {{41, 3}}});
    return lines;
}

QString ImageProblem(const QString& path)
{
    const FileRead<ImagePlaneFile> read = ReadDetectorImageFile(path);
    EXPECT_TRUE(!read.problem.isEmpty() || read.data.PixelCount() > 0);
    return read.problem;
}

TEST(ViewerFixedFieldRecords, EveryFieldOfAnImageRecordCutByAColumnIsRefusedNamingItsLine)
{
    for (const ExampleRun* run : {&SlabRun(), &CylinderDiskRun()}) {
        SCOPED_TRACE(run->name);
        const fs::path directory = RunDirectoryOf(*run);
        ASSERT_FALSE(directory.empty());
        const fs::path file = StepFile(directory, 1, ".dti");
        const std::string text = ReadFileText(file);
        // The record of pixel 5, amid the others.
        const std::size_t line = LineNumberOf(text, IsRecord, 5);
        std::vector<RecordLine> lines = ImageHeaderLines(text, kDetectorImageCounts);
        lines.push_back({"pixel 5", line, DetectorImageFields(LineOf(text, line))});
        ExpectEveryCutFieldRefused(file, lines, ImageProblem);
    }
}

TEST(ViewerFixedFieldRecords, EveryFieldOfAnIsoSurfaceRecordCutByAColumnIsRefusedNamingItsLine)
{
    const fs::path directory = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(directory.empty());
    const fs::path file = StepFile(directory, 1, ".ods");
    const std::string text = ReadFileText(file);
    const std::size_t line = LineNumberOf(text, IsRecord, 5);
    // x, y (1PE13.4), the two ends of the line of sight (3E15.7 each, 2X
    // between), the pixel index (I8), then the depths (1PE16.8).
    const std::vector<FixedField> fields = LeadAndList(
        {{1, 13}, {14, 13}, {27, 15}, {42, 15}, {57, 15}, {74, 15}, {89, 15}, {104, 15}, {119, 8}}, 127, 16,
        LineOf(text, line));
    std::vector<RecordLine> lines = ImageHeaderLines(text, kIsoSurfaceCounts);
    lines.push_back({"pixel 5", line, fields});
    ExpectEveryCutFieldRefused(file, lines, [](const QString& path) {
        return ReadIsoSurfaceFile(path).problem;
    });
}

TEST(ViewerFixedFieldRecords, EveryFieldOfASpectrumLineCutByAColumnIsRefusedNamingItsLine)
{
    const fs::path directory = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(directory.empty());
    const auto middle = [](const fs::path& file) { return SplitLines(ReadFileText(file)).size() / 2; };
    const fs::path sis = StepFile(directory, 1, ".sis");
    ExpectEveryCutFieldRefused(sis, {{"a point", middle(sis), {{1, 12}, {13, 12}}}},
                               [](const QString& path) { return ReadIntegratedSpectrum(path).problem; });
    for (const char* extension : {".srh", ".srv"}) {
        SCOPED_TRACE(extension);
        const fs::path strips = StepFile(directory, 1, extension);
        ExpectEveryCutFieldRefused(strips, {{"a strip's point", middle(strips), {{1, 12}, {15, 12}, {29, 12}}}},
                                   [](const QString& path) { return ReadResolvedSpectrum(path).problem; });
    }
    const fs::path sra = StepFile(directory, 1, ".sra");
    const std::string text = ReadFileText(sra);
    // Pixel 2's block: its position line, and its first point.
    const std::size_t position = LineNumberOf(text, [](const std::string& line) { return line == "#"; }, 3) + 1;
    ExpectEveryCutFieldRefused(sra,
                               {{"a pixel's position", position, {{1, 12}, {13, 12}}},
                                {"a pixel's point", position + 2, {{1, 12}, {13, 12}}}},
                               [](const QString& path) { return ReadPixelSpectra(path).problem; });
}

TEST(ViewerFixedFieldRecords, EveryFieldOfAZonesRatesCutByAColumnIsRefusedNamingItsLine)
{
    const fs::path directory = RunDirectoryOf(SphereNonlocalRun());
    ASSERT_FALSE(directory.empty());
    const fs::path file = StepFile(directory, 1, ".hcr");
    const std::size_t line = LineNumberOf(ReadFileText(file), IsRecord, 3);
    ExpectEveryCutFieldRefused(file,
                               {{"zone 3", line, {{1, 8}, {9, 15}, {24, 15}, {39, 15}, {54, 15}, {69, 15}}},
                                {"the zone count", LineNumberOf(ReadFileText(file), [](const std::string& l) {
                                     return StartsWith(l, "# Number of Zones:");
                                 }),
                                 {{20, 8}}}},
                               [](const QString& path) { return ReadHeatingCoolingRates(path).problem; });
}

TEST(ViewerFixedFieldRecords, EveryFieldOfAPopulationFilesRowsCutByAColumnIsRefusedNamingItsLine)
{
    for (const ExampleRun* run : {&HeatedTimeDependentRun(), &SphereNonlocalRun()}) {
        SCOPED_TRACE(run->name);
        const fs::path directory = RunDirectoryOf(*run);
        ASSERT_FALSE(directory.empty());
        const fs::path file = StepFile(directory, 1, ".pop");
        const std::string text = ReadFileText(file);
        const auto startsWith = [](const char* start) {
            return [start](const std::string& line) { return StartsWith(line, start); };
        };
        const std::size_t group =
            LineNumberAfter(text, LineNumberOf(text, startsWith("# Energy Levels, collapsed")), IsRecord) + 1;
        const std::size_t zone = LineNumberOf(text, startsWith("# DCA zone index"), 2);
        std::vector<FixedField> heading{{20, 6}, {52, 6}};
        if (LineOf(text, zone).size() >= 91)
            heading.push_back({80, 12});
        const std::size_t population = LineNumberAfter(text, zone, IsRecord) + 1;
        ExpectEveryCutFieldRefused(file,
                                   {{"group 2", group, {{1, 6}, {13, 2}, {25, 2}, {37, 10}}},
                                    {"the second zone's heading", zone, heading},
                                    {"its second group's population", population, {{1, 6}, {13, 12}}}},
                                   [](const QString& path) { return ReadPopulationFile(path).problem; });
    }
}

TEST(ViewerFixedFieldRecords, EveryFieldOfASummarysSignalCutByAColumnIsRefusedNamingItsLine)
{
    const fs::path directory = RunDirectoryOf(SlabRun());
    ASSERT_FALSE(directory.empty());
    const fs::path sim = StepFile(directory, 1, ".sim");
    const std::string summary = ReadFileText(sim);
    ExpectEveryCutFieldRefused(
        sim,
        {{"the time", LineNumberOf(summary, [](const std::string& l) { return StartsWith(l, "time ="); }), {{7, 15}}},
         {"the X-ray diode", LineNumberOf(summary, [](const std::string& l) { return StartsWith(l, "xrd001"); }),
          {{11, 12}}},
         {"the diodes' count",
          LineNumberOf(summary, [](const std::string& l) { return StartsWith(l, "count_xrd ="); }), {{12, 2}}}},
        [](const QString& path) { return ReadSimulationSummary(path).problem; });
    const fs::path log = StepFile(directory, 1, ".log");
    const std::string output = ReadFileText(log);
    const std::size_t block = LineNumberOf(output, [](const std::string& l) {
        return StartsWith(l, "FFC Fluxes For Each Filter Response Function");
    });
    const std::size_t first =
        LineNumberAfter(output, block, [](const std::string& l) { return StartsWith(l, "      1 "); });
    ExpectEveryCutFieldRefused(log, {{"framing camera 1", first, {{1, 7}, {19, 12}}}},
                               [](const QString& path) { return ReadFramingCameraSignals(path).problem; });
}

// The text with a blank before the first column of `field` on line
// `number`: the field written a column too wide, the rest of the line a
// column to the right ("time =  0.00000000E+0" and a "0" past the field).
std::string WithFieldWidened(const std::string& text, std::size_t number, FixedField field)
{
    std::size_t start = 0;
    for (std::size_t n = 1; n < number; ++n)
        start = text.find('\n', start) + 1;
    return std::string(text).insert(start + static_cast<std::size_t>(field.firstColumn) - 1, 1, ' ');
}

// A file of a run, the header lines whose fields a reader takes, and the
// reader's message.
struct HeaderFile {
    std::string what;
    fs::path file;
    std::vector<RecordLine> lines;
    ProblemOf problemOf;
};

// The header lines of an image file's fields, as the run writes them: the
// grid's numbers, the format type and the counts of `countLabels`, as
// ImageHeaderLines gives them, and the first of each of `listLabels'`
// values (1PE12.4 after "#    ", the label and "[001]:  ").
std::vector<RecordLine> ImageHeaderFieldLines(const std::string& text, const std::vector<std::string>& countLabels,
                                              const std::vector<std::string>& listLabels)
{
    const auto with = [&text](const std::string& part) {
        return LineNumberOf(text, [&part](const std::string& line) { return Contains(line, part); });
    };
    std::vector<RecordLine> lines = ImageHeaderLines(text, countLabels);
    for (const std::string& label : listLabels)
        lines.push_back({label, with(label + "[001]:"), {{static_cast<int>(label.size()) + 14, 12}}});
    return lines;
}

std::vector<HeaderFile> HeaderFiles()
{
    std::vector<HeaderFile> files;
    const fs::path slab = RunDirectoryOf(SlabRun());
    const std::string summary = ReadFileText(StepFile(slab, 1, ".sim"));
    const auto startsWith = [](const char* start) {
        return [start](const std::string& line) { return StartsWith(line, start); };
    };
    files.push_back({"summary",
                     StepFile(slab, 1, ".sim"),
                     {{"the time", LineNumberOf(summary, startsWith("time =")), {{7, 15}}},
                      {"the X-ray diode", LineNumberOf(summary, startsWith("xrd001")), {{4, 3}, {11, 12}}},
                      {"the diodes' count", LineNumberOf(summary, startsWith("count_xrd =")), {{12, 2}}}},
                     [](const QString& path) { return ReadSimulationSummary(path).problem; }});
    const fs::path images = StepFile(slab, 1, ".dti");
    files.push_back({"detector images", images,
                     ImageHeaderFieldLines(ReadFileText(images), kDetectorImageCounts, {"Plot photon energy"}),
                     ImageProblem});
    const fs::path surfaces = StepFile(slab, 1, ".ods");
    files.push_back({"iso-surfaces", surfaces,
                     ImageHeaderFieldLines(ReadFileText(surfaces), kIsoSurfaceCounts,
                                           {"Plot photon energy", "Optical depth iso-surf"}),
                     [](const QString& path) { return ReadIsoSurfaceFile(path).problem; }});
    const fs::path nonlocal = RunDirectoryOf(SphereNonlocalRun());
    const fs::path rates = StepFile(nonlocal, 1, ".hcr");
    const std::string ratesText = ReadFileText(rates);
    files.push_back({"heating and cooling rates",
                     rates,
                     {{"the least energy", LineNumberOf(ratesText, startsWith("# Minimum Photon")), {{41, 12}}},
                      {"the greatest energy", LineNumberOf(ratesText, startsWith("# Maximum Photon")), {{41, 12}}},
                      {"the zone count", LineNumberOf(ratesText, startsWith("# Number of Zones:")), {{20, 8}}}},
                     [](const QString& path) { return ReadHeatingCoolingRates(path).problem; }});
    for (const fs::path& directory : {RunDirectoryOf(HeatedTimeDependentRun()), nonlocal}) {
        const fs::path populations = StepFile(directory, 1, ".pop");
        const std::string text = ReadFileText(populations);
        const std::size_t zone = LineNumberOf(text, startsWith("# DCA zone index"), 2);
        std::vector<FixedField> heading{{20, 6}, {52, 6}};
        if (LineOf(text, zone).size() >= 91)
            heading.push_back({80, 12});
        files.push_back({"populations",
                         populations,
                         {{"the level count", LineNumberOf(text, startsWith("# Energy Levels From ATM")), {{33, 6}}},
                          {"the group count", LineNumberOf(text, startsWith("# Energy Levels, collapsed")), {{33, 6}}},
                          {"the second zone's heading", zone, heading}},
                         [](const QString& path) { return ReadPopulationFile(path).problem; }});
    }
    return files;
}

bool NamesColumns(const QString& problem)
{
    return problem.contains(QRegularExpression(QStringLiteral("\\bcolumns? \\d+")));
}

TEST(ViewerFixedFieldRecords, EveryHeaderFieldOneColumnTooWideIsRefusedNamingTheFileItsLineAndColumns)
{
    TempDir directory;
    for (const HeaderFile& header : HeaderFiles()) {
        ASSERT_EQ(header.problemOf(Q(header.file)).toStdString(), "") << header.file;
        const std::string text = ReadFileText(header.file);
        const fs::path copy = directory.path() / header.file.filename();
        for (const RecordLine& line : header.lines) {
            for (const FixedField& field : line.fields) {
                SCOPED_TRACE(header.what + ": " + line.what + ", line " + std::to_string(line.line) + ", columns " +
                             std::to_string(field.firstColumn) + "-" + std::to_string(field.LastColumn()));
                WriteFileText(copy, WithFieldWidened(text, line.line, field));
                const QString problem = header.problemOf(Q(copy));
                EXPECT_TRUE(problem.startsWith(Q(copy.filename()) + QLatin1Char(':'))) << problem.toStdString();
                EXPECT_TRUE(NamesLine(problem, line.line)) << problem.toStdString();
                EXPECT_TRUE(NamesColumns(problem)) << problem.toStdString();
            }
        }
    }
}

TEST(ViewerFixedFieldRecords, ARefusalQuotesANulATabAndOtherUnprintableBytesEscaped)
{
    static constexpr char16_t kUnprintable[] = u"a\0b\tc\x1b\x7f\xe9\\d";
    EXPECT_EQ(EscapedText(QStringView(kUnprintable, std::size(kUnprintable) - 1)).toStdString(),
              "a\\0b\\tc\\x1B\\x7F\\xE9\\\\d");
    // A header line and a record, each with a tab inside a field and a NUL
    // after the line's last field.
    const fs::path slab = RunDirectoryOf(SlabRun());
    const struct {
        fs::path file;
        std::string line;  // the start of the damaged line
        ProblemOf problemOf;
    } cases[] = {
        {StepFile(slab, 1, ".sim"), "time =", [](const QString& path) { return ReadSimulationSummary(path).problem; }},
        {StepFile(slab, 1, ".dti"), "#    Plot photon energy[001]:", ImageProblem},
        {StepFile(RunDirectoryOf(SphereNonlocalRun()), 1, ".hcr"), "# Minimum Photon Energy",
         [](const QString& path) { return ReadHeatingCoolingRates(path).problem; }},
        {StepFile(RunDirectoryOf(HeatedTimeDependentRun()), 1, ".pop"), "# DCA zone index",
         [](const QString& path) { return ReadPopulationFile(path).problem; }},
        {StepFile(slab, 1, ".sis"), "", [](const QString& path) { return ReadIntegratedSpectrum(path).problem; }},
    };
    TempDir directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string() + " \"" + c.line + "\"");
        std::string text = ReadFileText(c.file);
        const std::size_t start = c.line.empty() ? 0 : text.find("\n" + c.line) + 1;
        ASSERT_TRUE(c.line.empty() || start > 0) << "no such line";
        const std::size_t end = text.find('\n', start);
        const std::size_t digit = text.find_first_of("0123456789", start + c.line.size());
        ASSERT_LT(digit, end);
        ASSERT_EQ(text[digit - 1], ' ');
        text[digit - 1] = '\t';
        text.insert(end, std::string_view("\0", 1));
        const fs::path copy = directory.path() / c.file.filename();
        WriteFileText(copy, text);
        const std::string problem = c.problemOf(Q(copy)).toStdString();
        EXPECT_NE(problem.find("\\t"), std::string::npos) << problem;
        EXPECT_NE(problem.find("\\0"), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\t'), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\0'), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace didevod::test::fixed_field_records
