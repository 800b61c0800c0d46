#include "viewer/result_text.h"

#include "viewer/regular_file.h"

#include <QFileInfo>
#include <QLocale>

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

QString TooLargeProblem(const QString& path, qint64 size, qint64 mostBytes)
{
    return FileProblem(path,
                       QStringLiteral("the file is too large to show: it holds %1, and its view reads at most %2.")
                           .arg(SizeText(size), SizeText(mostBytes)));
}

// Takes a line, with its line end, into the text; false when the reading
// ends at it: at a line without its end, which the file ends inside (or
// none at all: the file shrank after it was opened), or at the end of the
// header.
bool TakeLine(QByteArray line, ResultPart part, ResultText& text)
{
    if (!line.endsWith('\n')) {
        text.cutShort = !line.isEmpty();
        return false;
    }
    line.chop(line.endsWith("\r\n") ? 2 : 1);
    if (part == ResultPart::HeaderLines && !line.startsWith('#'))
        return false;
    text.lines.append(QString::fromLatin1(line));
    return true;
}

void TakeLines(RegularFile& file, ResultPart part, ResultText& text)
{
    while (!file.AtEnd()) {
        const QByteArray line = file.ReadLine();
        if (!file.Problem().isEmpty() || !TakeLine(line, part, text))
            return;
    }
}

// The lines of the file's last mostBytes; the first of them only when it
// starts there. A file whose last mostBytes hold no line end ends in a line
// longer than any a run writes: it is damaged, not cut short.
void TakeLastLines(const QString& path, RegularFile& file, qint64 mostBytes, ResultText& text)
{
    // One byte more: whether a line ends just before the last mostBytes.
    const bool cut = file.Size() > mostBytes;
    text.fromStart = !cut;
    file.SkipToLast(mostBytes + 1);
    const QByteArray end = file.Read(mostBytes + 1);
    qsizetype start = 0;
    if (cut) {
        start = end.indexOf('\n') + 1;
        if (start == 0) {
            if (!end.isEmpty())
                text.problem = FileProblem(path, QStringLiteral("its last %1 hold no line end: the file is damaged.")
                                                     .arg(SizeText(mostBytes)));
            return;
        }
    }
    while (start < end.size()) {
        const qsizetype lineEnd = end.indexOf('\n', start);
        const qsizetype next = lineEnd < 0 ? end.size() : lineEnd + 1;
        if (!TakeLine(end.mid(start, next - start), ResultPart::LastLines, text))
            return;
        start = next;
    }
}

// Whether a line of the text is longer than `length` characters.
bool HasLineLongerThan(QStringView text, qsizetype length)
{
    for (qsizetype lineStart = 0; lineStart < text.size();) {
        qsizetype newline = text.indexOf(QLatin1Char('\n'), lineStart);
        if (newline < 0)
            newline = text.size();
        if (newline - lineStart > length)
            return true;
        lineStart = newline + 1;
    }
    return false;
}

}  // namespace

QString EscapedText(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (code == u'\0')
            escaped += QStringLiteral("\\0");
        else if (code == u'\t')
            escaped += QStringLiteral("\\t");
        else if (code < 0x20 || code > 0x7e)
            escaped += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

QString QuotedLine(const QString& line)
{
    // Only blanks are taken off: a tab or a NUL at either end is part of
    // the damage the message shows.
    qsizetype first = 0;
    qsizetype end = line.size();
    while (first < end && line[first] == QLatin1Char(' '))
        ++first;
    while (end > first && line[end - 1] == QLatin1Char(' '))
        --end;
    const QStringView trimmed = QStringView(line).sliced(first, end - first);
    if (trimmed.size() <= kQuotedLineLength)
        return EscapedText(trimmed);
    return EscapedText(trimmed.first(kQuotedLineLength)) +
        QStringLiteral("... (%1 characters)").arg(trimmed.size());
}

QString WithLongLinesFolded(const QString& text)
{
    // Most texts have no long line: they are handed back, not copied.
    if (!HasLineLongerThan(text, kFoldedLineLength))
        return text;
    QString folded;
    folded.reserve(text.size() + text.size() / kFoldedLineLength);
    const QStringView all(text);
    for (qsizetype lineStart = 0; lineStart < all.size();) {
        const qsizetype newline = all.indexOf(QLatin1Char('\n'), lineStart);
        const qsizetype lineEnd = newline < 0 ? all.size() : newline;
        // Whole lines are copied at once; a long one is cut every so many
        // characters, never between the two halves of a surrogate pair.
        qsizetype at = lineStart;
        while (lineEnd - at > kFoldedLineLength) {
            qsizetype cut = at + kFoldedLineLength;
            while (cut < lineEnd && all[cut].isLowSurrogate())
                ++cut;
            if (cut == lineEnd)
                break;
            folded.append(all.sliced(at, cut - at)).append(QLatin1Char('\n'));
            at = cut;
        }
        const qsizetype next = newline < 0 ? lineEnd : lineEnd + 1;
        folded.append(all.sliced(at, next - at));
        lineStart = next;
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

QString SizeText(qint64 bytes)
{
    const QString exact = QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024)
        return exact;
    return exact + QStringLiteral(" (") + QLocale::c().formattedDataSize(bytes, 1) + QLatin1Char(')');
}

ResultText ReadResultText(const QString& path, ResultPart part, qint64 mostBytes)
{
    ResultText text;
    RegularFile file(path);
    if (part == ResultPart::LastLines)
        TakeLastLines(path, file, mostBytes, text);
    else if (file.Size() > mostBytes)
        text.problem = TooLargeProblem(path, file.Size(), mostBytes);
    else
        TakeLines(file, part, text);
    if (text.problem.isEmpty())
        text.problem = file.Problem();
    return text;
}

std::optional<double> ParseResultNumber(QStringView field, NumberFault* fault)
{
    NumberFault none = NumberFault::None;
    NumberFault& why = fault != nullptr ? *fault : none;
    why = NumberFault::None;
    // Built character by character: a field as short as the engine writes
    // its numbers fits in the string itself, with nothing allocated.
    std::string text;
    for (QChar c : field) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            why = NumberFault::NotPrintable;
            return std::nullopt;
        }
        text.push_back(static_cast<char>(c.unicode()));
    }
    if (text.empty()) {
        why = NumberFault::Empty;
        return std::nullopt;
    }
    const std::size_t sign = LetterlessExponentSign(text);
    if (sign != std::string::npos)
        text.insert(sign, 1, 'E');
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        why = NumberFault::NoNumber;
    else if (error == std::errc::result_out_of_range)
        why = NumberFault::OutOfRange;
    else if (!std::isfinite(value))
        why = NumberFault::NotFinite;
    if (why != NumberFault::None)
        return std::nullopt;
    return value;
}
