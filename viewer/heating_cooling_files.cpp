#include "viewer/heating_cooling_files.h"

namespace {

const QString kMinEnergy = QStringLiteral("# Minimum Photon Energy Considered (eV):");
const QString kMaxEnergy = QStringLiteral("# Maximum Photon Energy Considered (eV):");
const QString kZoneCount = QStringLiteral("# Number of Zones:");

// The number after the header line's label, when the line has that label.
std::optional<double> LabelledNumber(const QString& line, const QString& label)
{
    if (!line.startsWith(label))
        return std::nullopt;
    return ParseResultNumber(QStringView(line).mid(label.size()).trimmed());
}

}  // namespace

FileRead<HeatingCoolingRates> ReadHeatingCoolingRates(const QString& path)
{
    FileRead<HeatingCoolingRates> read;
    const ResultText text = ReadResultText(path);
    read.problem = text.problem;
    if (!read.problem.isEmpty())
        return read;
    std::optional<double> zoneCount;
    qsizetype at = 0;
    for (; at < text.lines.size() && text.lines[at].startsWith(QLatin1Char('#')); ++at) {
        const QString& line = text.lines[at];
        if (const std::optional<double> e = LabelledNumber(line, kMinEnergy))
            read.data.minPhotonEnergy = *e;
        if (const std::optional<double> e = LabelledNumber(line, kMaxEnergy))
            read.data.maxPhotonEnergy = *e;
        if (line.startsWith(kZoneCount))
            zoneCount = LabelledNumber(line, kZoneCount);
    }
    if (text.lines.isEmpty()) {
        read.problem = FileProblem(path, QStringLiteral("the file is empty: the step wrote no heating and cooling "
                                                        "rates (did it fail or was it stopped?)."));
        return read;
    }
    if (!zoneCount || *zoneCount < 0) {
        read.problem = FileProblem(path, QStringLiteral("the header does not give the number of zones."));
        return read;
    }
    for (; at < text.lines.size(); ++at) {
        const std::optional<std::vector<double>> numbers = ParseResultNumbers(text.lines[at]);
        const double expected = static_cast<double>(read.data.zones.size() + 1);
        if (!numbers || numbers->size() != 6 || (*numbers)[0] != expected) {
            read.problem = FileProblem(path, QStringLiteral("line %1 should hold the rates of zone %2 but reads "
                                                            "\"%3\". The zones before it are shown.")
                                                 .arg(at + 1)
                                                 .arg(expected)
                                                 .arg(text.lines[at].trimmed()));
            return read;
        }
        const std::vector<double>& n = *numbers;
        read.data.zones.push_back({static_cast<int>(n[0]), n[1], n[2], n[3], n[4], n[5]});
    }
    if (text.cutShort)
        read.problem = CutShortProblem(path) + QStringLiteral(" The zones before it are shown.");
    else if (static_cast<double>(read.data.zones.size()) != *zoneCount)
        read.problem = FileProblem(path, QStringLiteral("the header gives %1 zones and the file holds %2 of them.")
                                             .arg(*zoneCount)
                                             .arg(read.data.zones.size()));
    return read;
}
