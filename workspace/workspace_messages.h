#pragma once

// How the workspace code talks to the user. The workspace knows nothing of
// widgets: the application registers a sink that shows message boxes, the
// status bar and file dialogs. Without a sink the workspace behaves as in a
// batch run: texts go to standard output, questions answer Continue and No,
// and browsing for a file answers an empty path.

#include <QString>

class WorkspaceMessageSink {
public:
    virtual ~WorkspaceMessageSink() = default;

    // An empty caption asks for the application's usual warning caption.
    virtual void ShowWarning(const QString& text, const QString& caption) = 0;
    virtual void ShowInformation(const QString& text, bool richText) = 0;
    // Shows the text; the workspace ends the process after it returns.
    virtual void ShowFatalError(const QString& text) = 0;
    // 0 for Continue, 1 for Cancel.
    virtual int AskContinueOrCancel(const QString& text) = 0;
    virtual bool AskWarningYesNo(const QString& text) = 0;
    // A timeout of 0 keeps the text until the next one.
    virtual void ShowStatusText(const QString& text, int timeoutMs) = 0;
    // Offers the user a replacement for a file that cannot be accessed;
    // an empty result when the user declines.
    virtual QString BrowseForMissingFile(const QString& path, const QString& caption, int mode) = 0;
};

namespace workspace_messages {

// Registers the sink (nullptr returns to the batch behaviour). The sink must
// outlive its registration.
void SetSink(WorkspaceMessageSink* sink);
WorkspaceMessageSink* Sink();

void ShowWarning(const QString& text, const QString& caption = {});
void ShowInformation(const QString& text, bool richText = false);
[[noreturn]] void ShowFatalError(const QString& text);
int AskContinueOrCancel(const QString& text);
bool AskWarningYesNo(const QString& text);
void ShowStatusText(const QString& text, int timeoutMs);
QString BrowseForMissingFile(const QString& path, const QString& caption, int mode);
// Lets a running Qt application handle its pending events.
void ProcessPendingEvents();

}  // namespace workspace_messages
