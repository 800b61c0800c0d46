#include "viewer/image_plane_files.h"

#include "viewer/fixed_fields.h"
#include "viewer/result_lines.h"
#include "viewer/value_room.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

constexpr int kDetectorImageFormat = 3;
constexpr int kIsoSurfaceFormat = 1;

// A record continues on at most this many lines.
constexpr int kMostContinuationLines = 100;

// How a file's records are laid out, field by field as the run writes
// them.
struct RecordLayout {
    std::vector<FixedField> lead;      // the fields before the value list, the pixel index the last of them
    std::vector<int> keptLead;         // lead fields that are values of the pixel, in front of the list
    int valueWidth = 0;                // columns of each value of the list
    qsizetype continuationIndent = 0;  // blanks that open a line continuing a record, before its values
    int valuesPerLine = 0;             // of the list, on the first line and on each continuation line

    int LeadFields() const { return static_cast<int>(lead.size()); }
    // The longest value list a record holds.
    std::int64_t MostListed() const { return std::int64_t{valuesPerLine} * (1 + kMostContinuationLines); }
};

// What the header lines say.
struct Header {
    int formatType = -1;
    bool gridFound = false;
    ImagePlaneGrid grid;
    int ffc = 0;
    int xrd = 0;
    int schlieren = 0;
    int shadowgraphy = 0;
    int plotEnergyCount = 0;
    int isoSurfaceCount = 0;
    std::vector<double> plotEnergies;
    std::vector<double> isoSurfaceDepths;
    unsigned countsRead = 0;  // a bit for each count line read, in the order ReadHeaderLine lists them
    QString problem;          // the first line that does not read as it should
};

// The bits of Header::countsRead.
constexpr unsigned kFormatTypeRead = 1u << 0;
constexpr unsigned kFilterCountsRead = 1u << 1 | 1u << 2;
constexpr unsigned kImageCountsRead = 1u << 3 | 1u << 4;
constexpr unsigned kPlotEnergyCountRead = 1u << 5;
constexpr unsigned kIsoSurfaceCountRead = 1u << 6;

// The header bytes read when a run is opened, to list a file's quantities:
// more than any header a run writes (a few thousand lines of energies,
// depths and filter paths); the view of a quantity reads the header whole.
constexpr qint64 kMostHeaderBytesAtOpening = qint64{1} << 20;

// The value of a photon energy's or an iso-surface's line, after its label's
// "]:", "('#    Plot photon energy[',I3.3,']:  ',1PE12.4)"; nullopt, with
// the fault, when it does not read.
std::optional<double> ListedValue(const QString& line, QString& fault)
{
    const qsizetype at = line.indexOf(QLatin1String("]:"));
    if (at < 0) {
        fault = QStringLiteral("it has no \"]:\" before its value");
        return std::nullopt;
    }
    const FieldReading reading = ReadLabelledField(line, {static_cast<int>(at) + 5, 12});
    fault = reading.fault;
    return reading.number;
}

// A grid line as the run writes it, "('#',T34,'D[x] (cm) =',1PE11.3,T60,
// 'D[y] (cm) =',1PE11.3)": each label at its column, each number in the
// field that follows it. The pixel counts are I8 fields, on a line that
// opens with the grid's title.
constexpr int kGridLabelColumns[] = {34, 60};

struct GridPair {
    double first = 0.0;
    double second = 0.0;
};

