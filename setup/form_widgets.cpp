#include "setup/form_widgets.h"

#include <QtGlobal>

void ReportNotImplemented(const char* formClass, const char* slotSignature)
{
    qWarning("%s::%s: Not implemented yet", formClass, slotSignature);
}
