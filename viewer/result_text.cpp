#include "viewer/result_text.h"

#include "viewer/regular_file.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr qsizetype kQuotedLineLength = 200;  // characters of a line a message quotes
constexpr qsizetype kFoldedLineLength = 4096;  // characters of a text view's line, more than the engine writes

// The position of the sign of an exponent written without its letter
// (the "-" of 1.234-100), or npos.
std::size_t LetterlessExponentSign(const std::string& text)
{
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char previous = text[i - 1];
        if ((text[i] == '+' || text[i] == '-') && previous != 'E' && previous != 'e')
            return i;
    }
    return std::string::npos;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

}  // namespace

QString QuotedLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() <= kQuotedLineLength)
        return trimmed;
    return trimmed.left(kQuotedLineLength) + QStringLiteral("... (%1 characters)").arg(trimmed.size());
}

QString WithLongLinesFolded(const QString& text)
{
    QString folded;
    folded.reserve(text.size() + text.size() / kFoldedLineLength);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n')) {
            lineStart = i + 1;
        } else if (i - lineStart >= kFoldedLineLength && !text[i].isLowSurrogate()) {
            folded.append(QLatin1Char('\n'));
            lineStart = i;
        }
        folded.append(text[i]);
    }
    return folded;
}

QString FileProblem(const QString& path, const QString& what)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + what;
}

QString CutShortProblem(const QString& path)
{
    return FileProblem(path,
                       QStringLiteral("the file ends inside a line: it was cut short while it was written "
                                      "(was the run stopped?)."));
}

ResultText ReadResultText(const QString& path, ResultPart part)
{
    ResultText text;
    RegularFile file(path);
    text.fileSize = file.Size();
    while (!file.AtEnd()) {
        QByteArray line = file.ReadLine();
        if (line.isEmpty())  // the file shrank after it was opened
            break;
        if (!line.endsWith('\n')) {
            text.cutShort = true;
            break;
        }
        line.chop(line.endsWith("\r\n") ? 2 : 1);
        if (part == ResultPart::HeaderLines && !line.startsWith('#'))
            break;
        text.lines.append(QString::fromLatin1(line));
    }
    text.problem = file.Problem();
    return text;
}

std::optional<double> ParseResultNumber(QStringView field)
{
    std::string text = field.toLatin1().toStdString();
    if (text.empty())
        return std::nullopt;
    const std::size_t sign = LetterlessExponentSign(text);
    if (sign != std::string::npos)
        text.insert(sign, 1, 'E');
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::vector<double>> ParseResultNumbers(QStringView text)
{
    std::vector<double> numbers;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i == start)
            break;
        const std::optional<double> number = ParseResultNumber(text.mid(start, i - start));
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}
