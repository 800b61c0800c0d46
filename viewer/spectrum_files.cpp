#include "viewer/spectrum_files.h"

#include "viewer/fixed_fields.h"
#include "viewer/result_lines.h"

#include <span>

namespace {

// Equal neighbouring photon energies are accepted; a decrease is not.
QString DecreasingEnergyProblem(const QString& path, qsizetype index, const QString& shown)
{
    return FileProblem(path,
                       QStringLiteral("the photon energy of line %1 is below the one before it. The %2 before it "
                                      "are shown.")
                           .arg(index + 1)
                           .arg(shown));
}

// The columns of each line of a spectrum, as the run writes them.
// .sis and the lines of .sra: (1P,2E12.5).
constexpr FixedField kPointFields[] = {{1, 12}, {13, 12}};
// .srh, .srv: (1P,3(E12.5,'  ')).
constexpr FixedField kStripFields[] = {{1, 12}, {15, 12}, {29, 12}};

QString LineProblem(const QString& path, qsizetype index, const QString& expected, const QString& line,
                    const QString& fault)
{
    return FileProblem(path,
                       QStringLiteral("line %1 should hold %2 but reads \"%3\": %4. The lines before it are shown.")
                           .arg(index + 1)
                           .arg(expected, QuotedLine(line), fault));
}

// Whether the current line holds the numbers of `fields`, which are then in
// `numbers`; when it does not, the message says why.
bool NumbersOfLine(const QString& path, ResultLines& lines, std::span<const FixedField> fields,
                   const QString& expected, std::vector<double>& numbers, QString& problem)
{
    QString fault;
    if (ReadFixedRecord(*lines.Line(), fields, numbers, fault))
        return true;
    problem = LineProblem(path, lines.Number() - 1, expected, *lines.Line(), fault);
    return false;
}

// The message of the lines' end, when it is one: a line too long, or a
// file cut short (whose lines before it are shown).
void EndProblem(const QString& path, const ResultLines& lines, const QString& shown, QString& problem)
{
    if (!problem.isEmpty())
        return;
    if (!lines.Problem().isEmpty())
        problem = lines.Problem();
    else if (lines.CutShort())
        problem = CutShortProblem(path) + QStringLiteral(" The ") + shown + QStringLiteral(" before it are shown.");
}

// The space-resolved spectrum as its rows (energy, position, value) come,
// in blocks of one energy each: the strips are those of the first energy,
// and a later block that does not repeat them ends the spectrum.
class StripBlocks {
public:
    explicit StripBlocks(const QString& path) : path_(path) {}

    // Takes the row of line `line` (counted from 0); false, with the
    // message, when the block it completes breaks the order, and the
    // spectrum ends before that block.
    bool Take(const std::vector<double>& row, qsizetype line, QString& problem);
    // The spectrum of the whole blocks; the message of a last block that is
    // not whole when there is no other.
    ResolvedSpectrum Finish(QString& problem);

private:
    struct Row {
        double energy;
        double position;
        double value;
    };

    // Closes the first block, whose rows give the strips.
    void TakeStrips();
    // Adds the block of rows when it keeps the order; false, with the
    // message, when it does not.
    bool AddBlock(QString& problem);

