/*
 * Shows one fixed warning; the caller decides whether a run is active.
 */
#include "app/run_active_warning.h"

#include "app/message_helpers.h"

#include <QString>

void ShowRunActiveWarning()
{
    ShowWarning(QStringLiteral("A simulation is running. \nPlease wait for it to finish \nor abort it."));
}