// The two numbers of the grid line of `letter` (N, D or L), with `fault`
// when the line does not read; nullopt and no fault for another line.
std::optional<GridPair> ReadGridPair(const QString& line, QChar letter, QString& fault)
{
    const bool counts = letter == QLatin1Char('N');
    const QString opening = counts ? QStringLiteral("#  Image Plane Grid Parameters:") : QStringLiteral("#");
    const QString unit = counts ? QString() : QStringLiteral(" (cm)");
    const int width = counts ? 8 : 11;
    for (const char* axes : {"xy", "rt"}) {
        const QString first = QStringLiteral("%1[%2]%3 =").arg(letter).arg(QLatin1Char(axes[0])).arg(unit);
        if (QStringView(line).mid(kGridLabelColumns[0] - 1, first.size()) != first)
            continue;
        const QString second = QStringLiteral("%1[%2]%3 =").arg(letter).arg(QLatin1Char(axes[1])).arg(unit);
        const FixedText labels[] = {{1, opening}, {kGridLabelColumns[0], first}, {kGridLabelColumns[1], second}};
        const FixedField fields[] = {{kGridLabelColumns[0] + static_cast<int>(first.size()), width},
                                     {kGridLabelColumns[1] + static_cast<int>(second.size()), width}};
        std::vector<double> numbers;
        if (!ReadFixedHeader(line, labels, fields, numbers, fault))
            return std::nullopt;
        return GridPair{numbers[0], numbers[1]};
    }
    return std::nullopt;
}

void ReadGridLine(const QString& line, Header& header, QString& fault)
{
    if (const auto counts = ReadGridPair(line, QLatin1Char('N'), fault)) {
        header.gridFound = counts->first >= 1 && counts->second >= 1 && std::trunc(counts->first) == counts->first &&
            std::trunc(counts->second) == counts->second;
        header.grid.disk = line.contains(QLatin1String("N[r]"));
        header.grid.count1 = header.gridFound ? static_cast<int>(counts->first) : 0;
        header.grid.count2 = header.gridFound ? static_cast<int>(counts->second) : 0;
    } else if (const auto spacings = ReadGridPair(line, QLatin1Char('D'), fault)) {
        header.grid.spacing1 = spacings->first;
        header.grid.spacing2 = spacings->second;
    } else if (const auto lengths = ReadGridPair(line, QLatin1Char('L'), fault)) {
        header.grid.length1 = lengths->first;
        header.grid.length2 = lengths->second;
    }
}

// Whether the line is one of the header's count lines; its count read into
// `header`, or `fault` when its field does not read.
bool ReadCountLine(const QString& line, Header& header, QString& fault)
{
    // The format type's "('#  File format type:',I4)", and each other
    // count's "(A,I3)" after its label padded to 40 columns.
    constexpr FixedField kFormatTypeField{21, 4};
    constexpr FixedField kCountField{41, 3};
    const struct {
        const char* label;
        FixedField field;
        int Header::*count;
    } counts[] = {{"File format type:", kFormatTypeField, &Header::formatType},
                  {"Number of FFC Filter Response Fns:", kCountField, &Header::ffc},
                  {"Number of XRD Filter Response Fns:", kCountField, &Header::xrd},
                  {"Number of Schlieren images:", kCountField, &Header::schlieren},
                  {"Number of Shadowgraphy images:", kCountField, &Header::shadowgraphy},
                  {"Number of plot photon energies:", kCountField, &Header::plotEnergyCount},
                  {"Number of optical depth iso-surfs:", kCountField, &Header::isoSurfaceCount}};
    for (std::size_t c = 0; c < std::size(counts); ++c) {
        const auto& entry = counts[c];
        const QLatin1String label(entry.label);
        const qsizetype at = line.indexOf(label);
        if (at < 0)
            continue;
        header.countsRead |= 1u << c;
        const FieldReading reading = ReadLabelledCount(line, entry.field, static_cast<int>(at + label.size()));
        if (reading.number)
            header.*entry.count = static_cast<int>(*reading.number);
        else
            fault = reading.fault;
        return true;
    }
    return false;
}

