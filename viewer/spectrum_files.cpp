#include "viewer/spectrum_files.h"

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

QString LineProblem(const QString& path, qsizetype index, const QString& expected, const QString& line)
{
    return FileProblem(path,
                       QStringLiteral("line %1 should hold %2 but reads \"%3\". The lines before it are shown.")
                           .arg(index + 1)
                           .arg(expected, QuotedLine(line)));
}

// The lines' numbers, `count` to a line, up to the first line that has not
// exactly that many (whose message is set).
std::vector<std::vector<double>> NumberRows(const QString& path, const ResultText& text, std::size_t count,
                                            const QString& expected, QString& problem)
{
    std::vector<std::vector<double>> rows;
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        std::optional<std::vector<double>> numbers = ParseResultNumbers(text.lines[i]);
        if (!numbers || numbers->size() != count) {
            problem = LineProblem(path, i, expected, text.lines[i]);
            return rows;
        }
        rows.push_back(std::move(*numbers));
    }
    if (text.cutShort)
        problem = CutShortProblem(path) + QStringLiteral(" The lines before it are shown.");
    return rows;
}

// The rows as (energy, position, value) blocks of one energy each: the
// strips are those of the first energy, and a later block that does not
// repeat them ends the spectrum.
ResolvedSpectrum BlocksOfRows(const QString& path, const std::vector<std::vector<double>>& rows, QString& problem)
{
    ResolvedSpectrum spectrum;
    if (rows.empty())
        return spectrum;
    // The photon grid may hold an energy more than once: the strips end
    // where the first position comes round again, not only where the
    // energy changes.
    for (const std::vector<double>& row : rows) {
        if (row[0] != rows.front()[0] || (!spectrum.positions.empty() && row[1] == rows.front()[1]))
            break;
        spectrum.positions.push_back(row[1]);
    }
    const std::size_t strips = spectrum.positions.size();
    for (std::size_t start = 0; start + strips <= rows.size(); start += strips) {
        const double energy = rows[start][0];
        if (!spectrum.energies.empty() && energy < spectrum.energies.back()) {
            problem = DecreasingEnergyProblem(path, static_cast<qsizetype>(start), QStringLiteral("energies"));
            return spectrum;
        }
        for (std::size_t t = 0; t < strips; ++t) {
            const std::vector<double>& row = rows[start + t];
            if (row[0] != energy || row[1] != spectrum.positions[t]) {
                if (problem.isEmpty())
                    problem = FileProblem(path,
                                          QStringLiteral("line %1 breaks the order of energies and strip "
                                                         "positions. The energies before it are shown.")
                                              .arg(start + t + 1));
                return spectrum;
            }
        }
        spectrum.energies.push_back(energy);
        for (std::size_t t = 0; t < strips; ++t)
            spectrum.values.push_back(rows[start + t][2]);
    }
    if (rows.size() % strips != 0 && problem.isEmpty())
        problem = FileProblem(path,
                              QStringLiteral("the last energy has only %1 of its %2 strips. The energies "
                                             "before it are shown.")
                                  .arg(rows.size() % strips)
                                  .arg(strips));
    return spectrum;
}

QString EmptyProblem(const QString& path, const QString& what)
{
    return FileProblem(path,
                       QStringLiteral("the file is empty: the step wrote no ") + what +
                           QStringLiteral(" (did it fail or was it stopped?)."));
}

// One pixel's block of the all-pixel file from line `first`: its spectrum
// lines up to the next block; nullopt (with the message) when the block is
// not laid out as written.
std::optional<Spectrum> PixelBlock(const QString& path, const QStringList& lines, qsizetype& first, QString& problem)
{
    // The position line holds two 12-character fields that may touch.
    const bool opened = first + 2 < lines.size() && lines[first] == QLatin1String("#") &&
        lines[first + 2] == QLatin1String("#") && lines[first + 1].size() == 24 &&
        ParseResultNumber(lines[first + 1].left(12).trimmed()) && ParseResultNumber(lines[first + 1].mid(12).trimmed());
    if (!opened) {
        problem = FileProblem(path,
                              QStringLiteral("line %1 does not open the block of a pixel. The pixels before "
                                             "it are shown.")
                                  .arg(first + 1));
        return std::nullopt;
    }
    Spectrum spectrum;
    qsizetype i = first + 3;
    for (; i < lines.size() && lines[i] != QLatin1String("#"); ++i) {
        const std::optional<std::vector<double>> numbers = ParseResultNumbers(lines[i]);
        if (!numbers || numbers->size() != 2) {
            problem = LineProblem(path, i, QStringLiteral("a photon energy and an intensity"), lines[i]);
            return std::nullopt;
        }
        if (!spectrum.energies.empty() && (*numbers)[0] < spectrum.energies.back()) {
            problem = DecreasingEnergyProblem(path, i, QStringLiteral("pixels"));
            return std::nullopt;
        }
        spectrum.energies.push_back((*numbers)[0]);
        spectrum.values.push_back((*numbers)[1]);
    }
    first = i;
    return spectrum;
}

}  // namespace

