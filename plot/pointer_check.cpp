#include "plot/pointer_check.h"

#include <QtGlobal>

bool ReportNullPointer(bool present, const char* file, int line)
{
    if (!present) {
        qWarning("In file %s, line %d: Null pointer", file, line);
    }
    return present;
}