void ReadHeaderLine(const QString& line, qsizetype number, Header& header)
{
    QString fault;
    const bool energy = line.contains(QLatin1String("Plot photon energy["));
    if (energy || line.contains(QLatin1String("Optical depth iso-surf["))) {
        if (const std::optional<double> value = ListedValue(line, fault))
            (energy ? header.plotEnergies : header.isoSurfaceDepths).push_back(*value);
    } else if (!ReadCountLine(line, header, fault)) {
        ReadGridLine(line, header, fault);
    }
    if (!fault.isEmpty() && header.problem.isEmpty())
        header.problem =
            QStringLiteral("line %1 of the header reads \"%2\": %3.").arg(number).arg(QuotedLine(line), fault);
}

QString EnergyText(double energy)
{
    return QString::number(energy, 'g', 6);
}

std::vector<ImageQuantity> DetectorImageQuantities(const Header& header)
{
    const QString intensity = QStringLiteral("erg/cm^2/s/sr");
    std::vector<ImageQuantity> quantities{{QStringLiteral("Image-point value"), intensity}};
    for (int m = 1; m <= header.ffc; ++m)
        quantities.push_back({QStringLiteral("Framing camera %1").arg(m), intensity});
    for (int m = 1; m <= header.xrd; ++m)
        quantities.push_back({QStringLiteral("X-ray diode %1").arg(m), intensity});
    quantities.push_back({QStringLiteral("Areal density"), QStringLiteral("g/cm^2")});
    for (double energy : header.plotEnergies)
        quantities.push_back({QStringLiteral("log10 of the intensity at %1 eV").arg(EnergyText(energy)),
                              QStringLiteral("log10 erg/cm^2/s/sr/eV")});
    for (double energy : header.plotEnergies)
        quantities.push_back({QStringLiteral("Optical depth at %1 eV").arg(EnergyText(energy)), QString()});
    if (header.schlieren > 0)
        quantities.push_back({QStringLiteral("Schlieren value"), QString()});
    if (header.shadowgraphy > 0)
        quantities.push_back({QStringLiteral("Shadowgraphy value"), QString()});
    return quantities;
}

std::int64_t DetectorImageQuantityCount(const Header& header)
{
    const auto energies = static_cast<std::int64_t>(header.plotEnergies.size());
    return 2 + std::int64_t{header.ffc} + header.xrd + 2 * energies + (header.schlieren > 0 ? 1 : 0) +
        (header.shadowgraphy > 0 ? 1 : 0);
}

std::vector<ImageQuantity> IsoSurfaceQuantities(const Header& header)
{
    std::vector<ImageQuantity> quantities;
    for (double energy : header.plotEnergies)
        for (double depth : header.isoSurfaceDepths)
            quantities.push_back({QStringLiteral("Depth of optical depth %1 at %2 eV")
                                      .arg(QString::number(depth, 'g', 6), EnergyText(energy)),
                                  QStringLiteral("fraction of the line of sight")});
    return quantities;
}

std::int64_t IsoSurfaceQuantityCount(const Header& header)
{
    return static_cast<std::int64_t>(header.plotEnergies.size()) *
        static_cast<std::int64_t>(header.isoSurfaceDepths.size());
}

// The header's promises that the files' own lists must keep.
QString HeaderProblem(const Header& header, int formatType)
{
    if (!header.problem.isEmpty())
        return header.problem;
    if (header.formatType != formatType)
        return QStringLiteral("the header does not give file format type %1.").arg(formatType);
    if (!header.gridFound)
        return QStringLiteral("the header gives no image-plane grid with pixels in it.");
    if (header.grid.PixelCount() == 0 || header.grid.PixelCount() > kMostImagePixels)
        return QStringLiteral("the image-plane grid of %1 x %2 pixels holds more than the %3 pixels an image view "
                              "holds.")
            .arg(header.grid.count1)
            .arg(header.grid.count2)
            .arg(kMostImagePixels);
    if (static_cast<int>(header.plotEnergies.size()) != header.plotEnergyCount)
        return QStringLiteral("the header announces %1 plot photon energies and lists %2.")
            .arg(header.plotEnergyCount)
            .arg(header.plotEnergies.size());
    if (static_cast<int>(header.isoSurfaceDepths.size()) != header.isoSurfaceCount)
        return QStringLiteral("the header announces %1 iso-surfaces and lists %2.")
            .arg(header.isoSurfaceCount)
            .arg(header.isoSurfaceDepths.size());
    return QString();
}

