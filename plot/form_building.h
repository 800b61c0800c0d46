#pragma once

// Small helpers for the hand-built dialog forms: widgets with their object
// names, and a titled group of radio buttons with its button group.

#include <QButtonGroup>
#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QRadioButton;

template <class Widget>
Widget* NamedWidget(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A group box (object name groupName + "Box") holding the radio buttons one
// below the other, and a button group (object name groupName) giving each
// button its id. The buttons are stored into the given pointers.
QGroupBox* RadioGroup(QWidget* parent, const char* groupName, QButtonGroup** group,
                      std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, int>>> buttons);

// The entries of a tick-label style combo, by style index (0 automatic,
// 1 decimal, 2 scientific, 3 engineering).
QStringList TickLabelStyleNames();
