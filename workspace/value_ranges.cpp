/*
 * Compares numbers with inclusive bounds and turns the first violation into a warning that names
 * the label and the bounds. For integers, building the text is separate from showing it, so a
 * caller can put the text into a larger message; the check of reals shows its warning at once.
 */
#include "workspace/value_ranges.h"

#include "workspace/workspace_messages.h"

#include <QString>

namespace {

QString OutOfRangeText(const char* label, const QString& min, const QString& max)
{
    // The three texts are substituted in one pass, so a percent sign inside a label is not taken
    // for a marker.
    return QStringLiteral("Value out of range.\n\nAt Label:  %1\n\nAllowable range =  [ %2 , %3 ]")
        .arg(QLatin1String(label), min, max);
}

void WarnOutOfRange(const char* label, const QString& min, const QString& max)
{
    workspace_messages::ShowWarning(OutOfRangeText(label, min, max));
}

}  // namespace

int CheckIntegersInRange(std::initializer_list<IntRangeCheck> checks)
{
    return ReportOutOfRange(IntegersOutOfRange(checks));
}

QString IntegersOutOfRange(std::initializer_list<IntRangeCheck> checks)
{
    for (const IntRangeCheck& check : checks) {
        if (check.value < check.min || check.value > check.max)
            return OutOfRangeText(check.label, QString::number(check.min), QString::number(check.max));
    }
    return {};
}

int ReportOutOfRange(const QString& warning)
{
    if (warning.isEmpty())
        return 0;
    workspace_messages::ShowWarning(warning);
    return 1;
}

int CheckRealsInRange(std::initializer_list<RealRangeCheck> checks)
{
    for (const RealRangeCheck& check : checks) {
        // Written this way so that a NaN is out of range too.
        if (check.value >= check.min && check.value <= check.max)
            continue;
        // With six significant digits a bound of 1234567 is shown as 1.23457e+06.
        WarnOutOfRange(check.label, QString::number(check.min, 'g', 6), QString::number(check.max, 'g', 6));
        return 1;
    }
    return 0;
}