// Whether the bytes after the header can hold the records it announces:
// each number of a record takes two bytes at least, a digit and the blank
// or line end after it. A file that cannot is damaged, and no list is made
// to the header's word.
QString CapacityProblem(const ImagePlaneGrid& grid, std::int64_t numbersPerRecord, qint64 bytesAfterHeader)
{
    const std::int64_t pixels = grid.PixelCount();
    if (numbersPerRecord <= bytesAfterHeader / 2 / pixels)
        return QString();
    return QStringLiteral("the header announces %1 pixels of %2 numbers each, more than the %3 bytes after it "
                          "can hold.")
        .arg(pixels)
        .arg(numbersPerRecord)
        .arg(bytesAfterHeader);
}

bool StartsWithBlanks(const QString& line, qsizetype count)
{
    if (line.size() <= count)
        return false;
    for (qsizetype i = 0; i < count; ++i)
        if (line[i] != QLatin1Char(' '))
            return false;
    return true;
}

// How a kind of image-plane file is written.
struct FileKind {
    int formatType;
    RecordLayout layout;
    std::vector<ImageQuantity> (*quantitiesOf)(const Header&);
    std::int64_t (*quantityCountOf)(const Header&);  // the size of quantitiesOf's list, made or not
    unsigned countsNeeded;                           // the count lines its quantities depend on

    // Whether the header lines read so far give everything the file's
    // quantities depend on: its counts, and the energies and depths they
    // announce.
    bool QuantitiesKnown(const Header& header) const
    {
        return (header.countsRead & countsNeeded) == countsNeeded && header.gridFound &&
            static_cast<int>(header.plotEnergies.size()) >= header.plotEnergyCount &&
            static_cast<int>(header.isoSurfaceDepths.size()) >= header.isoSurfaceCount;
    }

    // The numbers of a pixel's record, its lead fields and its value list.
    std::int64_t NumbersPerRecord(const Header& header) const
    {
        return layout.LeadFields() + quantityCountOf(header) - static_cast<std::int64_t>(layout.keptLead.size());
    }
};

// x, y (E12.4), the image-point value (E11.3), the pixel index (I8); 90
// values (E11.3) a line, continuing 43 blanks in.
const FileKind kDetectorImages{kDetectorImageFormat,
                               {{{1, 12}, {13, 12}, {25, 11}, {36, 8}}, {2}, 11, 43, 90},
                               DetectorImageQuantities,
                               DetectorImageQuantityCount,
                               kFormatTypeRead | kFilterCountsRead | kImageCountsRead | kPlotEnergyCountRead};
// x, y (E13.4), the two end points of the line of sight (3E15.7 each, two
// blanks between them), the pixel index (I8); 50 values (E16.8) a line,
// continuing 118 blanks in.
const FileKind kIsoSurfaces{kIsoSurfaceFormat,
                            {{{1, 13}, {14, 13}, {27, 15}, {42, 15}, {57, 15}, {74, 15}, {89, 15}, {104, 15}, {119, 8}},
                             {},
                             16,
                             118,
                             50},
                            IsoSurfaceQuantities,
                            IsoSurfaceQuantityCount,
                            kFormatTypeRead | kPlotEnergyCountRead | kIsoSurfaceCountRead};

// Whether a record can hold the values the header announces: a header
// that announces more (filters, photon energies, iso-surfaces) is damaged,
// and no quantity is made to its word.
QString RecordLengthProblem(const FileKind& kind, std::int64_t numbersPerRecord)
{
    const std::int64_t listed = numbersPerRecord - kind.layout.LeadFields();
    if (listed <= kind.layout.MostListed())
        return QString();
    return QStringLiteral("the header announces %1 values a pixel, more than the %2 a record holds.")
        .arg(listed)
        .arg(kind.layout.MostListed());
}

