#include "app/message_helpers.h"

#include "app/user_dialogs.h"
#include "plot/thread_handover.h"
#include "plot/unreportable_failure.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTextDocumentFragment>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

struct MessageSettings {
    QString applicationName = QStringLiteral(" ");
    bool noGui = false;
    const QPixmap* icon = nullptr;
};

MessageSettings& Settings()
{
    static MessageSettings settings;
    return settings;
}

bool CanShowBoxes()
{
    return !Settings().noGui && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void PrintLine(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int Present(const MessageRequest& request)
{
    const auto show = [&] { return CurrentUserDialogs().ShowMessage(request); };
    QCoreApplication* application = QCoreApplication::instance();
    if (QThread::currentThread() == application->thread())
        return show();
    // Dialogs belong to the GUI thread: wait there for the answer.
    int answer = 0;
    CallHandedOverAndWait(application, [&] { answer = show(); });
    return answer;
}

// Shows the box or, without a GUI, prints its trimmed text; returns the
// index of the button chosen, or `consoleAnswer` when printed. A report
// that cannot be made (no memory left to make it) ends the program with a
// report made without memory (unreportable_failure.h).
int Deliver(const MessageRequest& request, int consoleAnswer)
{
    return WithoutEscapingFailures([&] {
        if (!CanShowBoxes()) {
            // Rich text reads on a terminal as the box would show it, without its markup.
            const QString text =
                request.richText ? QTextDocumentFragment::fromHtml(request.text).toPlainText() : request.text;
            PrintLine(text.trimmed());
            return consoleAnswer;
        }
        return Present(request);
    });
}

// A box of the message helpers: captioned with the application name and the
// suffix, its text trimmed.
MessageRequest HelperBox(MessageIcon icon, const QString& suffix, const QString& text, QStringList buttons)
{
    MessageRequest request;
    request.icon = icon;
    request.caption = Settings().applicationName + suffix;
    request.text = text.trimmed();
    request.buttons = std::move(buttons);
    request.iconPixmap = Settings().icon;
    return request;
}

const QString kOk = QStringLiteral("OK");

}  // namespace

void ShowFatalError(const QString& text)
{
    Deliver(HelperBox(MessageIcon::Critical, QStringLiteral(" Error"), text, {kOk}), 0);
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::exit(1);
    std::fflush(stdout);
    std::exit(1);
}

void ShowFatalErrorText(const char* text)
{
    ShowFatalError(QString::fromLatin1(text));
}

void EngineFatalError(const char* text)
{
    ShowFatalError(QString::fromLatin1(text));
}

void ShowWarning(const QString& text)
{
    Deliver(HelperBox(MessageIcon::Warning, QStringLiteral(" Warning"), text, {kOk}), 0);
}

void ShowCaptionedWarning(const QString& text, const QString& caption)
{
    MessageRequest request = HelperBox(MessageIcon::Warning, QString(), text, {kOk});
    request.caption = caption;
    Deliver(request, 0);
}

void ShowWarningStd(const std::string& text)
{
    ShowWarning(QString::fromStdString(text));
}

void EngineWarning(const char* text)
{
    ShowWarning(QString::fromLatin1(text));
}

void ShowInformation(const QString& text, bool richText)
{
    MessageRequest request = HelperBox(MessageIcon::Information, QStringLiteral(" Information"), text, {kOk});
    request.richText = richText;
    Deliver(request, 0);
}

int AskContinueOrCancel(const QString& text)
{
    MessageRequest request = HelperBox(MessageIcon::Information, QStringLiteral(" Warning"), text,
                                       {QStringLiteral("Continue"), QStringLiteral("Cancel")});
    request.iconPixmap = nullptr;
    request.escapeButton = 1;
    return Deliver(request, 0);
}

bool AskWarningYesNo(const QString& text)
{
    MessageRequest request = HelperBox(MessageIcon::Warning, QStringLiteral(" Warning"), text,
                                       {QStringLiteral("Yes"), QStringLiteral("No")});
    request.iconPixmap = nullptr;
    request.escapeButton = 1;
    return Deliver(request, 1) == 0;
}

int AskQuestion(const MessageRequest& request)
{
    return Deliver(request, request.escapeButton >= 0 ? request.escapeButton : 0);
}

void CloseOpenQuestions()
{
    // A dialog hidden leaves the front to the one beneath it at once; one
    // that stays in front (it refused to close) ends the loop.
    for (QWidget* front = QApplication::activeModalWidget(); front != nullptr;) {
        if (auto* dialog = qobject_cast<QDialog*>(front))
            dialog->reject();
        else
            front->close();
        QWidget* next = QApplication::activeModalWidget();
        if (next == front)
            return;
        front = next;
    }
}

void SetMessageIcon(const QPixmap* icon)
{
    Settings().icon = icon;
}

void SetNoGuiMode(bool noGui)
{
    Settings().noGui = noGui;
}

bool IsNoGuiMode()
{
    return Settings().noGui;
}

void SetApplicationName(const QString& name)
{
    Settings().applicationName = name;
}

QString ApplicationName()
{
    return Settings().applicationName;
}

QString GetUtilitiesLibraryVersion()
{
    return QStringLiteral("Version 2.1.1");
}
