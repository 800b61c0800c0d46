#pragma once

// Readers of the preferences file's "label = value" lines.

class QString;
class QTextStream;

// The line's value: everything after the first '=' and the blank after it.
// A line without '=' loses only its first character.
QString PreferenceLineValue(const QString& line);
// The value of the next line of the stream.
QString ReadStringValueFromTextStream(QTextStream& in);
int ReadIntValueFromTextStream(QTextStream& in, bool* ok);
