/*
 * Turns string lists into bytes and back, and loads and saves them as files. Decoding walks one
 * reader over the byte array, taking the count and then a length and text per entry, and stops at
 * the first entry that cannot be whole. Encoding writes the same layout, so both sides must change
 * together.
 */
#include "plot/help_list_file.h"

#include "plot/file_writing.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint32_t kNullString = 0xFFFFFFFFu;

class BigEndianReader {
public:
    explicit BigEndianReader(const QByteArray& bytes) : bytes_(bytes) {}

    qsizetype Left() const { return bytes_.size() - position_; }

    // On failure neither the value nor the position changes. The bytes 00 00 01 02 give 258.
    bool ReadUInt32(std::uint32_t* value)
    {
        if (Left() < 4) {
            return false;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData() + position_);
        *value = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                 (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
        position_ += 4;
        return true;
    }

    // Does no bounds check of its own: byteCount must be even and at most Left(), which
    // DecodeHelpList makes sure of before the call.
    QString ReadUtf16(qsizetype byteCount)
    {
        QString text(byteCount / 2, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData() + position_);
        for (qsizetype i = 0; i < text.size(); ++i) {
            text[i] = QChar(static_cast<char16_t>((p[2 * i] << 8) | p[2 * i + 1]));
        }
        position_ += byteCount;
        return text;
    }

private:
    // Held by reference, so the array must outlive the reader.
    const QByteArray& bytes_;
    qsizetype position_ = 0;
};

void AppendUInt32(QByteArray& bytes, std::uint32_t value)
{
    bytes.append(static_cast<char>(value >> 24));
    bytes.append(static_cast<char>(value >> 16));
    bytes.append(static_cast<char>(value >> 8));
    bytes.append(static_cast<char>(value));
}

}  // namespace

QStringList DecodeHelpList(const QByteArray& bytes)
{
    BigEndianReader reader(bytes);
    QStringList list;
    std::uint32_t count = 0;
    if (!reader.ReadUInt32(&count)) {
        return list;
    }
    // Every string takes at least its four length bytes.
    list.reserve(std::min<qsizetype>(count, reader.Left() / 4));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (!reader.ReadUInt32(&length)) {
            break;
        }
        // Must come before the check for damage: the null marker is an odd number and would be
        // taken for a spoilt length.
        if (length == kNullString) {
            list.append(QString());
            continue;
        }
        // A UTF-16 unit takes two bytes, so an odd length is damage, as is a length of 8 with 6
        // bytes left. The strings read so far are kept.
        if (length % 2 != 0 || length > static_cast<std::uint64_t>(reader.Left())) {
            break;
        }
        list.append(reader.ReadUtf16(length));
    }
    return list;
}

QByteArray EncodeHelpList(const QStringList& list)
{
    QByteArray bytes;
    AppendUInt32(bytes, static_cast<std::uint32_t>(list.size()));
    for (const QString& text : list) {
        if (text.isNull()) {
            AppendUInt32(bytes, kNullString);
            continue;
        }
        AppendUInt32(bytes, static_cast<std::uint32_t>(text.size() * 2));
        for (const QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() >> 8));
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
        }
    }
    return bytes;
}

QStringList ReadHelpListFile(const QString& path)
{
    // A device or pipe put in the file's place would never end.
    if (!QFileInfo(path).isFile()) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return DecodeHelpList(file.readAll());
}

bool WriteHelpListFile(const QString& path, const QStringList& list, QString* failure)
{
    const QString failed = WriteWholeFile(path, EncodeHelpList(list));
    // Also written on success, when it becomes empty, so an old message does not linger.
    if (failure != nullptr) {
        *failure = failed;
    }
    return failed.isEmpty();
}
