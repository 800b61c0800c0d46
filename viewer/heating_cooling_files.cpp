#include "viewer/heating_cooling_files.h"

#include "viewer/result_lines.h"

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
    return *ReadHeatingCoolingRates(path, NeverStopped());
}

std::optional<FileRead<HeatingCoolingRates>> ReadHeatingCoolingRates(const QString& path,
                                                                     const std::atomic<bool>& stop)
{
    FileRead<HeatingCoolingRates> read;
    ResultLines lines(path, stop);
    std::optional<double> zoneCount;
    for (; lines.Line() != nullptr && lines.Line()->startsWith(QLatin1Char('#')); lines.Advance()) {
        const QString& line = *lines.Line();
        if (const std::optional<double> e = LabelledNumber(line, kMinEnergy))
            read.data.minPhotonEnergy = *e;
        if (const std::optional<double> e = LabelledNumber(line, kMaxEnergy))
            read.data.maxPhotonEnergy = *e;
        if (line.startsWith(kZoneCount))
            zoneCount = LabelledNumber(line, kZoneCount);
    }
    if (lines.Stopped())
        return std::nullopt;
    if (!lines.Problem().isEmpty()) {
        read.problem = lines.Problem();
        return read;
    }
    if (lines.Empty()) {
        read.problem = FileProblem(path, QStringLiteral("the file is empty: the step wrote no heating and cooling "
                                                        "rates (did it fail or was it stopped?)."));
        return read;
    }
    if (!zoneCount || *zoneCount < 0) {
        read.problem = FileProblem(path, QStringLiteral("the header does not give the number of zones."));
        return read;
    }
    std::vector<double> n;
    for (; lines.Line() != nullptr; lines.Advance()) {
        const double expected = static_cast<double>(read.data.zones.size() + 1);
        n.clear();
        if (!AppendResultNumbers(*lines.Line(), n) || n.size() != 6 || n[0] != expected) {
            read.problem = FileProblem(path, QStringLiteral("line %1 should hold the rates of zone %2 but reads "
                                                            "\"%3\". The zones before it are shown.")
                                                 .arg(lines.Number())
                                                 .arg(expected)
                                                 .arg(lines.Line()->trimmed()));
            return read;
        }
        read.data.zones.push_back({static_cast<int>(n[0]), n[1], n[2], n[3], n[4], n[5]});
    }
    if (lines.Stopped())
        return std::nullopt;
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
