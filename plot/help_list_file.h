#pragma once

// The help window's history and bookmark files: one string list in the
// old data-stream form (a 32-bit count, then per string a 32-bit byte
// length, 0xFFFFFFFF for a null string, and UTF-16 big-endian units).
// The files lie in the current directory and may hold anything, so the
// list is decoded by hand and bounded by the bytes actually present.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The strings of `bytes` up to the first damaged entry.
QStringList DecodeHelpList(const QByteArray& bytes);
QByteArray EncodeHelpList(const QStringList& list);

// A missing or unreadable file is an empty list.
QStringList ReadPlotHelpListFile(const QString& path);
// Replaces the file only once the whole list is written; false when it
// could not be (the earlier file is then kept).
bool WritePlotHelpListFile(const QString& path, const QStringList& list);
