/*
 * Shows a page holding only a navigation row and passes its button clicks, with the page's id, to
 * the shared navigation functions.
 */
#include "setup/empty_setup_page.h"

#include "setup/page_file_read.h"

#include <QFrame>
#include <QVBoxLayout>

EmptySetupPage::EmptySetupPage(QWidget* frame, MainWindowServices& mainWindow, SetupPageId id,
                               const char* formName, PageReadsFile readsFile)
    : QWidget(frame), mainWindow_(mainWindow), id_(id), readsFile_(readsFile)
{
    setObjectName(QString::fromLatin1(formName));
    // MakePageButtonFrame sets these pointers, so the connections must come after it.
    QPushButton* help = nullptr;
    QPushButton* back = nullptr;
    QPushButton* next = nullptr;
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(MakePageButtonFrame(this, help, back, next));
    connect(help, &QPushButton::clicked, this, [this] { ShowPageHelp(mainWindow_, id_); });
    connect(back, &QPushButton::clicked, this, [this] { GoBack(mainWindow_, id_); });
    connect(next, &QPushButton::clicked, this, [this] { GoNext(mainWindow_, id_); });
}

int EmptySetupPage::ShowPage()
{
    // The callback is empty because no widgets need loading after the read; the resulting status
    // goes back to the caller.
    if (readsFile_ == PageReadsFile::Yes)
        return ShowPageAfterFileRead(mainWindow_, *this, [] {});
    show();
    return 0;
}

int EmptySetupPage::StorePageParams(bool)
{
    return 0;
}
