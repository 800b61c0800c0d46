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

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;

// A group box (object name groupName + "Box") holding the radio buttons one
// below the other, and a button group (object name groupName) giving each
// button its id. The buttons are stored into the given pointers.
QGroupBox* RadioGroup(QWidget* parent, const char* groupName, QButtonGroup** group,
                      std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, int>>> buttons);

// The entries of a tick-label style combo, by style index (0 automatic,
// 1 decimal, 2 scientific, 3 engineering).
QStringList TickLabelStyleNames();

// The "Visibility:" group box (object name "m_visibilityGrpBox") with the
// check boxes for the axis line, ticks, tick labels and titles, one below
// the other; ticks, labels and title follow the axis box's state, and the
// labels also the ticks box's.
QGroupBox* VisibilityGroup(QWidget* parent, QCheckBox** axis, QCheckBox** ticks, QCheckBox** labels,
                           QCheckBox** title);

// The bottom button row: the help button, a stretch, then the others.
QHBoxLayout* ButtonRow(QPushButton* help, std::initializer_list<QPushButton*> others);
