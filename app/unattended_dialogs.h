#pragma once

#include "app/user_dialogs.h"

// While it lives, every box and chooser of the application is answered
// without being shown, for work done when nobody is there to answer (the
// program asked to end by a termination request): a box as its escape
// button answers it (its first button when it has none), a chooser with
// nothing chosen, the desktop opening nothing. The dialogs installed before
// are in force again when it goes.
class UnattendedDialogs final : public UserDialogs {
public:
    UnattendedDialogs();
    ~UnattendedDialogs() override;
    UnattendedDialogs(const UnattendedDialogs&) = delete;
    UnattendedDialogs& operator=(const UnattendedDialogs&) = delete;

    int ShowMessage(const MessageRequest& request) override;
    QString Choose(const ChooserRequest& request) override;
    QColor ChooseColor(const QColor& initial, QWidget* parent) override;
    bool OpenUrl(const QUrl& url) override;

private:
    UserDialogs* replaced_;
};
