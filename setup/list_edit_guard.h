#pragma once

// Runs an edit of an owned-item list from a slot. The lists throw their
// failures as texts ("Max Items Exceeded"); a slot must not let them reach
// the event loop, so the text is shown as a warning instead. The edit is
// written so that a throw leaves the list as it was.

#include "workspace/workspace_messages.h"

#include <QString>

// True when the edit ran through; false after the warning.
template <typename Edit>
bool RunListEdit(Edit&& edit)
{
    try {
        edit();
        return true;
    } catch (const char* text) {
        workspace_messages::ShowWarning(QString::fromLatin1(text));
        return false;
    }
}
