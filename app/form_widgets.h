#pragma once

#include <QString>

// Gives a form's widget the object name by which it is found.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
