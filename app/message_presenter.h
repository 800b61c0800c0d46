#pragma once

#include <QString>

#include <functional>

// The one place where a message box blocks. Tests replace the presenter to see
// what would be shown without a display.

enum class MessageKind { FatalError, Warning, Information, ContinueOrCancel, WarningYesNo };

struct MessageRequest {
    MessageKind kind;
    QString caption;
    QString text;
    bool richText = false;
};

// Returns the answer: the button index for ContinueOrCancel (0 Continue,
// 1 Cancel), 1 for Yes and 0 for No for WarningYesNo, 0 for the others.
using MessagePresenter = std::function<int(const MessageRequest&)>;

// An empty presenter restores the modal message boxes.
void SetMessagePresenter(MessagePresenter presenter);
