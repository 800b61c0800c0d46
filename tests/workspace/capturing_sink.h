/*
 * Create one before calling the code under test, set the answers it should give, then compare its
 * public lists with the expected texts; entries stay in call order until a test clears them.
 */
#pragma once

// A message sink that records what the workspace code tells the user, and
// answers its questions as a test scripts them. Registered for its lifetime.

#include "workspace/workspace_messages.h"

#include <QString>
#include <QStringList>

namespace didevod::test {

class CapturingSink : public WorkspaceMessageSink {
public:
    CapturingSink() { workspace_messages::SetSink(this); }
    // Leaves no sink registered and does not bring back an earlier one, so keep one alive at a
    // time.
    ~CapturingSink() override { workspace_messages::SetSink(nullptr); }
    // The registry holds this object's address; a copy's destructor would unregister the original.
    CapturingSink(const CapturingSink&) = delete;
    CapturingSink& operator=(const CapturingSink&) = delete;

    void ShowWarning(const QString& text, const QString& caption) override
    {
        warnings << text;
        // Entry n belongs to warning n, unless a test clears just one of the lists.
        warningCaptions << caption;
    }
    void ShowInformation(const QString& text, bool) override { informations << text; }
    void ShowFatalError(const QString& text) override { fatalErrors << text; }
    int AskContinueOrCancel(const QString& text) override
    {
        questions << text;
        return continueOrCancelAnswer;
    }
    bool AskWarningYesNo(const QString& text) override
    {
        questions << text;
        return yesNoAnswer;
    }
    void ShowStatusText(const QString& text, int timeoutMs) override
    {
        statusTexts << text;
        statusTimeouts << timeoutMs;
    }
    QString BrowseForMissingFile(const QString& path, const QString&, int) override
    {
        browsedFor << path;
        return browseAnswer;
    }

    QStringList warnings;
    QStringList warningCaptions;
    QStringList informations;
    QStringList fatalErrors;
    QStringList questions;
    QStringList statusTexts;
    QList<int> statusTimeouts;
    QStringList browsedFor;
    int continueOrCancelAnswer = 0;
    bool yesNoAnswer = false;
    // Left empty, it acts as no file chosen.
    QString browseAnswer;
};

}  // namespace didevod::test
