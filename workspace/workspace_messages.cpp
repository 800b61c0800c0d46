/*
 * Routes messages, questions and file requests to one process-wide sink, held as a plain pointer
 * that is not owned here. The pointer is tested at each message, so a change of sink takes effect
 * with the next one. Without a sink, status texts and browse requests print nothing.
 */
#include "workspace/workspace_messages.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace workspace_messages {
namespace {

WorkspaceMessageSink* registeredSink = nullptr;

void PrintTrimmed(const QString& text)
{
    // The temporary byte array lives until fputs returns, which keeps the pointer valid.
    std::fputs(text.trimmed().toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

void SetSink(WorkspaceMessageSink* sink) { registeredSink = sink; }

WorkspaceMessageSink* Sink() { return registeredSink; }

void ShowWarning(const QString& text, const QString& caption)
{
    if (registeredSink)
        registeredSink->ShowWarning(text, caption);
    else
        PrintTrimmed(text);
}

void ShowInformation(const QString& text, bool richText)
{
    if (registeredSink)
        registeredSink->ShowInformation(text, richText);
    else
        PrintTrimmed(text);
}

void ShowFatalError(const QString& text)
{
    if (registeredSink)
        registeredSink->ShowFatalError(text);
    else
        PrintTrimmed(text);
    // With an application object this only asks the event loop to stop, and it returns. std::exit
    // must follow to keep the promise of [[noreturn]]; it does not run the destructors of the
    // callers' local objects.
    if (QCoreApplication::instance())
        QCoreApplication::exit(1);
    std::exit(1);
}

int AskContinueOrCancel(const QString& text)
{
    if (registeredSink)
        return registeredSink->AskContinueOrCancel(text);
    PrintTrimmed(text);
    return 0;
}

bool AskWarningYesNo(const QString& text)
{
    if (registeredSink)
        return registeredSink->AskWarningYesNo(text);
    PrintTrimmed(text);
    return false;
}

void ShowStatusText(const QString& text, int timeoutMs)
{
    if (registeredSink)
        registeredSink->ShowStatusText(text, timeoutMs);
}

QString BrowseForMissingFile(const QString& path, const QString& caption, int mode)
{
    if (registeredSink)
        return registeredSink->BrowseForMissingFile(path, caption, mode);
    return {};
}

void ProcessPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace workspace_messages
