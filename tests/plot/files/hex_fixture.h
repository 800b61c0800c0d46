#pragma once

// Binary fixtures kept as hex text under tests/data/plot: one field per
// line, hex digits in groups, a comment after '#'.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace didevod::test {

// The bytes of a hex text: blanks ignored, everything after '#' on a line
// ignored.
inline QByteArray BytesOfHexText(const QByteArray& text)
{
    QByteArray digits;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype comment = line.indexOf('#');
        digits += (comment < 0 ? line : line.left(comment)).simplified().replace(' ', QByteArray());
    }
    EXPECT_EQ(digits.size() % 2, 0) << "odd number of hex digits";
    return QByteArray::fromHex(digits);
}

inline QByteArray ReadHexFixture(const QString& relativePath)
{
    QFile file(QStringLiteral(DIDEVOD_TEST_DATA_DIR "/plot/") + relativePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath.toStdString();
    return BytesOfHexText(file.readAll());
}

// Hex groups written inline, blanks ignored.
inline QByteArray HexBytes(const char* groups)
{
    return BytesOfHexText(QByteArray(groups));
}

}  // namespace didevod::test