// Where in a record the value of each quantity stands: the lead fields
// kept first, then the value list.
std::vector<std::size_t> QuantityFields(const RecordLayout& layout, std::size_t quantities)
{
    std::vector<std::size_t> fields;
    for (int k : layout.keptLead)
        fields.push_back(static_cast<std::size_t>(k));
    for (std::size_t q = fields.size(); q < quantities; ++q)
        fields.push_back(static_cast<std::size_t>(layout.LeadFields()) + q - layout.keptLead.size());
    return fields;
}

// The lead fields of a record's first line, appended to `fields`; false,
// with the fault, when one does not read.
bool AppendLeadFields(const QString& line, const RecordLayout& layout, std::vector<double>& fields, QString& fault)
{
    for (const FixedField& field : layout.lead) {
        const FieldReading reading = ReadFixedField(line, field);
        if (!reading.number) {
            fault = reading.fault;
            return false;
        }
        fields.push_back(*reading.number);
    }
    return true;
}

// The message of a damaged line of the record of `pixel` that opens at
// line `start`.
QString DamagedRecordProblem(const QString& path, qsizetype line, qsizetype start, std::size_t pixel,
                             const QString& fault)
{
    const QString where = line == start
        ? QStringLiteral("line %1, the record of pixel %2, is damaged: ").arg(line).arg(pixel)
        : QStringLiteral("line %1, in the record of pixel %2 (line %3), is damaged: ").arg(line).arg(pixel).arg(start);
    return FileProblem(path, where + fault + QLatin1Char('.'));
}

// Reads the records from the current line on, one per pixel in
// line-of-sight order, each with `valueCount` values after its lead fields,
// into the image's positions and the values of `kept` (of every quantity
// when none). Stops at the first record that breaks the layout, with a
// message that names its line.
void ReadRecords(const QString& path, ResultLines& lines, const RecordLayout& layout, std::size_t valueCount,
                 std::optional<std::size_t> kept, ImagePlaneFile& image, QString& problem)
{
    const std::size_t lead = layout.lead.size();
    const int listColumn = layout.lead.back().EndColumn();
    const int continuationColumn = static_cast<int>(layout.continuationIndent) + 1;
    const std::vector<std::size_t> fieldOf = QuantityFields(layout, image.values.size());
    std::vector<double> fields;
    QString fault;
    image.firstRecordLine = lines.Number();
    const std::int64_t continued =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(valueCount) - layout.valuesPerLine);
    image.linesPerRecord = 1 + static_cast<qsizetype>((continued + layout.valuesPerLine - 1) / layout.valuesPerLine);
    for (const QString* line = lines.Line(); line != nullptr; line = lines.Line()) {
        const qsizetype start = lines.Number();
        const std::size_t pixel = image.PixelCount() + 1;
        fields.clear();
        if (!AppendLeadFields(*line, layout, fields, fault) ||
            !AppendFixedFieldNumbers(*line, listColumn, layout.valueWidth, fields, fault)) {
            problem = DamagedRecordProblem(path, start, start, pixel, fault);
            return;
        }
        lines.Advance();
        if (fields[lead - 1] != static_cast<double>(pixel)) {
            problem = FileProblem(path, QStringLiteral("line %1 is not the record of pixel %2.").arg(start).arg(pixel));
            return;
        }
        for (line = lines.Line(); fields.size() < lead + valueCount && line != nullptr &&
             StartsWithBlanks(*line, layout.continuationIndent);
             line = lines.Line()) {
            if (!AppendFixedFieldNumbers(*line, continuationColumn, layout.valueWidth, fields, fault)) {
                problem = DamagedRecordProblem(path, lines.Number(), start, pixel, fault);
                return;
            }
            lines.Advance();
        }
        if (fields.size() != lead + valueCount) {
            problem = FileProblem(path,
                                  QStringLiteral("the record of pixel %1 (line %2) holds %3 values where "
                                                 "the header announces %4.")
                                      .arg(pixel)
                                      .arg(start)
                                      .arg(fields.size() - lead)
                                      .arg(valueCount));
            return;
        }
        image.x.push_back(fields[0]);
        image.y.push_back(fields[1]);
        for (std::size_t q = 0; q < image.values.size(); ++q)
            if (!kept || *kept == q)
                image.values[q].push_back(fields[fieldOf[q]]);
    }
}

