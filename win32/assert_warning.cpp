/*
 * Reports a false condition through qWarning; a true one prints nothing.
 */
#include "win32/assert_warning.h"

#include <QtGlobal>

void checkCondition(bool holds, const char* condition, const char* source, int line)
{
    if (!holds)
        qWarning("ASSERT: \"%s\" in %s (%d)", condition, source, line);
}
