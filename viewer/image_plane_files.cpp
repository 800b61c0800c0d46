#include "viewer/image_plane_files.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

constexpr int kDetectorImageFormat = 3;
constexpr int kIsoSurfaceFormat = 1;

// A record continues on at most this many lines.
constexpr int kMostContinuationLines = 100;

// How a file's records are laid out.
struct RecordLayout {
    int leadFields = 0;                // fields before the value list, the pixel index the last of them
    std::vector<int> keptLead;         // lead fields that are values of the pixel, in front of the list
    qsizetype continuationIndent = 0;  // blanks that open a line continuing a record
    int valuesPerLine = 0;             // of the list, on the first line and on each continuation line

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
    QString problem;  // the first line that does not read as it should
};

// The text after the label on the line, or nullopt when the label is not on it.
std::optional<QStringView> TextAfter(const QString& line, QLatin1String label)
{
    const qsizetype at = line.indexOf(label);
    return at < 0 ? std::nullopt : std::optional<QStringView>(QStringView(line).mid(at + label.size()));
}

std::optional<double> NumberAfter(const QString& line, QLatin1String label)
{
    const std::optional<QStringView> text = TextAfter(line, label);
    return text ? ParseResultNumber(text->trimmed()) : std::nullopt;
}

// "N[x] = 5  N[y] = 3", "D[r] (cm) = ...", the two numbers of a grid line.
std::optional<std::pair<double, double>> GridPair(const QString& line, QChar letter)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(([NDL])\[([xr])\](?: \(cm\))? =\s*(\S+)\s+\1\[([yt])\](?: \(cm\))? =\s*(\S+))"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch() || match.captured(1) != letter)
        return std::nullopt;
    const std::optional<double> first = ParseResultNumber(match.capturedView(3));
    const std::optional<double> second = ParseResultNumber(match.capturedView(5));
    if (!first || !second)
        return std::nullopt;
    return std::pair(*first, *second);
}

void ReadGridLine(const QString& line, Header& header)
{
    if (const auto counts = GridPair(line, QLatin1Char('N'))) {
        header.gridFound =
            counts->first >= 1 && counts->second >= 1 && counts->first <= INT_MAX && counts->second <= INT_MAX;
        header.grid.disk = line.contains(QLatin1String("N[r]"));
        header.grid.count1 = header.gridFound ? static_cast<int>(counts->first) : 0;
        header.grid.count2 = header.gridFound ? static_cast<int>(counts->second) : 0;
    } else if (const auto spacings = GridPair(line, QLatin1Char('D'))) {
        header.grid.spacing1 = spacings->first;
        header.grid.spacing2 = spacings->second;
    } else if (const auto lengths = GridPair(line, QLatin1Char('L'))) {
        header.grid.length1 = lengths->first;
        header.grid.length2 = lengths->second;
    }
}

