/*
 * Names its form widget, shows itself on request and reports success without storing anything.
 */
#include "setup/page_stand_in.h"

PageStandIn::PageStandIn(QWidget* frame, MainWindowServices&, const char* formName) : QWidget(frame)
{
    setObjectName(QString::fromLatin1(formName));
}

int PageStandIn::ShowPage()
{
    show();
    return 0;
}

int PageStandIn::StorePageParams(bool)
{
    return 0;
}
