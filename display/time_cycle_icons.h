#pragma once

// The seven glyphs of the time-cycle buttons: black shapes on transparent
// pixmaps of the buttons' sizes (21 x 20 for first and last, 20 x 20 for
// stop, 16 x 14 for the others).

#include <QPixmap>

enum class TimeCycleGlyph { First, Previous, PlayBackwards, Stop, PlayForwards, Next, Last };

QPixmap TimeCycleIcon(TimeCycleGlyph glyph);
