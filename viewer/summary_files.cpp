#include "viewer/summary_files.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QLatin1String kTimeLabel("time =");
const QLatin1String kXrdCountLabel("count_xrd =");
const QLatin1String kFramingCameraBlock("FFC Fluxes For Each Filter Response Function (erg/cm2/s)");
const QLatin1String kBlockRule("--------");

// A summary holds the step's time and at most 99 diode lines: a larger file
// is damaged.
constexpr qint64 kMostSummaryBytes = qint64{1} << 20;
// The filter blocks close the main output, followed only by the step's
// timing report: the end read for them, however long the output before it.
constexpr qint64 kFilterBlockBytes = qint64{1} << 20;

// "xrd001 = (  1.2345E+05 'filters/xrd1.dat')"
std::optional<FilterSignal> XrdSignal(const QString& line)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^xrd(\d+) = \(\s*(\S+) '(.*)'\)$)"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<double> value = ParseResultNumber(match.capturedView(2));
    if (!value)
        return std::nullopt;
    const QString name = QStringLiteral("X-ray diode %1").arg(match.captured(1).toInt());
    const QString file = QFileInfo(match.captured(3).trimmed()).fileName();
    return FilterSignal{file.isEmpty() ? name : name + QStringLiteral(" (") + file + QLatin1Char(')'), *value};
}

// The line's pair "channel value" of a filter block.
std::optional<double> ChannelValue(const QString& line, std::size_t channel)
{
    const std::optional<std::vector<double>> numbers = ParseResultNumbers(line);
    if (!numbers || numbers->size() != 2 || (*numbers)[0] != static_cast<double>(channel))
        return std::nullopt;
    return (*numbers)[1];
}

}  // namespace

FileRead<StepSummary> ReadSimulationSummary(const QString& path)
{
    FileRead<StepSummary> read;
    const ResultText text = ReadResultText(path, ResultPart::WholeFile, kMostSummaryBytes);
    if (!text.problem.isEmpty()) {
        read.problem = text.problem;
        return read;
    }
    int xrdCount = 0;
    for (const QString& line : text.lines) {
        if (line.startsWith(kTimeLabel)) {
            read.data.time = ParseResultNumber(QStringView(line).mid(kTimeLabel.size()).trimmed());
        } else if (line.startsWith(kXrdCountLabel)) {
            xrdCount = line.mid(kXrdCountLabel.size()).trimmed().toInt();
        } else if (line.startsWith(QLatin1String("xrd"))) {
            const std::optional<FilterSignal> signal = XrdSignal(line);
            if (!signal) {
                read.problem = FileProblem(
                    path, QStringLiteral("the X-ray diode line \"%1\" cannot be read.").arg(QuotedLine(line)));
                return read;
            }
            read.data.xrd.push_back(*signal);
        }
    }
    if (!read.data.time)
        read.problem =
            FileProblem(path,
                        text.lines.isEmpty() ? QStringLiteral("the file is empty.")
                                             : QStringLiteral("the summary gives no simulation time: the step "
                                                              "did not finish (did it fail or was it stopped?)."));
    else if (static_cast<int>(read.data.xrd.size()) != xrdCount)
        read.problem = FileProblem(path,
                                   QStringLiteral("the summary announces %1 X-ray diode signals and "
                                                  "gives %2.")
                                       .arg(xrdCount)
                                       .arg(read.data.xrd.size()));
    else if (text.cutShort)
        read.problem = CutShortProblem(path);
    return read;
}

FileRead<std::vector<FilterSignal>> ReadFramingCameraSignals(const QString& path)
{
    FileRead<std::vector<FilterSignal>> read;
    const ResultText text = ReadResultText(path, ResultPart::LastLines, kFilterBlockBytes);
    read.problem = text.cutShort && text.problem.isEmpty() ? CutShortProblem(path) : text.problem;
    const qsizetype block = text.lines.indexOf(kFramingCameraBlock);
    if (block < 0)
        return read;
    qsizetype i = block + 1;
    while (i < text.lines.size() && !text.lines[i].trimmed().startsWith(kBlockRule))
        ++i;
    for (++i; i < text.lines.size() && text.lines[i].trimmed().isEmpty(); ++i) { }
    for (; i < text.lines.size(); ++i) {
        const std::optional<double> value = ChannelValue(text.lines[i], read.data.size() + 1);
        if (!value)
            break;
        read.data.push_back({QStringLiteral("Framing camera %1").arg(read.data.size() + 1), *value});
    }
    return read;
}
