#pragma once

// Everything in the application that waits for the user goes through one
// interface: message boxes, file and directory choosers and the desktop's
// URL opener. Without an installation the real dialogs are shown; tests
// install a double that records each request and answers from a script.
// Calls come from the GUI thread only (the message helpers see to that).

#include <QColor>
#include <QString>
#include <QStringList>

#include <utility>

class QPixmap;
class QUrl;
class QWidget;

enum class MessageIcon { Critical, Warning, Information, Question };

struct MessageRequest {
    MessageIcon icon = MessageIcon::Warning;
    QString caption;
    QString text;
    bool richText = false;  // otherwise the text is shown exactly as given
    QStringList buttons;    // left to right
    int defaultButton = 0;  // index into buttons; -1 for none
    int escapeButton = -1;  // index chosen by Escape or by closing the box; -1 for none
    const QPixmap* iconPixmap = nullptr;  // replaces the standard icon when set
};

enum class ChooserKind { OpenFile, SaveFile, Directory };

struct ChooserRequest {
    ChooserRequest() = default;
    ChooserRequest(ChooserKind kind, QString caption, QString startDirectory, QString filter,
                   QString objectName = QString())
        : kind(kind), caption(std::move(caption)), startDirectory(std::move(startDirectory)),
          filter(std::move(filter)), objectName(std::move(objectName))
    {
    }

    ChooserKind kind = ChooserKind::OpenFile;
    QString caption;
    QString startDirectory;
    QString filter;      // file choosers only, e.g. "Workspace Files (*.spw);;All Files (*)"
    QString objectName;  // of the dialog widget, when it needs one
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The index of the button chosen: the escape button when the box is
    // closed without one, 0 when the box has a single button. A question of
    // more than one button names the escape button that keeps the data.
    virtual int ShowMessage(const MessageRequest& request) = 0;
    // The path chosen, empty when the user cancels. A save chooser never asks
    // about an existing file itself: its caller does.
    virtual QString Choose(const ChooserRequest& request) = 0;
    // The colour chosen, starting from `initial`; invalid when the user cancels.
    virtual QColor ChooseColor(const QColor& initial, QWidget* parent) = 0;
    // False when the desktop could not open the URL.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

// The dialogs in force: the installed ones, otherwise the real widgets.
// Once the program is asked to end (plot/termination_request.h), their
// answers are those of a box closed without a button and of a cancelled
// chooser, whatever the user chose.
UserDialogs& CurrentUserDialogs();

// Installs `dialogs` (nullptr restores the real widgets) and returns the
// installation it replaces. The installed object must outlive it.
UserDialogs* InstallUserDialogs(UserDialogs* dialogs);
