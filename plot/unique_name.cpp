/*
 * Tries numbered candidates until isTaken rejects one; a free name comes back unchanged.
 */
#include "plot/unique_name.h"

QString MakeUniqueName(const QString& name, const std::function<bool(const QString&)>& isTaken)
{
    QString candidate = name;
    for (int clash = 1; isTaken(candidate); ++clash) {
        if (clash == 1) {
            candidate += QStringLiteral("_1");
        } else {
            // Keeps the underscore that clash 1 appended: "x_7" becomes "x_7_1", then "x_7_2".
            candidate = candidate.left(candidate.lastIndexOf(QLatin1Char('_')) + 1) + QString::number(clash);
        }
    }
    return candidate;
}
