#pragma once

// The help viewer's history and bookmark files: one list of texts in the
// data-stream form of a string list at stream version Qt_3_3 (a big-endian
// 32-bit count, then per text its byte length and its UTF-16 characters,
// 0xFFFFFFFF for a null text).

#include <QStringList>

#include <optional>

class QString;

// The list the file holds; nothing when the file is missing or damaged: a
// count or a length that runs past the end of the file, or an odd length.
std::optional<QStringList> ReadHelpListFile(const QString& path);

// Replaces the file with `texts` as a whole, or leaves it untouched: false
// when it could not be written.
bool WriteHelpListFile(const QString& path, const QStringList& texts);
