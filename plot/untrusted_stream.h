#pragma once

// Reading data streams that come from a file or from another process. Every
// length and count is checked against the bytes that remain before anything
// is allocated, so a hostile stream costs no more memory than its own size.
// A read that fails leaves the stream's status other than Ok (the check that
// failed sets ReadCorruptData); callers test the status after each record.

#include <QStringList>

class QDataStream;
class QFont;

// Bytes left on the stream's device.
qint64 RemainingBytes(const QDataStream& stream);

// A QString in the stream's form: a 32-bit byte length (0xFFFFFFFF for a
// null string) and UTF-16 in the stream's byte order. The length must be
// even and no larger than what remains.
bool ReadCheckedString(QDataStream& stream, QString& text);

// A QFont in the plot file stream form (stream_helpers.h): the family,
// read with ReadCheckedString, and Qt's 9-byte tail, which Qt decodes.
bool ReadCheckedFont(QDataStream& stream, QFont& font);

// A count read as a 32-bit int, or as one signed byte with byteCount set;
// it must lie in 0 .. remaining / bytesPerItem.
bool ReadCheckedCount(QDataStream& stream, int bytesPerItem, bool byteCount, int& count);

// A count (as ReadCheckedCount, at least 4 bytes an item) followed by that
// many strings.
bool ReadCheckedLines(QDataStream& stream, bool byteCount, QStringList& lines);

// Marks the stream as holding corrupt data (unless it already failed).
void FailStream(QDataStream& stream);
