#include "setup/form_widgets.h"

#include <QComboBox>
#include <QtGlobal>

void ReportNotImplemented(const char* formClass, const char* slotSignature)
{
    qWarning("%s::%s: Not implemented yet", formClass, slotSignature);
}

void SetItems(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
}