// The header lines from the current line on, as far as the first that
// would take their bytes past `mostBytes`; the bytes read, each line taken
// as ending in one byte, in `bytes`, and whether the header ended within
// them in `ended`.
Header ReadHeader(ResultLines& lines, qint64 mostBytes, qint64& bytes, bool& ended)
{
    Header header;
    ended = true;
    for (const QString* line = lines.Line(); line != nullptr && line->startsWith(QLatin1Char('#')); line = lines.Line()) {
        if (bytes + line->size() + 1 > mostBytes) {
            ended = false;
            break;
        }
        ReadHeaderLine(*line, lines.Number(), header);
        bytes += line->size() + 1;
        lines.Advance();
    }
    return header;
}

// Room for the pixels' positions and the values kept: those of `kept`, or
// of every quantity.
void MakeRoom(ImagePlaneFile& image, std::optional<std::size_t> kept)
{
    const auto pixels = static_cast<std::size_t>(image.grid.PixelCount());
    ReserveValueRoom(image.x, pixels);
    ReserveValueRoom(image.y, pixels);
    image.values.resize(image.quantities.size());
    for (std::size_t q = 0; q < image.values.size(); ++q)
        if (!kept || *kept == q)
            ReserveValueRoom(image.values[q], pixels);
}

// Reads the header into the image's grid and quantities; the message of a
// header that is damaged or that the file cannot back, and then nothing
// is kept. Of HeaderLines, only the header's first bytes are read: the
// file's quantities when they give them all, a message when they do not;
// what follows them is checked when the file is read whole.
QString ReadCheckedHeader(const QString& path, ResultLines& lines, const FileKind& kind, ResultPart part,
                          ImagePlaneFile& image)
{
    const qint64 mostBytes =
        part == ResultPart::HeaderLines ? kMostHeaderBytesAtOpening : std::numeric_limits<qint64>::max();
    qint64 headerBytes = 0;
    bool ended = true;
    const Header header = ReadHeader(lines, mostBytes, headerBytes, ended);
    if (!lines.Problem().isEmpty())
        return lines.Problem();
    if (lines.Empty())
        return FileProblem(path,
                           QStringLiteral("the file is empty: the step wrote no image (did it fail or was it "
                                          "stopped?)."));
    if (!ended && !kind.QuantitiesKnown(header))
        return FileProblem(path, QStringLiteral("the header's first %1 do not give every count, photon energy and "
                                                "iso-surface of the image: the file is damaged.")
                                     .arg(SizeText(mostBytes)));
    const std::int64_t numbers = kind.NumbersPerRecord(header);
    QString problem = HeaderProblem(header, kind.formatType);
    if (problem.isEmpty() && ended)
        problem = CapacityProblem(header.grid, numbers, std::max<qint64>(0, lines.FileSize() - headerBytes));
    if (problem.isEmpty())
        problem = RecordLengthProblem(kind, numbers);
    if (!problem.isEmpty())
        return FileProblem(path, problem);
    image.grid = header.grid;
    image.quantities = kind.quantitiesOf(header);
    return QString();
}

