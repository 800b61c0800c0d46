#include "app/message_helpers.h"

#include "app/message_presenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

struct MessageSettings {
    QString applicationName = QStringLiteral(" ");
    bool noGui = false;
    const QPixmap* icon = nullptr;
    MessagePresenter presenter;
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

QString CaptionSuffix(MessageKind kind)
{
    switch (kind) {
    case MessageKind::FatalError: return QStringLiteral(" Error");
    case MessageKind::Information: return QStringLiteral(" Information");
    case MessageKind::Warning:
    case MessageKind::ContinueOrCancel:
    case MessageKind::WarningYesNo: break;
    }
    return QStringLiteral(" Warning");
}

void ApplyIcon(QMessageBox& box)
{
    if (Settings().icon != nullptr)
        box.setIconPixmap(*Settings().icon);
}

int ShowBox(const MessageRequest& request)
{
    QMessageBox box;
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.kind) {
    case MessageKind::FatalError:
        box.setIcon(QMessageBox::Critical);
        ApplyIcon(box);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return 0;
    case MessageKind::Warning:
    case MessageKind::Information:
        box.setIcon(request.kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Information);
        ApplyIcon(box);
        box.setTextFormat(request.richText ? Qt::RichText : Qt::AutoText);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return 0;
    case MessageKind::ContinueOrCancel: {
        box.setIcon(QMessageBox::Information);
        QPushButton* continueButton = box.addButton(QStringLiteral("Continue"), QMessageBox::AcceptRole);
        QPushButton* cancelButton = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(continueButton);
        box.setEscapeButton(cancelButton);
        box.exec();
        return box.clickedButton() == continueButton ? 0 : 1;
    }
    case MessageKind::WarningYesNo:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? 1 : 0;
    }
    return 0;
}

int Present(const MessageRequest& request)
{
    const MessagePresenter presenter = Settings().presenter;
    const auto show = [&] { return presenter ? presenter(request) : ShowBox(request); };
    QCoreApplication* application = QCoreApplication::instance();
    if (QThread::currentThread() == application->thread())
        return show();
    // Dialogs belong to the GUI thread: wait there for the answer.
    int answer = 0;
    QMetaObject::invokeMethod(application, [&] { answer = show(); }, Qt::BlockingQueuedConnection);
    return answer;
}

// Shows or prints one message; returns the answer, or `consoleAnswer` when printed.
int Deliver(MessageKind kind, const QString& text, bool richText, int consoleAnswer)
{
    const QString trimmed = text.trimmed();
    if (!CanShowBoxes()) {
        PrintLine(trimmed);
        return consoleAnswer;
    }
    return Present({kind, Settings().applicationName + CaptionSuffix(kind), trimmed, richText});
}

}  // namespace

void ShowFatalError(const QString& text)
{
    Deliver(MessageKind::FatalError, text, false, 0);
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
    Deliver(MessageKind::Warning, text, false, 0);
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
    Deliver(MessageKind::Information, text, richText, 0);
}

int AskContinueOrCancel(const QString& text)
{
    return Deliver(MessageKind::ContinueOrCancel, text, false, 0);
}

bool AskWarningYesNo(const QString& text)
{
    return Deliver(MessageKind::WarningYesNo, text, false, 0) == 1;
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

QString LibraryVersionText()
{
    return QStringLiteral("Version 2.1.1");
}

void SetMessagePresenter(MessagePresenter presenter)
{
    Settings().presenter = std::move(presenter);
}
