#pragma once

// Readers of the workspace's value lines: a label, an '=', the value. The
// readers never look at the label; they take everything through the next '='
// and then the value. Lines of any length are read, and LF and CR LF line ends
// alike. A failed extraction leaves the stream failed, so that every later
// read yields 0, 0.0 or an empty text and the file frame notices the damage.

#include <iosfwd>
#include <optional>
#include <string>

class QString;

void SkipLine(std::istream& in);
// One line without its line end (LF or CR LF).
std::string ReadLine(std::istream& in);

// An integer value is an optional sign and digits with blanks around them;
// anything else (an exponent, a fraction, trailing text, a number outside
// int) fails the stream and is remembered for the reader's message.
int ReadIntValue(std::istream& in);
double ReadDoubleValue(std::istream& in);
// The text after the '=' as it stands (its first character is the blank the
// writer put there), read as Latin-1.
QString ReadStringValue(std::istream& in);

// The first integer value refused in this thread since the last call: the
// label before its '=' and the text after it, both without blanks around.
struct RejectedInteger {
    std::string label;
    std::string text;
};
std::optional<RejectedInteger> TakeRejectedInteger();

// Lower-level pieces shared with the table reader.
void SkipThrough(std::istream& in, char delimiter);
// Extract one number after optional white space; false (and the stream
// failed) when none can be read: the longest number at the start of the next
// word (a table header's "1]:" gives 1). Doubles accept "nan", "inf" and
// "-inf".
bool ExtractInt(std::istream& in, int* value);
bool ExtractDouble(std::istream& in, double* value);
