/*
 * Decides whether a text or a count fits the engine record's fixed fields, and copies a text that
 * does. A text is first turned into the bytes the engine would receive, and the size test runs on
 * those bytes. RecordTextProblem only words the refusal, CheckRecordText shows it as a warning,
 * and CopyRecordText passes through that check before it writes, so validation and export apply
 * one rule.
 */
#include "workspace/record_limits.h"

#include "workspace/workspace_messages.h"

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <optional>

namespace {

// The bytes the engine receives, or nothing when the text cannot be carried
// (a character outside Latin-1, or a NUL that would cut it).
std::optional<QByteArray> EncodeForRecord(const QString& text, RecordTextEncoding encoding)
{
    if (text.contains(QChar(u'\0')))
        return std::nullopt;
    if (encoding == RecordTextEncoding::FileSystemPath)
        return QFile::encodeName(text);
    // toLatin1 does not report a character it cannot represent, so such characters are refused
    // beforehand. Both halves of a surrogate pair lie above 0xff and are refused too.
    for (const QChar character : text) {
        if (character.unicode() > 0xff)
            return std::nullopt;
    }
    return text.toLatin1();
}

}  // namespace

std::optional<QString> RecordTextProblem(const QString& text, int fieldSize, RecordTextEncoding encoding,
                                         const QString& label)
{
    const std::optional<QByteArray> bytes = EncodeForRecord(text, encoding);
    if (!bytes)
        return label + QStringLiteral(" contains characters that cannot be passed to the engine.");
    // Counts encoded bytes plus the NUL: with fieldSize 8, 7 bytes pass (7 + 1 = 8), while 8 are
    // refused and the message names 7.
    if (bytes->size() + 1 > fieldSize)
        return label + QStringLiteral(" is longer than the ") + QString::number(fieldSize - 1) +
               QStringLiteral(" characters allowed.");
    return std::nullopt;
}

int CheckRecordText(const QString& text, int fieldSize, RecordTextEncoding encoding,
                    const QString& label)
{
    const std::optional<QString> problem = RecordTextProblem(text, fieldSize, encoding, label);
    if (!problem)
        return 0;
    workspace_messages::ShowWarning(*problem);
    return 1;
}

int CheckRecordCount(int count, int capacity, const QString& items)
{
    if (count <= capacity)
        return 0;
    workspace_messages::ShowWarning(QStringLiteral("Number of ") + items +
                                    QStringLiteral(" exceeds the max. allowed (") +
                                    QString::number(capacity) + QStringLiteral(")."));
    return 1;
}

int CopyRecordText(char* field, int fieldSize, const QString& text,
                   RecordTextEncoding encoding, const QString& label)
{
    if (CheckRecordText(text, fieldSize, encoding, label) != 0) {
        field[0] = '\0';
        return 1;
    }
    const QByteArray bytes = *EncodeForRecord(text, encoding);
    // The extra byte is the NUL that QByteArray keeps behind its data; the check above has already
    // made room for it.
    std::memcpy(field, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return 0;
}
