#pragma once

// What the program puts on the clipboard. A copied graph's content can hold
// hundreds of megabytes (its data as text, its document); the toolkit frees
// the content it replaces where the new one is set, on the window's thread.
// The program's own previous content is instead emptied there and its
// values let go on a thread of their own.

#include <QMimeData>
#include <QVariant>

#include <memory>
#include <vector>

// Clipboard content whose values can be taken out before it is replaced.
class ReleasableMimeData : public QMimeData {
public:
    // Every value held, as stored (no conversion); the content is left empty.
    std::vector<QVariant> TakeValues();
};

// Puts `content` on the clipboard; content of the program's own that it
// replaces is let go off the calling thread when it is large.
void ReplaceClipboardContent(std::unique_ptr<ReleasableMimeData> content);
