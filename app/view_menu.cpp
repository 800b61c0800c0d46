#include "app/view_menu.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidget>

MWViewMenu::MWViewMenu(QMenuBar* menuBar, std::function<QWidget*()> progressWindow)
    : progressWindow_(std::move(progressWindow))
{
    QMenu* popup = menuBar->addMenu(QStringLiteral("&View"));
    popup->setObjectName(QStringLiteral("view menu"));
    popup->addAction(QStringLiteral("Progress &Monitor"), this, &MWViewMenu::ShowProgressWindow);
    popup->addSeparator();
}

void MWViewMenu::ShowProgressWindow()
{
    if (QWidget* window = progressWindow_()) {
        window->show();
        window->raise();
    }
}
