/*
 * Builds the Help menu, fills the About box and keeps track of the help viewers it opens.
 * ShowHelpWindow supplies the home-directory files and passes on to OpenHelpWindow, which creates,
 * places and shows each viewer. The menu holds the viewers through QPointer, so one destroyed
 * elsewhere reads as null, and its destructor closes those that remain.
 */
#include "app/help_menu.h"

#include "app/about_box_dialog.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/message_helpers.h"
#include "plot/blocking_calls.h"
#include "plot/help_pages.h"
#include "plot/plot_version.h"
#include "workspace/workspace_data.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

QString NoBreak(const QString& text)
{
    // Keeps a version text on one line, where a rich-text label could otherwise wrap it at a
    // space.
    return QStringLiteral("<nobr>") + text + QStringLiteral("</nobr>");
}

void FillAboutBox(AboutBoxDialog& box, const QString& productVersion, int year)
{
    box.m_versionLabel->setText(QStringLiteral("Version ") + productVersion);
    box.m_copyrightLabel->setText(QStringLiteral("Copyright (C) 2003-%1").arg(year));
    box.m_physLibVersionLabel->setText(NoBreak(GetPhysicsLibraryVersion()));
    box.m_veltarPlotVersionLabel->setText(NoBreak(GetVeltarPlotVersion()));
    box.m_veltarUtilsVersionLabel->setText(NoBreak(GetUtilitiesLibraryVersion()));
}

// The viewer's files in the home directory; none when HOME is unset or
// empty, so that nothing lands in the current directory.
HelpViewerFiles HomeDirectoryFiles()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return {};
    const QDir homeDir(home);
    return {homeDir.filePath(QStringLiteral(".lu_bookmarks")), homeDir.filePath(QStringLiteral(".lu_history"))};
}

}  // namespace

MWHelpMenu::MWHelpMenu(TSMainWindow& mainWindow, QMenuBar* menuBar, std::function<QDate()> today)
    : mainWindow_(mainWindow), today_(std::move(today))
{
    QMenu* menu = menuBar->addMenu(tr("&Help"));
    menu->setObjectName(QStringLiteral("help menu"));
    menu->addAction(tr("&Manual"), QKeySequence(Qt::Key_F1), this, &MWHelpMenu::ShowGettingStarted);
    menu->addSeparator();
    menu->addAction(tr("&About..."), this, &MWHelpMenu::ShowAboutBox);
}

MWHelpMenu::~MWHelpMenu()
{
    for (const QPointer<HelpWindow>& viewer : viewers_) {
        // A viewer already destroyed has a null pointer here and is skipped.
        if (viewer)
            viewer->close();
    }
}

void MWHelpMenu::ShowGettingStarted()
{
    mainWindow_.ShowHelpPage(QStringLiteral("index.html"));
}

void MWHelpMenu::ShowAboutBox()
{
    // The box is a child of the main window and could be destroyed with it while the dialog runs.
    // The QPointer would then be null and the delete below would do nothing, where a plain pointer
    // would be deleted twice.
    QPointer<AboutBoxDialog> box = new AboutBoxDialog(&mainWindow_, QStringLiteral("abox"), true);
    // The date is asked for at each opening, so the notice follows the year even in a long
    // session: a day in 2030 gives "2003-2030".
    FillAboutBox(*box, mainWindow_.GetProductVersion(), today_().year());
    RunPlotDialog(*box);
    delete box;
}

HelpWindow* MWHelpMenu::ShowHelpWindow(const QUrl& home)
{
    return OpenHelpWindow(HomeDirectoryFiles(), home, QStringLiteral("."), QStringLiteral("help viewer"));
}

HelpWindow* MWHelpMenu::OpenHelpWindow(const HelpViewerFiles& files, const QUrl& home, const QString& searchPath,
                                       const QString& name)
{
    // Entries of destroyed viewers are dropped before a new one is added, so the list does not
    // grow with every viewer ever opened.
    std::erase_if(viewers_, [](const QPointer<HelpWindow>& viewer) { return viewer.isNull(); });
    auto* viewer = new HelpWindow(*this, files, home, searchPath, name);
    viewer->setWindowIcon(QIcon(mainWindow_.GetApplicationIcon()));
    // Opened from a modal dialog's Help, a viewer would be blocked by that
    // dialog; it takes the input itself until it is closed.
    if (QApplication::activeModalWidget() != nullptr)
        viewer->setWindowModality(Qt::ApplicationModal);
    PlaceHelpWindowOnScreen(*viewer);
    // Shown only after modality and place are set: Qt does not apply a changed modality to a
    // window that is already visible.
    viewer->show();
    viewers_.emplace_back(viewer);
    return viewer;
}
