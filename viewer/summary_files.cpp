#include "viewer/summary_files.h"

#include "viewer/fixed_fields.h"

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

// The value fields, as the run writes them: "('time =',1PE15.8)", an X-ray
// diode's "('xrd',I3.3,' = (',1PE12.4,1X,A,A,A)" (its number and signal,
// then the quoted name of its file) and a filter block's
// "(I7,T19,1PE12.4)"; the diodes' count, "('count_xrd =',I2)".
constexpr FixedField kTimeField{7, 15};
constexpr FixedField kXrdCountField{12, 2};
constexpr FixedField kXrdFields[] = {{4, 3}, {11, 12}};
constexpr FixedText kXrdLabels[] = {{1, u"xrd"}, {7, u" = ("}, {23, u" '"}};
constexpr FixedField kChannelFields[] = {{1, 7}, {19, 12}};

// How a message names line `index` (from 0) of the text.
QString LineName(const ResultText& text, qsizetype index)
{
    if (text.fromStart)
        return QStringLiteral("line %1").arg(index + 1);
    return QStringLiteral("the line %1 lines before the file's end").arg(text.lines.size() - index);
}

// "xrd001 = (  1.2345E+05 'filters/xrd1.dat')"; nullopt, with the fault
// when a field is at fault, when the line is not laid out so.
std::optional<FilterSignal> XrdSignal(const QString& line, QString& fault)
{
    // The line is told by its form; its fields, by their columns.
    static const QRegularExpression pattern(QStringLiteral(R"(^xrd *\d+ = \(.* '(.*)'\) *$)"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    std::vector<double> numbers;
    if (!ReadFixedHeader(QStringView(line).left(kXrdLabels[2].LastColumn()), kXrdLabels, kXrdFields, numbers,
                         fault))
        return std::nullopt;
    const QString name = QStringLiteral("X-ray diode %1").arg(static_cast<int>(numbers[0]));
    const QString file = QFileInfo(match.captured(1).trimmed()).fileName();
    return FilterSignal{file.isEmpty() ? name : name + QStringLiteral(" (") + file + QLatin1Char(')'), numbers[1]};
}

// Whether the line is one of a filter block's records "channel value": it
// opens with the blanks of the channel's I7, where the lines after the
// block do not.
bool IsChannelLine(const QString& line)
{
    return line.startsWith(QLatin1Char(' ')) && !line.trimmed().isEmpty();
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
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const QString& line = text.lines[i];
        QString fault;
        if (line.startsWith(kTimeLabel)) {
            const FieldReading time = ReadLabelledField(line, kTimeField);
            read.data.time = time.number;
            fault = time.fault;
        } else if (line.startsWith(kXrdCountLabel)) {
            const FieldReading count = ReadLabelledCount(line, kXrdCountField);
            xrdCount = count.number ? static_cast<int>(*count.number) : 0;
            fault = count.fault;
        } else if (line.startsWith(QLatin1String("xrd"))) {
            const std::optional<FilterSignal> signal = XrdSignal(line, fault);
            if (!signal && fault.isEmpty()) {
                read.problem = FileProblem(path, QStringLiteral("the X-ray diode line \"%1\" (%2) cannot be read.")
                                                     .arg(QuotedLine(line), LineName(text, i)));
                return read;
            }
            if (signal)
                read.data.xrd.push_back(*signal);
        }
        if (!fault.isEmpty()) {
            read.problem = FileProblem(path, QStringLiteral("%1 reads \"%2\": %3.")
                                                 .arg(LineName(text, i), QuotedLine(line), fault));
            return read;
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
    static const QRegularExpression title(QStringLiteral("^") +
                                          QRegularExpression::escape(QString(kFramingCameraBlock)) +
                                          QStringLiteral(" *$"));
    const qsizetype block = text.lines.indexOf(title);
    if (block < 0)
        return read;
    qsizetype i = block + 1;
    while (i < text.lines.size() && !text.lines[i].trimmed().startsWith(kBlockRule))
        ++i;
    for (++i; i < text.lines.size() && text.lines[i].trimmed().isEmpty(); ++i) { }
    std::vector<double> numbers;
    QString fault;
    for (; i < text.lines.size() && IsChannelLine(text.lines[i]); ++i) {
        const std::size_t channel = read.data.size() + 1;
        const bool numbered = ReadFixedRecord(text.lines[i], kChannelFields, numbers, fault);
        if (!numbered || numbers[0] != static_cast<double>(channel)) {
            read.problem = FileProblem(path, QStringLiteral("%1 should give the signal of framing camera %2 but reads "
                                                            "\"%3\"%4.")
                                                 .arg(LineName(text, i))
                                                 .arg(channel)
                                                 .arg(QuotedLine(text.lines[i]),
                                                      numbered ? QString() : QStringLiteral(": ") + fault));
            read.data.clear();
            return read;
        }
        read.data.push_back({QStringLiteral("Framing camera %1").arg(channel), numbers[1]});
    }
    return read;
}