FileRead<Spectrum> ReadIntegratedSpectrum(const QString& path)
{
    FileRead<Spectrum> read;
    const ResultText text = ReadResultText(path);
    read.problem = text.problem;
    const std::vector<std::vector<double>> rows =
        NumberRows(path, text, 2, QStringLiteral("a photon energy and a spectral flux"), read.problem);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i][0] < rows[i - 1][0]) {
            read.problem = DecreasingEnergyProblem(path, static_cast<qsizetype>(i), QStringLiteral("lines"));
            break;
        }
        read.data.energies.push_back(rows[i][0]);
        read.data.values.push_back(rows[i][1]);
    }
    if (read.data.energies.empty() && read.problem.isEmpty())
        read.problem = EmptyProblem(path, QStringLiteral("spectrum"));
    return read;
}

FileRead<ResolvedSpectrum> ReadResolvedSpectrum(const QString& path)
{
    FileRead<ResolvedSpectrum> read;
    const ResultText text = ReadResultText(path);
    read.problem = text.problem;
    const std::vector<std::vector<double>> rows = NumberRows(
        path, text, 3, QStringLiteral("a photon energy, a strip position and a spectral flux"), read.problem);
    read.data = BlocksOfRows(path, rows, read.problem);
    if (read.data.energies.empty() && read.problem.isEmpty())
        read.problem = EmptyProblem(path, QStringLiteral("space-resolved spectrum"));
    return read;
}

FileRead<ResolvedSpectrum> ReadPixelSpectra(const QString& path)
{
    FileRead<ResolvedSpectrum> read;
    const ResultText text = ReadResultText(path);
    read.problem = text.problem;
    std::vector<Spectrum> pixels;
    for (qsizetype i = 0; read.problem.isEmpty() && i < text.lines.size();) {
        std::optional<Spectrum> pixel = PixelBlock(path, text.lines, i, read.problem);
        if (!pixel)
            break;
        if (!pixels.empty() && pixel->energies != pixels.front().energies) {
            read.problem = FileProblem(path,
                                       QStringLiteral("pixel %1 has other photon energies than pixel 1. The "
                                                      "pixels before it are shown.")
                                           .arg(pixels.size() + 1));
            break;
        }
        pixels.push_back(std::move(*pixel));
    }
    // The last block of a file cut short may lack energies.
    if (text.cutShort && read.problem.isEmpty()) {
        read.problem = CutShortProblem(path) + QStringLiteral(" The pixels before the last are shown.");
        if (!pixels.empty())
            pixels.pop_back();
    }
    if (pixels.empty()) {
        if (read.problem.isEmpty())
            read.problem = EmptyProblem(path, QStringLiteral("pixel spectra"));
        return read;
    }
    read.data.energies = pixels.front().energies;
    for (std::size_t p = 0; p < pixels.size(); ++p)
        read.data.positions.push_back(static_cast<double>(p + 1));
    for (std::size_t e = 0; e < read.data.energies.size(); ++e)
        for (const Spectrum& pixel : pixels)
            read.data.values.push_back(pixel.values[e]);
    return read;
}

ResolvedSpectrum WithDistinctEnergies(const ResolvedSpectrum& spectrum)
{
    const std::size_t strips = spectrum.positions.size();
    ResolvedSpectrum distinct{{}, spectrum.positions, {}};
    for (std::size_t e = 0; e < spectrum.energies.size();) {
        std::size_t end = e + 1;
        while (end < spectrum.energies.size() && spectrum.energies[end] == spectrum.energies[e])
            ++end;
        distinct.energies.push_back(spectrum.energies[e]);
        for (std::size_t p = 0; p < strips; ++p) {
            double sum = 0.0;
            for (std::size_t r = e; r < end; ++r)
                sum += spectrum.Value(r, p);
            distinct.values.push_back(sum / static_cast<double>(end - e));
        }
        e = end;
    }
    return distinct;
}
