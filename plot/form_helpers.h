#pragma once

// What the hand-written dialog forms share: the object name of each
// control, and the warning of a form slot that the dialog class has not
// overridden.

#include <QString>
#include <QtGlobal>

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// "<Class>::<slot>: Not implemented yet".
inline void WarnNotImplemented(const char* slot)
{
    qWarning("%s: Not implemented yet", slot);
}
