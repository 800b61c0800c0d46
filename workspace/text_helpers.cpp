#include "workspace/text_helpers.h"

#include <QRegularExpression>
#include <QStringList>

#include <climits>
#include <cstring>

std::unique_ptr<char[]> NewCStringFromQString(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    const QByteArray bytes = text.toLatin1();
    auto copy = std::make_unique<char[]>(static_cast<size_t>(bytes.size()) + 1);
    std::memcpy(copy.get(), bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
    return copy;
}

std::string QStringToStdString(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString StdStringToQString(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

int FindFirstWhiteSpace(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace())
            return i + 1;
    }
    return static_cast<int>(text.size()) + 1;
}

namespace {

// mantissa * 10^exponent, refused when it leaves the int range.
bool ScaleByPowerOfTen(long long mantissa, int exponent, int* result)
{
    long long value = mantissa;
    for (int i = 0; i < exponent && value != 0; ++i) {
        value *= 10;
        if (value > INT_MAX || value < INT_MIN)
            return false;
    }
    *result = static_cast<int>(value);
    return true;
}

}  // namespace

int ParseExponentInt(const QString& text, bool* ok)
{
    *ok = false;
    if (text.count(QLatin1Char('.')) > 1)
        return 0;
    const QStringList pieces =
        text.split(QRegularExpression(QStringLiteral("[eE]")), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return 0;

    const QString exponentText = pieces.at(1).trimmed();
    if (exponentText.startsWith(QLatin1Char('-')))
        return 0;
    bool converted = false;
    int exponent = exponentText.toInt(&converted, 10);
    if (!converted)
        return 0;

    QString mantissaText = pieces.at(0);
    const qsizetype point = mantissaText.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        exponent -= static_cast<int>(mantissaText.size() - point - 1);
        mantissaText.remove(point, 1);
        if (exponent < 0)
            return 0;
    }
    const long long mantissa = mantissaText.trimmed().toLongLong(&converted, 10);
    if (!converted || mantissa > INT_MAX || mantissa < INT_MIN)
        return 0;

    int result = 0;
    if (!ScaleByPowerOfTen(mantissa, exponent, &result))
        return 0;
    *ok = true;
    return result;
}
