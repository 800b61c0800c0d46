#pragma once

// The titled radio-button groups and the tick-label style list of the
// hand-built dialog forms.

#include "plot/form_helpers.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QRadioButton;

// A group box (object name groupName + "Box") holding the radio buttons one
// below the other, and a button group (object name groupName) giving each
// button its id. The buttons are stored into the given pointers.
QGroupBox* RadioGroup(QWidget* parent, const char* groupName, QButtonGroup** group,
                      std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, int>>> buttons);

// The entries of a tick-label style combo, by style index (0 automatic,
// 1 decimal, 2 scientific, 3 engineering).
QStringList TickLabelStyleNames();
