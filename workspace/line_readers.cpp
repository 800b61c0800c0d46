/*
 * Pulls numbers and texts out of labelled lines of a text stream. Integers and texts take the rest
 * of their line through ReadLine, and an integer must then parse whole; doubles take one word
 * through ExtractNumber and drop what follows on the line. Failures live in the stream's own
 * state, so callers can read many values and test once. A refused integer is also kept per thread
 * until TakeRejectedInteger collects it.
 */
#include "workspace/line_readers.h"

#include <QString>

#include <cctype>
#include <charconv>
#include <istream>
#include <limits>
#include <string_view>
#include <utility>

namespace {

constexpr auto kUnlimited = std::numeric_limits<std::streamsize>::max();

// The next white-space delimited word, after skipping white space (line ends
// included, as numeric extraction does).
std::string ReadWord(std::istream& in)
{
    std::string word;
    in >> std::ws;
    while (in) {
        const int next = in.peek();
        // peek() gives the byte as a non-negative int or eof, so isspace() gets a legal argument
        // for bytes above 0x7f too. The delimiter stays in the stream.
        if (next == std::char_traits<char>::eof() || std::isspace(next))
            break;
        word.push_back(static_cast<char>(in.get()));
    }
    return word;
}

// Parses the longest number at the start of the word, as stream extraction
// would; a leading '+' is accepted.
template <typename Number>
bool ParseLeadingNumber(const std::string& word, Number* value)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, *value);
    return result.ec == std::errc() && result.ptr != first;
}

// Parses the whole text as an integer: an optional sign and digits only.
bool ParseWholeInteger(std::string_view text, int* value)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no '+', so one is stepped over, but not before a '-': "+5" gives 5, while
    // "+-5" and a lone "+" are refused.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    const auto result = std::from_chars(first, last, *value);
    // The text must be used up: "1e5" stops after the 1 and is refused.
    return result.ec == std::errc() && result.ptr == last && first != last;
}

// The result points into the caller's text, which must outlive it. For " 12 " the first kept index
// is 1 and the last 2, giving length 2.
std::string_view WithoutBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

thread_local std::optional<RejectedInteger> firstRejectedInteger;

template <typename Number>
bool ExtractNumber(std::istream& in, Number* value)
{
    if (in && ParseLeadingNumber(ReadWord(in), value))
        return true;
    *value = 0;
    in.setstate(std::ios::failbit);
    return false;
}

void SkipRestOfLine(std::istream& in)
{
    in.ignore(kUnlimited, '\n');
}

}  // namespace

void SkipLine(std::istream& in)
{
    SkipRestOfLine(in);
}

std::string ReadLine(std::istream& in)
{
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

void SkipThrough(std::istream& in, char delimiter)
{
    in.ignore(kUnlimited, delimiter);
}

bool ExtractInt(std::istream& in, int* value)
{
    return ExtractNumber(in, value);
}

bool ExtractDouble(std::istream& in, double* value)
{
    return ExtractNumber(in, value);
}

int ReadIntValue(std::istream& in)
{
    std::string label;
    std::getline(in, label, '=');
    if (!in)
        return 0;
    const std::string rest = ReadLine(in);
    int value = 0;
    if (ParseWholeInteger(WithoutBlanks(rest), &value))
        return value;
    // The first refusal is kept until it is taken, so a later one cannot replace the text that
    // explains the original failure.
    if (!firstRejectedInteger)
        firstRejectedInteger = RejectedInteger{std::string(WithoutBlanks(label)), std::string(WithoutBlanks(rest))};
    in.setstate(std::ios::failbit);
    return 0;
}

std::optional<RejectedInteger> TakeRejectedInteger()
{
    return std::exchange(firstRejectedInteger, std::nullopt);
}

double ReadDoubleValue(std::istream& in)
{
    SkipThrough(in, '=');
    double value = 0.0;
    if (!ExtractDouble(in, &value))
        return 0.0;
    SkipRestOfLine(in);
    return value;
}

QString ReadStringValue(std::istream& in)
{
    SkipThrough(in, '=');
    if (!in)
        return {};
    const std::string rest = ReadLine(in);
    return QString::fromLatin1(rest.data(), static_cast<qsizetype>(rest.size()));
}
