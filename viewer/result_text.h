#pragma once

// The text files a run writes, as the viewer reads them: their lines, the
// numbers in them, and what a reader hands back.
//
// The engine writes every number right-aligned in a field of fixed width;
// a field may fill its columns and touch the one before it, so records are
// read by their columns (viewer/fixed_fields.h), and a field cut short is
// refused, not read as another number. A real whose exponent has three
// digits is written without the letter E (1.234-100).

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// What reading one result file gave: the data read (complete, partial or
// empty) and, for a file that is missing, empty or damaged, a message for
// the user that names the file.
template <class Data>
struct FileRead {
    Data data;
    QString problem;
};

struct ResultText {
    QStringList lines;      // the complete lines, without their line ends (LF or CR LF)
    bool cutShort = false;  // the file ends inside a line, which is not in lines
    bool fromStart = true;  // lines[0] is the file's first line (LastLines of a longer file: it is not)
    QString problem;        // why the file could not be read; empty when it was
};

enum class ResultPart {
    WholeFile,
    HeaderLines,  // the lines that open the file with "#"
    LastLines,    // the complete lines of the file's end
};

// The lines of the file, or of its header: for the small files whose
// readers look at their lines together (a step's summary, the end of its
// main output); the others read their lines as they come (ResultLines). A
// file that ends inside a line was cut while it was written (a run
// stopped, a full disk): its last, partial line is left out. Only a regular
// file is read, and only as far as it reached when it was opened
// (RegularFile).
//
// A file of more than mostBytes is not read, not even its header: its
// message gives its size. Of LastLines, only the last mostBytes are read,
// whatever the file's size; when no line ends in them, the file's last line
// is longer than any a run writes, and the file is damaged. Read from its
// start, a file's line longer than RegularFile::kMostLineBytes ends the
// reading with a message.
ResultText ReadResultText(const QString& path, ResultPart part, qint64 mostBytes);

// Why a field is not a finite number.
enum class NumberFault {
    None,
    Empty,
    NotPrintable,  // a character that is no printable ASCII: a control character, a NUL, a byte above 127
    NoNumber,
    NotFinite,   // "NaN", "Infinity"
    OutOfRange,  // "1.000+400": beyond the doubles
};

// One field as a finite number; nullopt for anything else, and then why in
// `fault` when it is given.
std::optional<double> ParseResultNumber(QStringView field, NumberFault* fault = nullptr);

// A text as a message quotes it: a backslash doubled and every character
// that is no printable ASCII escaped, "\0" for a NUL, "\t" for a tab and
// "\xNN" (its code in hexadecimal) for any other, so that a damaged line
// shows what it holds and the message stays one line of text.
QString EscapedText(QStringView text);

// A line as a message quotes it: without its surrounding blanks, escaped
// (EscapedText), and only its beginning when it is longer than a message
// can show.
QString QuotedLine(const QString& line);

// The text for a text view: a line longer than a view can lay out at once
// (a damaged file may hold a line of megabytes, which Qt lays out whole
// before it shows any of it) is shown as lines of that length, in order.
QString WithLongLinesFolded(const QString& text);

// "<file name>: <what>", the form of every reader message.
QString FileProblem(const QString& path, const QString& what);
// A size in bytes as a message gives it: "4294967296 bytes (4.0 GiB)".
QString SizeText(qint64 bytes);
// The message for a file that ends inside a line.
QString CutShortProblem(const QString& path);
