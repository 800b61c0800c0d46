/*
 * Runs Qt's own event delivery inside WithoutEscapingFailures and returns its result.
 */
#include "plot/guarded_application.h"

#include "plot/unreportable_failure.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return WithoutEscapingFailures([&] { return QApplication::notify(receiver, event); });
}
