/*
 * Reads a rates file in one forward pass over ResultLines: first the "#" lines, matched against
 * the HeaderNumber tables by LabelledNumber, then one kZoneFields record per line. A damaged
 * header ends the reading before any zone is read, while a fault among the records keeps the zones
 * gathered so far. Setting the stop flag yields nullopt, tested after each of the two loops. The
 * zone count of the header is compared only once all records have read well.
 */
#include "viewer/heating_cooling_files.h"

#include "viewer/fixed_fields.h"
#include "viewer/result_lines.h"

namespace {

const QString kMinEnergy = QStringLiteral("# Minimum Photon Energy Considered (eV):");
const QString kMaxEnergy = QStringLiteral("# Maximum Photon Energy Considered (eV):");
const QString kZoneCount = QStringLiteral("# Number of Zones:");

// A zone's line, (I8,1P5E15.5E3): its index, then its five rates.
constexpr FixedField kZoneFields[] = {{1, 8}, {9, 15}, {24, 15}, {39, 15}, {54, 15}, {69, 15}};

// The header lines that give a number, (A,1PE12.5) and (A,I8): the label,
// the number's columns and how it is read, a count as every count.
struct HeaderNumber {
    // Refers to the label constants above, which therefore must outlive the tables below.
    const QString& label;
    FixedField field;
    FieldReading (*read)(QStringView line, FixedField field);
};
// The label is 40 characters long, so its number opens at column 41.
const HeaderNumber kMinEnergyLine{kMinEnergy, {41, 12}, ReadLabelledField};
const HeaderNumber kMaxEnergyLine{kMaxEnergy, {41, 12}, ReadLabelledField};
// ReadLabelledCount has a third parameter, and a default argument is not part of a function's
// type, so a lambda without captures supplies the two-parameter pointer.
const HeaderNumber kZoneCountLine{kZoneCount, {20, 8},
                                  [](QStringView line, FixedField field) { return ReadLabelledCount(line, field); }};

// The number of the header line when it is the line `number` names: nullopt
// when it is another line, or, with the message, when its field is damaged.
std::optional<double> LabelledNumber(const QString& path, const QString& line, qsizetype lineNumber,
                                     const HeaderNumber& number, QString& problem)
{
    if (!line.startsWith(number.label))
        return std::nullopt;
    const FieldReading reading = number.read(line, number.field);
    // The first damaged line keeps its message; later ones do not replace it.
    if (!reading.number && problem.isEmpty())
        problem = FileProblem(path, QStringLiteral("line %1 reads \"%2\": %3.")
                                        .arg(lineNumber)
                                        .arg(QuotedLine(line), reading.fault));
    return reading.number;
}

}  // namespace

FileRead<HeatingCoolingRates> ReadHeatingCoolingRates(const QString& path)
{
    // Dereferenced without a test: nullopt comes back only when the lines report a stop, so the
    // flag passed here must stay unset.
    return *ReadHeatingCoolingRates(path, NeverStopped());
}

std::optional<FileRead<HeatingCoolingRates>> ReadHeatingCoolingRates(const QString& path,
                                                                     const std::atomic<bool>& stop)
{
    FileRead<HeatingCoolingRates> read;
    ResultLines lines(path, stop);
    std::optional<double> zoneCount;
    // Ends at the first line without "#" and does not advance past it, so the record loop below
    // starts on that line.
    for (; lines.Line() != nullptr && lines.Line()->startsWith(QLatin1Char('#')); lines.Advance()) {
        const QString& line = *lines.Line();
        const qsizetype number = lines.Number();
        if (const std::optional<double> e = LabelledNumber(path, line, number, kMinEnergyLine, read.problem))
            read.data.minPhotonEnergy = *e;
        if (const std::optional<double> e = LabelledNumber(path, line, number, kMaxEnergyLine, read.problem))
            read.data.maxPhotonEnergy = *e;
        // The label is tested here as well because LabelledNumber also gives nullopt for any other
        // line, which would wipe out a count already read.
        if (line.startsWith(kZoneCount))
            zoneCount = LabelledNumber(path, line, number, kZoneCountLine, read.problem);
    }
    // Tested before anything else, since a stopped reading would otherwise pass for a file with
    // missing lines.
    if (lines.Stopped())
        return std::nullopt;
    if (read.problem.isEmpty())
        read.problem = lines.Problem();
    if (!read.problem.isEmpty())
        return read;
    // Comes before the test of the count, so that an empty file gets its own message and not one
    // about its header.
    if (lines.Empty()) {
        read.problem = FileProblem(path, QStringLiteral("the file is empty: the step wrote no heating and cooling "
                                                        "rates (did it fail or was it stopped?)."));
        return read;
    }
    if (!zoneCount) {
        read.problem = FileProblem(path, QStringLiteral("the header does not give the number of zones."));
        return read;
    }
    std::vector<double> n;
    QString fault;
    for (; lines.Line() != nullptr; lines.Advance()) {
        // Zones are numbered from 1 without gaps: after two zones the next line must carry index
        // 3.
        const double expected = static_cast<double>(read.data.zones.size() + 1);
        const bool numbers = ReadFixedRecord(*lines.Line(), kZoneFields, n, fault);
        // `n` is looked at only after the record has read, when it holds all six numbers.
        if (!numbers || n[0] != expected) {
            read.problem = FileProblem(path, QStringLiteral("line %1 should hold the rates of zone %2 but reads "
                                                            "\"%3\"%4. The zones before it are shown.")
                                                 .arg(lines.Number())
                                                 .arg(expected)
                                                 .arg(QuotedLine(*lines.Line()))
                                                 .arg(numbers ? QString() : QStringLiteral(": ") + fault));
            return read;
        }
        // The cast is exact, as n[0] equals the whole number expected.
        read.data.zones.push_back({static_cast<int>(n[0]), n[1], n[2], n[3], n[4], n[5]});
    }
    if (lines.Stopped())
        return std::nullopt;
    // A line that could not be read or a cut file also leaves zones missing, so the count is
    // compared last, when neither explains the difference.
    if (!lines.Problem().isEmpty())
        read.problem = lines.Problem() + QStringLiteral(" The zones before it are shown.");
    else if (lines.CutShort())
        read.problem = CutShortProblem(path) + QStringLiteral(" The zones before it are shown.");
    else if (static_cast<double>(read.data.zones.size()) != *zoneCount)
        read.problem = FileProblem(path, QStringLiteral("the header gives %1 zones and the file holds %2 of them.")
                                             .arg(*zoneCount)
                                             .arg(read.data.zones.size()));
    return read;
}