// Reads the records after the header into the image: the positions and the
// values of `kept` (of every quantity when none). The message when the file
// does not hold every pixel of the grid as it should, and then no pixel is
// kept.
QString ReadPixels(const QString& path, ResultLines& lines, const FileKind& kind, std::optional<std::size_t> kept,
                   ImagePlaneFile& image)
{
    MakeRoom(image, kept);
    const std::size_t listed = image.quantities.size() - kind.layout.keptLead.size();
    QString problem;
    ReadRecords(path, lines, kind.layout, listed, kept, image, problem);
    // A record that breaks the layout, or a line too long, ends the
    // reading: how many records follow it is not known.
    const bool recordsCounted = problem.isEmpty() && lines.Problem().isEmpty();
    if (problem.isEmpty())
        problem = lines.Problem();
    if (problem.isEmpty() && lines.CutShort())
        problem = CutShortProblem(path);
    const auto expected = static_cast<std::size_t>(image.grid.PixelCount());
    const std::size_t held = image.PixelCount();
    if (held == expected && problem.isEmpty())
        return problem;
    image.x = {};
    image.y = {};
    image.values = {};
    const QString counts = recordsCounted
        ? QStringLiteral("image has %1 pixels and the file holds %2 of them, so no image is shown.")
              .arg(expected)
              .arg(held)
        : QStringLiteral("image has %1 pixels, so no image is shown.").arg(expected);
    return problem.isEmpty() ? FileProblem(path, QStringLiteral("the ") + counts)
                             : problem + QStringLiteral(" The ") + counts;
}

// The file's header and, for the whole file, its pixels with the values of
// `kept` (all when none); nullopt when `stop` is set before the end.
std::optional<FileRead<ImagePlaneFile>> ReadImagePlaneFile(const QString& path, const FileKind& kind,
                                                           ResultPart part, std::optional<std::size_t> kept,
                                                           const std::atomic<bool>& stop)
{
    FileRead<ImagePlaneFile> read;
    read.data.path = path;
    ResultLines lines(path, stop);
    read.problem = ReadCheckedHeader(path, lines, kind, part, read.data);
    if (read.problem.isEmpty() && part == ResultPart::WholeFile)
        read.problem = ReadPixels(path, lines, kind, kept, read.data);
    if (lines.Stopped())
        return std::nullopt;
    return read;
}

const FileKind& KindOf(ImagePlaneKind kind)
{
    return kind == ImagePlaneKind::DetectorImage ? kDetectorImages : kIsoSurfaces;
}

}  // namespace

int ImagePlaneGrid::PixelCount() const
{
    if (count1 < 1 || count2 < 1)
        return 0;
    const std::int64_t count =
        disk ? (count2 == 1 ? count1 : std::int64_t{count1 - 1} * count2 + 1) : std::int64_t{count1} * count2;
    return count <= INT_MAX ? static_cast<int>(count) : 0;
}

QString ImagePlaneFile::PixelProblem(std::size_t pixel, const QString& what) const
{
    if (path.isEmpty())
        return QStringLiteral("pixel %1 ").arg(pixel + 1) + what;
    const qsizetype line = firstRecordLine + static_cast<qsizetype>(pixel) * linesPerRecord;
    return FileProblem(path, QStringLiteral("line %1, the record of pixel %2, ").arg(line).arg(pixel + 1) + what);
}

FileRead<ImagePlaneFile> ReadDetectorImageFile(const QString& path, ResultPart part)
{
    return *ReadImagePlaneFile(path, kDetectorImages, part, std::nullopt, NeverStopped());
}

FileRead<ImagePlaneFile> ReadIsoSurfaceFile(const QString& path, ResultPart part)
{
    return *ReadImagePlaneFile(path, kIsoSurfaces, part, std::nullopt, NeverStopped());
}

std::optional<FileRead<ImagePlaneFile>> ReadImageQuantity(const QString& path, ImagePlaneKind kind,
                                                          std::size_t quantity, const std::atomic<bool>& stop)
{
    return ReadImagePlaneFile(path, KindOf(kind), ResultPart::WholeFile, quantity, stop);
}
