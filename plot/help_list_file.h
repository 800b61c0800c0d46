#pragma once

// The help viewers' history and bookmark files (the plot library's help
// window and the application's help viewer): one string list in the old
// data-stream form (a 32-bit count, then per string a 32-bit byte
// length, 0xFFFFFFFF for a null string, and UTF-16 big-endian units).
// The files may hold anything, so the list is decoded by hand and bounded
// by the bytes actually present. A damaged file gives the strings read
// before the damage: a cut or spoilt tail costs the user only that tail.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The strings of `bytes` up to the first damaged entry.
QStringList DecodeHelpList(const QByteArray& bytes);
QByteArray EncodeHelpList(const QStringList& list);

// A missing or unreadable file is an empty list.
QStringList ReadHelpListFile(const QString& path);
// Replaces the file only once the whole list is written; false when it
// could not be (the earlier file is then kept), with the failure and its
// reason in `failure` when given (plot/file_writing.h).
bool WriteHelpListFile(const QString& path, const QStringList& list, QString* failure = nullptr);
