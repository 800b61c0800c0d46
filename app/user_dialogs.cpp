#include "app/user_dialogs.h"

#include "plot/blocking_calls.h"
#include "plot/program_start.h"
#include "plot/termination_request.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <vector>

namespace {

QMessageBox::Icon StandardIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: break;
    }
    return QMessageBox::Warning;
}

// The answer of a box closed without a button: its escape button, or its
// only one.
int ClosedBoxAnswer(const MessageRequest& request)
{
    return request.escapeButton >= 0 ? request.escapeButton : 0;
}

// The real boxes and choosers, in front of the window the user works in,
// run through the plotting library's one entry of what waits on the user.
class WidgetDialogs final : public UserDialogs {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(request.caption);
        box.setTextFormat(request.richText ? Qt::RichText : Qt::PlainText);
        box.setText(request.text);
        box.setIcon(StandardIcon(request.icon));
        if (request.iconPixmap != nullptr)
            box.setIconPixmap(*request.iconPixmap);
        const QStringList labels = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
        std::vector<QPushButton*> buttons;
        for (const QString& label : labels)
            buttons.push_back(box.addButton(label, QMessageBox::ActionRole));
        const auto buttonAt = [&](int index) {
            return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(index)]
                                                                          : nullptr;
        };
        if (QPushButton* button = buttonAt(request.defaultButton))
            box.setDefaultButton(button);
        if (QPushButton* button = buttonAt(request.escapeButton))
            box.setEscapeButton(button);
        RunPlotDialog(box);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (box.clickedButton() == buttons[i])
                return static_cast<int>(i);
        }
        return ClosedBoxAnswer(request);
    }

    QString Choose(const ChooserRequest& request) override
    {
        QFileDialog dialog(QApplication::activeWindow(), request.caption, request.startDirectory, request.filter);
        dialog.setObjectName(request.objectName);
        switch (request.kind) {
        case ChooserKind::OpenFile:
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case ChooserKind::SaveFile:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            break;
        case ChooserKind::Directory:
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            break;
        }
        return RunPlotFileDialog(dialog);
    }

    QColor ChooseColor(const QColor& initial, QWidget* parent) override
    {
        return ChoosePlotColor(initial, parent);
    }

    // The desktop's opener, as Qt's own opening finds it first, started as
    // every program is: Qt's start of it would hand it our ignored signals.
    bool OpenUrl(const QUrl& url) override
    {
        return StartProgramOnItsOwn(QStringLiteral("xdg-open"), {QString::fromLatin1(url.toEncoded())});
    }
};

UserDialogs* installedDialogs = nullptr;

UserDialogs& AnsweringDialogs()
{
    static WidgetDialogs widgets;
    return installedDialogs != nullptr ? *installedDialogs : widgets;
}

// Whoever answers, the widgets or an installed double: once the program is
// asked to end, an answer starts nothing. The request is answered inside a
// box's or chooser's own event loop, and the program may not end at once (a
// run's stop comes first), so a user could still accept it: the box then
// answers as closed (its escape button, which keeps the data), the chooser
// and the colour as cancelled.
class AnswersUntilAskedToEnd final : public UserDialogs {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        const int answer = AnsweringDialogs().ShowMessage(request);
        return TerminationRequested() ? ClosedBoxAnswer(request) : answer;
    }

    QString Choose(const ChooserRequest& request) override
    {
        const QString path = AnsweringDialogs().Choose(request);
        return TerminationRequested() ? QString() : path;
    }

    QColor ChooseColor(const QColor& initial, QWidget* parent) override
    {
        const QColor color = AnsweringDialogs().ChooseColor(initial, parent);
        return TerminationRequested() ? QColor() : color;
    }

    bool OpenUrl(const QUrl& url) override { return AnsweringDialogs().OpenUrl(url); }
};

}  // namespace

UserDialogs& CurrentUserDialogs()
{
    static AnswersUntilAskedToEnd dialogs;
    return dialogs;
}

UserDialogs* InstallUserDialogs(UserDialogs* dialogs)
{
    UserDialogs* previous = installedDialogs;
    installedDialogs = dialogs;
    return previous;
}
