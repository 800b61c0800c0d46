/*
 * Formats labelled values as text lines and refuses texts that would not survive being written.
 * Double lines go through FormatDouble and text lines through Latin1Bytes, so those two settle the
 * bytes that reach the stream.
 */
#include "workspace/line_writers.h"

#include <charconv>
#include <ostream>

UnwritableTextError::UnwritableTextError(const QString& text)
    : std::runtime_error("text not representable in Latin-1"), text_(text)
{
}

std::string FormatDouble(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string Latin1Bytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (const QChar character : text) {
        // Latin-1 codes equal the first 256 Unicode values, so 0xb5 becomes one byte, while 0x20ac
        // is refused instead of being cut to 0xac.
        if (character.unicode() > 0xff)
            throw UnwritableTextError(text);
        bytes.push_back(static_cast<char>(character.unicode()));
    }
    return bytes;
}

void WriteIntLine(std::ostream& out, const char* label, int value)
{
    out << label << value << '\n';
}

void WriteDoubleLine(std::ostream& out, const char* label, double value)
{
    out << label << FormatDouble(value) << '\n';
}

void WriteTextLine(std::ostream& out, const char* label, const QString& text)
{
    // A line end inside the value would end the line early and shift every
    // later value of the file.
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        throw UnwritableTextError(text);
    out << label << Latin1Bytes(text) << '\n';
}
