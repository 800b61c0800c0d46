#pragma once

// What the inputs of a set-up page hold, to tell whether the user has edited
// the page shown since it was shown: a page keeps its edits to itself until
// it is stored.

#include <QStringList>

class QWidget;

// One entry for each input of the page, in the order of its children: the
// texts of line edits, spin boxes and text boxes, the choice of each combo
// box, the state of each checkable button and the items of each list.
QStringList PageInputState(const QWidget& page);
