/*
 * Turns an axis range into label texts: it walks the ticks with TickValues, settles one decimal
 * count for the whole axis, then writes out the values. Format picks a branch by style, and the
 * automatic branch only chooses between the decimal and the exponent one. Both of those store the
 * count in decimalsInEffect_ before any label is made, because ExponentLabel reads it from there.
 * The setters hold user digit counts in range, so the formatting code tests only for the automatic
 * value.
 */
#include "plot/tick_label_formatter.h"

#include "engine/state/numeric_helpers.h"
#include "plot/plot_preferences.h"
#include "plot/tick_values.h"

#include <algorithm>
#include <cmath>

namespace {

// Six decimals: the precision the automatic decimal count looks at.
constexpr int kCountedDecimals = 6;
constexpr int kMaxDecimalDigits = 17;
constexpr int kMinExponentDigits = 1;
constexpr int kMaxExponentDigits = 4;
// The automatic style writes decimals only inside these bounds.
constexpr double kDecimalLimit = 1e6;
constexpr double kDecimalSmallest = 1e-4;

int DigitCount(int value)
{
    // The sign is dropped first, so -12 counts 2 digits; 0 counts 1.
    return int(QString::number(std::abs(value)).size());
}

int ExponentOf(double x)
{
    int exponent = 0;
    SplitMantissaExponent(x, &exponent);
    return exponent;
}

// A user digit count: negative is automatic, others are held in range.
int HeldDigits(int digits, int lowest, int highest)
{
    // With decimal bounds 0 to 17, -5 becomes -1, 0 stays 0 and 20 becomes 17.
    return digits < 0 ? TickLabelFormatter::kAutomaticDigits : std::clamp(digits, lowest, highest);
}

// The most decimals any value needs, each written in the given format.
int MostDecimals(const QList<double>& values, char format)
{
    int most = 0;
    for (double v : values) {
        // Ticks 0, 0.25 and 0.5 in 'f' need 0, 2 and 1 decimals, so the axis gets 2.
        most = std::max(most, TickLabelFormatter::CountDecimals(QString::number(v, format, kCountedDecimals)));
    }
    return most;
}

}  // namespace

TickLabelFormatter::TickLabelFormatter(const AxisPreferences& preferences)
    : font_(preferences.m_tickLabelFont), exponentCase_(preferences.m_expCase), style_(preferences.m_tickStyle)
{
    // The digit counts go through the setters so that preferences out of range are held like any
    // later change.
    SetDecimalDigits(preferences.m_decimalDigits);
    SetExponentDigits(preferences.m_exponentDigits);
}

void TickLabelFormatter::SetDecimalDigits(int digits)
{
    decimalDigits_ = HeldDigits(digits, 0, kMaxDecimalDigits);
}

void TickLabelFormatter::SetExponentDigits(int digits)
{
    exponentDigits_ = HeldDigits(digits, kMinExponentDigits, kMaxExponentDigits);
}

QStringList TickLabelFormatter::Format(double first, double last, double step, bool linear, bool dense)
{
    switch (style_) {
    case Automatic:
        return FormatAuto(first, last, step, linear, dense);
    case Decimal:
        return FormatDecimal(first, last, step, linear, dense);
    case Exponent:
        return FormatExponent(first, last, step, linear, false, dense);
    case Engineering:
        return FormatExponent(first, last, step, linear, true, dense);
    // style_ is a plain int that SetStyle stores unchecked, so other values can arrive here.
    default:
        return {};
    }
}

int TickLabelFormatter::CountDecimals(const QString& number)
{
    // Cuts off an exponent such as "e-04", whose digits would otherwise end the count of trailing
    // zeros. In "100.000000" the count stops at the point after six zeros, so the zeros of the
    // whole part do not matter.
    const QString mantissa = number.section(QLatin1Char('e'), 0, 0);
    int zeros = 0;
    for (auto it = mantissa.crbegin(); it != mantissa.crend() && *it == QLatin1Char('0'); ++it) {
        ++zeros;
    }
    return std::max(0, kCountedDecimals - zeros);
}

QStringList TickLabelFormatter::FormatAuto(double first, double last, double step, bool linear, bool dense)
{
    // Zero is let through by name, as it fails the magnitude test yet reads well as a decimal. The
    // bounds are strict: a step of exactly 1e-4 gives exponent labels.
    const bool ordinaryFirst = std::abs(first) > kDecimalSmallest || first == 0.0;
    const bool ordinaryStep = std::abs(step) > kDecimalSmallest && std::abs(step) < kDecimalLimit;
    if (linear && std::abs(last) < kDecimalLimit && ordinaryFirst && ordinaryStep) {
        return FormatDecimal(first, last, step, linear, dense);
    }
    return FormatExponent(first, last, step, linear, false, dense);
}

QStringList TickLabelFormatter::FormatDecimal(double first, double last, double step, bool linear, bool dense)
{
    const QList<double> values = TickValues(first, last, step, TickSpacingOf(linear, dense));
    decimalsInEffect_ = decimalDigits_ == kAutomaticDigits ? MostDecimals(values, 'f') : decimalDigits_;
    QStringList labels;
    for (double v : values) {
        // Negative zero compares equal to 0.0 and is replaced by it, so it gets no minus sign.
        labels.append(QString::number(v == 0.0 ? 0.0 : v, 'f', decimalsInEffect_));
    }
    return labels;
}

QStringList TickLabelFormatter::FormatExponent(double first, double last, double step, bool linear, bool engineering,
                                               bool dense)
{
    const QList<double> values = TickValues(first, last, step, TickSpacingOf(linear, dense));
    const int width = exponentDigits_ == kAutomaticDigits ? ExponentWidth(first, last) : exponentDigits_;
    // Must come before the loop below, since ExponentLabel takes its precision from this member.
    decimalsInEffect_ = decimalDigits_ == kAutomaticDigits ? MostDecimals(values, 'e') : decimalDigits_;
    QStringList labels;
    for (double v : values) {
        labels.append(ExponentLabel(v, linear, engineering, width));
    }
    return labels;
}

int TickLabelFormatter::ExponentWidth(double first, double last) const
{
    return std::max(DigitCount(ExponentOf(first)), DigitCount(ExponentOf(last)));
}

QString TickLabelFormatter::ExponentLabel(double v, bool linear, bool engineering, int width) const
{
    int exponent = 0;
    double mantissa = SplitMantissaExponent(v, &exponent);
    if (engineering) {
        int shift = 0;
        // Lowers the exponent to a multiple of three and scales the mantissa up to match: 1.2e-4
        // goes from -4 to -6 with a shift of 2, giving 120e-6. The remainder of a negative
        // exponent is zero at multiples of three too, so one loop serves both signs.
        while (exponent % 3 != 0) {
            --exponent;
            ++shift;
        }
        mantissa *= std::pow(10.0, shift);
    }
    // Logarithmic ticks get whole mantissas, whatever count is in effect.
    const int precision = linear ? decimalsInEffect_ : 0;
    const QString mantissaText = QString::asprintf("%.*f", precision, mantissa);
    // Pads with zeros but never cuts: exponent 5 at width 2 gives "05", while 12 at width 1 stays
    // "12".
    const QString digits = QString::number(double(std::abs(exponent)), 'g', 6).rightJustified(width, QLatin1Char('0'));
    const QLatin1Char letter(exponentCase_ == 1 ? 'E' : 'e');
    const QLatin1Char sign(exponent < 0 ? '-' : '+');
    return mantissaText + letter + sign + digits;
}