void ReadHeaderLine(const QString& line, Header& header)
{
    const struct {
        const char* label;
        int Header::*count;
    } counts[] = {{"File format type:", &Header::formatType},
                  {"Number of FFC Filter Response Fns:", &Header::ffc},
                  {"Number of XRD Filter Response Fns:", &Header::xrd},
                  {"Number of Schlieren images:", &Header::schlieren},
                  {"Number of Shadowgraphy images:", &Header::shadowgraphy},
                  {"Number of plot photon energies:", &Header::plotEnergyCount},
                  {"Number of optical depth iso-surfs:", &Header::isoSurfaceCount}};
    for (const auto& entry : counts) {
        if (const std::optional<QStringView> text = TextAfter(line, QLatin1String(entry.label))) {
            bool ok = false;
            const int value = text->trimmed().toInt(&ok);
            if (ok && value >= 0)
                header.*entry.count = value;
            else if (header.problem.isEmpty())
                header.problem = QStringLiteral("the header line \"%1\" gives no count.").arg(QuotedLine(line));
            return;
        }
    }
    if (const std::optional<double> energy = NumberAfter(line, QLatin1String("]:", 2));
        energy && line.contains(QLatin1String("Plot photon energy["))) {
        header.plotEnergies.push_back(*energy);
    } else if (energy && line.contains(QLatin1String("Optical depth iso-surf["))) {
        header.isoSurfaceDepths.push_back(*energy);
    } else {
        ReadGridLine(line, header);
    }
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
    if (header.formatType != formatType)
        return QStringLiteral("the header does not give file format type %1.").arg(formatType);
    if (!header.problem.isEmpty())
        return header.problem;
    if (!header.gridFound)
        return QStringLiteral("the header gives no image-plane grid with pixels in it.");
    if (header.grid.PixelCount() == 0)
        return QStringLiteral("the image-plane grid of %1 x %2 pixels is too large to show.")
            .arg(header.grid.count1)
            .arg(header.grid.count2);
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

// The bytes of the file after its first `headerLines` lines, taken as
// ending in one byte each.
qint64 BytesAfterHeader(const ResultText& text, qsizetype headerLines)
{
    qint64 header = 0;
    for (qsizetype i = 0; i < headerLines; ++i)
        header += text.lines[i].size() + 1;
    return std::max<qint64>(0, text.fileSize - header);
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

// The records from line `first` on, one per pixel in line-of-sight order,
// each with `valueCount` values after its lead fields. Stops at the first
// record that breaks the layout, with a message.
std::vector<ImagePixel> ReadRecords(const QString& path, const QStringList& lines, qsizetype first,
                                    const RecordLayout& layout, std::size_t valueCount, QString& problem)
{
    std::vector<ImagePixel> pixels;
    const std::size_t lead = static_cast<std::size_t>(layout.leadFields);
    qsizetype i = first;
    while (i < lines.size()) {
        const qsizetype start = i;
        std::optional<std::vector<double>> fields = ParseResultNumbers(lines[i++]);
        const double expectedIndex = static_cast<double>(pixels.size() + 1);
        if (!fields || fields->size() < lead || (*fields)[lead - 1] != expectedIndex) {
            problem = FileProblem(
                path, QStringLiteral("line %1 is not the record of pixel %2.").arg(start + 1).arg(pixels.size() + 1));
            return pixels;
        }
        while (fields->size() < lead + valueCount && i < lines.size() &&
               StartsWithBlanks(lines[i], layout.continuationIndent)) {
            const std::optional<std::vector<double>> more = ParseResultNumbers(lines[i++]);
            if (!more)
                break;
            fields->insert(fields->end(), more->begin(), more->end());
        }
        if (fields->size() != lead + valueCount) {
            problem = FileProblem(path,
                                  QStringLiteral("the record of pixel %1 (line %2) holds %3 values where "
                                                 "the header announces %4.")
                                      .arg(pixels.size() + 1)
                                      .arg(start + 1)
                                      .arg(fields->size() - lead)
                                      .arg(valueCount));
            return pixels;
        }
        ImagePixel pixel{(*fields)[0], (*fields)[1], {}};
        for (int k : layout.keptLead)
            pixel.values.push_back((*fields)[static_cast<std::size_t>(k)]);
        pixel.values.insert(pixel.values.end(), fields->begin() + static_cast<std::ptrdiff_t>(lead), fields->end());
        pixels.push_back(std::move(pixel));
    }
    return pixels;
}

// How a kind of image-plane file is written.
struct FileKind {
    int formatType;
    RecordLayout layout;
    std::vector<ImageQuantity> (*quantitiesOf)(const Header&);
    std::int64_t (*quantityCountOf)(const Header&);  // the size of quantitiesOf's list, made or not

    // The numbers of a pixel's record, its lead fields and its value list.
    std::int64_t NumbersPerRecord(const Header& header) const
    {
        return layout.leadFields + quantityCountOf(header) - static_cast<std::int64_t>(layout.keptLead.size());
    }
};

// x, y, the image-point value, the pixel index; 90 values a line, continuing
// 43 blanks in.
const FileKind kDetectorImages{kDetectorImageFormat, {4, {2}, 43, 90}, DetectorImageQuantities,
                               DetectorImageQuantityCount};
// x, y, the two end points of the line of sight, the pixel index; 50 values
// a line, continuing 118 blanks in.
const FileKind kIsoSurfaces{kIsoSurfaceFormat, {9, {}, 118, 50}, IsoSurfaceQuantities, IsoSurfaceQuantityCount};

// Whether a record can hold the values the header announces: a header
// that announces more (filters, photon energies, iso-surfaces) is damaged,
// and no quantity is made to its word.
QString RecordLengthProblem(const FileKind& kind, std::int64_t numbersPerRecord)
{
    const std::int64_t listed = numbersPerRecord - kind.layout.leadFields;
    if (listed <= kind.layout.MostListed())
        return QString();
    return QStringLiteral("the header announces %1 values a pixel, more than the %2 a record holds.")
        .arg(listed)
        .arg(kind.layout.MostListed());
}

FileRead<ImagePlaneFile> ReadImagePlaneFile(const QString& path, const FileKind& kind, ResultPart part)
{
    FileRead<ImagePlaneFile> read;
    const ResultText text = ReadResultText(path, part);
    if (!text.problem.isEmpty()) {
        read.problem = text.problem;
        return read;
    }
    if (text.lines.isEmpty()) {
        read.problem = FileProblem(path,
                                   QStringLiteral("the file is empty: the step wrote no image (did it fail "
                                                  "or was it stopped?)."));
        return read;
    }
    Header header;
    qsizetype first = 0;
    for (; first < text.lines.size() && text.lines[first].startsWith(QLatin1Char('#')); ++first)
        ReadHeaderLine(text.lines[first], header);
    const std::int64_t numbers = kind.NumbersPerRecord(header);
    QString problem = HeaderProblem(header, kind.formatType);
    if (problem.isEmpty())
        problem = CapacityProblem(header.grid, numbers, BytesAfterHeader(text, first));
    if (problem.isEmpty())
        problem = RecordLengthProblem(kind, numbers);
    if (!problem.isEmpty()) {
        read.problem = FileProblem(path, problem);
        return read;
    }
    read.data.grid = header.grid;
    read.data.quantities = kind.quantitiesOf(header);
    if (part == ResultPart::HeaderLines)
        return read;
    const auto listed = static_cast<std::size_t>(numbers - kind.layout.leadFields);
    std::vector<ImagePixel> pixels = ReadRecords(path, text.lines, first, kind.layout, listed, read.problem);
    const std::size_t expected = static_cast<std::size_t>(header.grid.PixelCount());
    if (read.problem.isEmpty() && text.cutShort)
        read.problem = CutShortProblem(path);
    if (pixels.size() == expected && read.problem.isEmpty()) {
        read.data.pixels = std::move(pixels);
        return read;
    }
    const QString counts = QStringLiteral("image has %1 pixels and the file holds %2 of them, so no image is shown.")
                               .arg(expected)
                               .arg(pixels.size());
    read.problem = read.problem.isEmpty() ? FileProblem(path, QStringLiteral("the ") + counts)
                                          : read.problem + QStringLiteral(" The ") + counts;
    return read;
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

std::vector<double> ImagePlaneFile::Values(std::size_t q) const
{
    std::vector<double> values;
    values.reserve(pixels.size());
    for (const ImagePixel& pixel : pixels)
        values.push_back(pixel.values[q]);
    return values;
}

FileRead<ImagePlaneFile> ReadDetectorImageFile(const QString& path, ResultPart part)
{
    return ReadImagePlaneFile(path, kDetectorImages, part);
}

FileRead<ImagePlaneFile> ReadIsoSurfaceFile(const QString& path, ResultPart part)
{
    return ReadImagePlaneFile(path, kIsoSurfaces, part);
}
