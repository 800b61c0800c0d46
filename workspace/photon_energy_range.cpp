/*
 * Shows the photon-energy range warning; the two energies are compared by the caller, not here.
 */
#include "workspace/photon_energy_range.h"

#include "workspace/workspace_messages.h"

#include <QString>

void WarnMaximumNotAboveMinimum()
{
    workspace_messages::ShowWarning(
        QStringLiteral("Maximum photon energy must be > minimum photon energy.\n\n"
                       "Adjust either the minimum or maximum value."));
}
