#include "setup/empty_setup_page.h"

EmptySetupPage::EmptySetupPage(QWidget* frame, MainWindowServices&, const char* formName) : QWidget(frame)
{
    setObjectName(QString::fromLatin1(formName));
}

int EmptySetupPage::ShowPage()
{
    show();
    return 0;
}

int EmptySetupPage::StorePageParams(bool)
{
    return 0;
}
