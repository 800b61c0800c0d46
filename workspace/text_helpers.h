#pragma once

// Conversions between Qt texts and plain ones, and small text parsers shared
// by the workspace components and the set-up pages.

#include <QString>

#include <memory>
#include <string>

// A zero-terminated Latin-1 copy of the text, or null for an empty text.
std::unique_ptr<char[]> NewCStringFromQString(const QString& text);
std::string QStringToStdString(const QString& text);
QString StdStringToQString(const std::string& text);

// 1-based position of the first white-space character, or length + 1.
int FindFirstWhiteSpace(const QString& text);

// An integer written in exponent form, "1.5e3" or "2E2". Fails (ok false,
// result 0) for anything that is not a whole number inside the int range:
// "1.25e1", "1e-2", "9e99".
int ParseExponentInt(const QString& text, bool* ok);