    const QString& path_;
    ResolvedSpectrum spectrum_;
    std::vector<Row> block_;   // the rows of the block being read
    qsizetype blockLine_ = 0;  // the line that opens it
    bool stripsKnown_ = false;
};

bool StripBlocks::Take(const std::vector<double>& row, qsizetype line, QString& problem)
{
    // The photon grid may hold an energy more than once: the first block's
    // strips end where its first position comes round again, not only
    // where the energy changes.
    if (!stripsKnown_ && !block_.empty() &&
        (row[0] != block_.front().energy || row[1] == block_.front().position))
        TakeStrips();
    if (block_.empty())
        blockLine_ = line;
    block_.push_back({row[0], row[1], row[2]});
    if (stripsKnown_ && block_.size() == spectrum_.positions.size())
        return AddBlock(problem);
    return true;
}

void StripBlocks::TakeStrips()
{
    for (const Row& row : block_)
        spectrum_.positions.push_back(row.position);
    stripsKnown_ = true;
    QString none;  // the first block is in order by its making
    AddBlock(none);
}

bool StripBlocks::AddBlock(QString& problem)
{
    const double energy = block_.front().energy;
    if (!spectrum_.energies.empty() && energy < spectrum_.energies.back()) {
        problem = DecreasingEnergyProblem(path_, blockLine_, QStringLiteral("energies"));
        return false;
    }
    for (std::size_t t = 0; t < block_.size(); ++t) {
        if (block_[t].energy != energy || block_[t].position != spectrum_.positions[t]) {
            problem = FileProblem(path_,
                                  QStringLiteral("line %1 breaks the order of energies and strip "
                                                 "positions. The energies before it are shown.")
                                      .arg(blockLine_ + static_cast<qsizetype>(t) + 1));
            return false;
        }
    }
    spectrum_.energies.push_back(energy);
    for (const Row& row : block_)
        spectrum_.values.push_back(row.value);
    block_.clear();
    return true;
}

ResolvedSpectrum StripBlocks::Finish(QString& problem)
{
    if (!stripsKnown_ && !block_.empty())
        TakeStrips();
    if (!block_.empty() && problem.isEmpty())
        problem = FileProblem(path_,
                              QStringLiteral("the last energy has only %1 of its %2 strips. The energies "
                                             "before it are shown.")
                                  .arg(block_.size())
                                  .arg(spectrum_.positions.size()));
    return std::move(spectrum_);
}

QString EmptyProblem(const QString& path, const QString& what)
{
    return FileProblem(path,
                       QStringLiteral("the file is empty: the step wrote no ") + what +
                           QStringLiteral(" (did it fail or was it stopped?)."));
}

// Whether the line is a "#" that opens or closes a pixel's position, blanks
// after it allowed.
bool IsBlockMark(const QString& line)
{
    return line.startsWith(QLatin1Char('#')) && QStringView(line).mid(1).trimmed().isEmpty();
}

// Whether the current line opens the block of a pixel of the all-pixel file:
// a "#" line, the pixel's position (2E12.5: two fields that may touch) and
// a "#" line; when it does not, why.
bool OpensPixelBlock(ResultLines& lines, QString& fault)
{
    const QString* open = lines.Line();
    const QString* position = lines.Line(1);
    const QString* close = lines.Line(2);
    if (close == nullptr || !IsBlockMark(*open) || !IsBlockMark(*close))
        return false;
    std::vector<double> numbers;
    if (ReadFixedRecord(*position, kPointFields, numbers, fault))
        return true;
    fault = QStringLiteral("its position line %1 is damaged: %2").arg(lines.Number() + 1).arg(fault);
    return false;
}

// One pixel's block of the all-pixel file from the current line: its
// spectrum lines up to the next block; nullopt (with the message) when the
// block is not laid out as written.
std::optional<Spectrum> PixelBlock(const QString& path, ResultLines& lines, QString& problem)
{
    if (QString fault; !OpensPixelBlock(lines, fault)) {
        problem = FileProblem(path,
                              QStringLiteral("line %1 does not open the block of a pixel%2. The pixels before "
                                             "it are shown.")
                                  .arg(lines.Number())
                                  .arg(fault.isEmpty() ? QString() : QStringLiteral(": ") + fault));
        return std::nullopt;
    }
    lines.Advance(3);
    Spectrum spectrum;
    std::vector<double> numbers;
    for (; lines.Line() != nullptr && !IsBlockMark(*lines.Line()); lines.Advance()) {
        if (!NumbersOfLine(path, lines, kPointFields, QStringLiteral("a photon energy and an intensity"), numbers,
                           problem))
            return std::nullopt;
        if (!spectrum.energies.empty() && numbers[0] < spectrum.energies.back()) {
            problem = DecreasingEnergyProblem(path, lines.Number() - 1, QStringLiteral("pixels"));
            return std::nullopt;
        }
        spectrum.energies.push_back(numbers[0]);
        spectrum.values.push_back(numbers[1]);
    }
    return spectrum;
}

// The pixels' values, pixel after pixel, as a resolved spectrum's, energy
// after energy.
std::vector<double> EnergyAfterEnergy(const std::vector<double>& byPixel, std::size_t energies)
{
    const std::size_t pixels = energies == 0 ? 0 : byPixel.size() / energies;
    std::vector<double> values(pixels * energies);
    for (std::size_t p = 0; p < pixels; ++p)
        for (std::size_t e = 0; e < energies; ++e)
            values[e * pixels + p] = byPixel[p * energies + e];
    return values;
}

}  // namespace

