#pragma once

// Writers of the workspace's value lines: the label literal (with its own
// blanks and its trailing "= "), then the value, then a line feed. Doubles are
// written in the shortest form that reads back to the same double.

#include <QString>

#include <iosfwd>
#include <stdexcept>
#include <string>

// Thrown when a text cannot be written as Latin-1: writing it would change it.
class UnwritableTextError : public std::runtime_error {
public:
    explicit UnwritableTextError(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

std::string FormatDouble(double value);

// The Latin-1 bytes of the text; throws UnwritableTextError when a character
// has no Latin-1 form.
std::string Latin1Bytes(const QString& text);

void WriteIntLine(std::ostream& out, const char* label, int value);
void WriteDoubleLine(std::ostream& out, const char* label, double value);
void WriteTextLine(std::ostream& out, const char* label, const QString& text);
