#pragma once

// The tick labels of an axis and the font they are drawn in.
//
// Format turns the axis's tick values (the walk of tick_values.h from first
// to last) into one label each, in one of four styles: 0 automatic (decimal
// for ordinary linear ranges, else exponent), 1 decimal, 2 exponent
// ("1.2e-4"), 3 engineering (exponent a multiple of three, "120.0e-6"). With
// automatic digit counts every label of an axis shows the same number of
// decimals, no more than its most precise tick needs; exponents are padded
// to the width of the widest one. A style outside 0 to 3 gives no labels.
//
// Digit counts: -1 means automatic; decimal digits are held within 0 to 17
// and exponent digits within 1 to 4, whatever the caller gives.

#include <QFont>
#include <QString>
#include <QStringList>

class AxisPreferences;

class TickLabelFormatter {
public:
    enum Style { Automatic = 0, Decimal = 1, Exponent = 2, Engineering = 3 };
    static constexpr int kAutomaticDigits = -1;

    explicit TickLabelFormatter(const AxisPreferences& preferences);

    QStringList Format(double first, double last, double step, bool linear, bool dense);

    // Decimals of a number written with six decimals ("1.500000" has 1).
    static int CountDecimals(const QString& number);

    QFont GetFont() const { return font_; }
    void SetFont(const QFont& font) { font_ = font; }
    int GetStyle() const { return style_; }
    void SetStyle(int style) { style_ = style; }
    // 1 writes the exponent letter "E", anything else "e".
    int GetExponentCase() const { return exponentCase_; }
    void SetExponentCase(int exponentCase) { exponentCase_ = exponentCase; }
    int GetDecimalDigits() const { return decimalDigits_; }
    void SetDecimalDigits(int digits);
    int GetExponentDigits() const { return exponentDigits_; }
    void SetExponentDigits(int digits);
    // Decimals the last Format chose; meaningless between runs.
    int GetDecimalsInEffect() const { return decimalsInEffect_; }

private:
    QStringList FormatAuto(double first, double last, double step, bool linear, bool dense);
    QStringList FormatDecimal(double first, double last, double step, bool linear, bool dense);
    QStringList FormatExponent(double first, double last, double step, bool linear, bool engineering, bool dense);
    int ExponentWidth(double first, double last) const;
    QString ExponentLabel(double v, bool linear, bool engineering, int width) const;

    QFont font_;
    int exponentCase_ = 0;
    int style_ = Automatic;
    int decimalsInEffect_ = 0;
    int decimalDigits_ = kAutomaticDigits;
    int exponentDigits_ = kAutomaticDigits;
};
