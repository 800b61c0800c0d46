#pragma once

// The captions of the simulation-file plot windows: a text that ends in
// ", t = " followed by the time shown, in seconds ("1.5e-09s").

#include <QString>

// The time in seconds with six significant digits, followed by "s".
QString PlotTimeText(double seconds);

// The caption with the (at most 50) characters after its first ", t = "
// replaced by the time text; unchanged when it has no ", t = ".
QString WithCaptionTime(const QString& caption, const QString& timeText);
