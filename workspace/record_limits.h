#pragma once

// The record's fixed capacities, checked the same way by every component's
// validation and again by its export, so that nothing is written past a field
// or silently cut.

#include <QString>

#include <cstddef>
#include <optional>

enum class RecordTextEncoding {
    Latin1,          // names, units, variable names
    FileSystemPath,  // paths, in the encoding the file system expects
};

// Why the text does not fit a record field of fieldSize bytes (NUL
// included): "<label> is longer than the <N> characters allowed.", or that it
// holds characters the field cannot carry; nothing when it fits.
std::optional<QString> RecordTextProblem(const QString& text, int fieldSize, RecordTextEncoding encoding,
                                         const QString& label);

// 0 when the text fits a record field of fieldSize bytes (NUL included);
// otherwise shows "<label> is longer than the <N> characters allowed." (or
// that it holds characters the field cannot carry) and returns 1.
int CheckRecordText(const QString& text, int fieldSize, RecordTextEncoding encoding,
                    const QString& label);

// 0 when count <= capacity; otherwise shows "Number of <items> exceeds the
// max. allowed (<capacity>)." and returns 1.
int CheckRecordCount(int count, int capacity, const QString& items);

// Copies the text with its NUL into the field after CheckRecordText; a
// refused text leaves the field empty. Returns the check's result.
int CopyRecordText(char* field, int fieldSize, const QString& text,
                   RecordTextEncoding encoding, const QString& label);

template <std::size_t N>
int CopyRecordText(char (&field)[N], const QString& text, RecordTextEncoding encoding,
                   const QString& label)
{
    return CopyRecordText(field, static_cast<int>(N), text, encoding, label);
}
