// Headers plot/ may read: its own, and the engine's numeric helpers.
#include "engine/state/numeric_helpers.h"
#include "plot/started_thread.h"

QString ProbeAllowedIncludes()
{
    return ThreadNotStartedText(QStringLiteral("probe"));
}
