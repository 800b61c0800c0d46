#pragma once

// Readers of the workspace's value lines: a label, an '=', the value. The
// readers never look at the label; they take everything through the next '='
// and then the value. Lines of any length are read, and LF and CR LF line ends
// alike. A failed extraction leaves the stream failed, so that every later
// read yields 0, 0.0 or an empty text and the file frame notices the damage.

#include <iosfwd>
#include <string>

class QString;

void SkipLine(std::istream& in);
// One line without its line end (LF or CR LF).
std::string ReadLine(std::istream& in);

int ReadIntValue(std::istream& in);
double ReadDoubleValue(std::istream& in);
// The text after the '=' as it stands (its first character is the blank the
// writer put there), read as Latin-1.
QString ReadStringValue(std::istream& in);

// Lower-level pieces shared with the table reader.
void SkipThrough(std::istream& in, char delimiter);
// Extract one number after optional white space; false (and the stream
// failed) when none can be read. Doubles accept "nan", "inf" and "-inf".
bool ExtractInt(std::istream& in, int* value);
bool ExtractDouble(std::istream& in, double* value);