FileRead<Spectrum> ReadIntegratedSpectrum(const QString& path)
{
    return *ReadIntegratedSpectrum(path, NeverStopped());
}

std::optional<FileRead<Spectrum>> ReadIntegratedSpectrum(const QString& path, const std::atomic<bool>& stop)
{
    FileRead<Spectrum> read;
    ResultLines lines(path, stop);
    std::vector<double> numbers;
    for (; lines.Line() != nullptr; lines.Advance()) {
        if (!NumbersOfLine(path, lines, kPointFields, QStringLiteral("a photon energy and a spectral flux"), numbers,
                           read.problem))
            break;
        if (!read.data.energies.empty() && numbers[0] < read.data.energies.back()) {
            read.problem = DecreasingEnergyProblem(path, lines.Number() - 1, QStringLiteral("lines"));
            break;
        }
        read.data.energies.push_back(numbers[0]);
        read.data.values.push_back(numbers[1]);
    }
    if (lines.Stopped())
        return std::nullopt;
    EndProblem(path, lines, QStringLiteral("lines"), read.problem);
    if (read.data.energies.empty() && read.problem.isEmpty())
        read.problem = EmptyProblem(path, QStringLiteral("spectrum"));
    return read;
}

FileRead<ResolvedSpectrum> ReadResolvedSpectrum(const QString& path)
{
    return *ReadResolvedSpectrum(path, NeverStopped());
}

std::optional<FileRead<ResolvedSpectrum>> ReadResolvedSpectrum(const QString& path, const std::atomic<bool>& stop)
{
    FileRead<ResolvedSpectrum> read;
    ResultLines lines(path, stop);
    StripBlocks blocks(path);
    std::vector<double> row;
    for (; lines.Line() != nullptr; lines.Advance())
        if (!NumbersOfLine(path, lines, kStripFields,
                           QStringLiteral("a photon energy, a strip position and a spectral flux"),
                           row, read.problem) ||
            !blocks.Take(row, lines.Number() - 1, read.problem))
            break;
    if (lines.Stopped())
        return std::nullopt;
    EndProblem(path, lines, QStringLiteral("lines"), read.problem);
    read.data = blocks.Finish(read.problem);
    if (read.data.energies.empty() && read.problem.isEmpty())
        read.problem = EmptyProblem(path, QStringLiteral("space-resolved spectrum"));
    return read;
}

FileRead<ResolvedSpectrum> ReadPixelSpectra(const QString& path)
{
    return *ReadPixelSpectra(path, NeverStopped());
}

std::optional<FileRead<ResolvedSpectrum>> ReadPixelSpectra(const QString& path, const std::atomic<bool>& stop)
{
    FileRead<ResolvedSpectrum> read;
    ResultLines lines(path, stop);
    std::vector<double> byPixel;  // pixel after pixel
    std::size_t pixels = 0;
    while (lines.Line() != nullptr) {
        std::optional<Spectrum> pixel = PixelBlock(path, lines, read.problem);
        if (!pixel)
            break;
        if (pixels > 0 && pixel->energies != read.data.energies) {
            read.problem = FileProblem(path,
                                       QStringLiteral("pixel %1 has other photon energies than pixel 1. The "
                                                      "pixels before it are shown.")
                                           .arg(pixels + 1));
            break;
        }
        if (pixels == 0)
            read.data.energies = std::move(pixel->energies);
        byPixel.insert(byPixel.end(), pixel->values.begin(), pixel->values.end());
        ++pixels;
    }
    if (lines.Stopped())
        return std::nullopt;
    // The last block of a file cut short may lack energies.
    if (lines.CutShort() && read.problem.isEmpty()) {
        read.problem = CutShortProblem(path) + QStringLiteral(" The pixels before the last are shown.");
        if (pixels > 0) {
            --pixels;
            byPixel.resize(pixels * read.data.energies.size());
        }
    }
    EndProblem(path, lines, QStringLiteral("pixels"), read.problem);
    if (pixels == 0) {
        read.data.energies.clear();
        if (read.problem.isEmpty())
            read.problem = EmptyProblem(path, QStringLiteral("pixel spectra"));
        return read;
    }
    for (std::size_t p = 0; p < pixels; ++p)
        read.data.positions.push_back(static_cast<double>(p + 1));
    read.data.values = EnergyAfterEnergy(byPixel, read.data.energies.size());
    return read;
}
