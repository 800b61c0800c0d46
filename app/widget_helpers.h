#pragma once

// The text and file helpers that need widgets: they live beside the message
// helpers, while the workspace keeps the rest.

#include <QString>

class QComboBox;

// A copy of the application name that captions every message.
QString GetApplicationName();

// Index of the first item whose text contains `text`, ignoring case; -1 when
// none does or the box is empty.
int FindComboBoxItem(const QComboBox* box, const QString& text);

// Offers to browse for a file that cannot be accessed (mode 1 only): a
// warning with Yes and Cancel, then the file-open dialog. An empty text when
// the user declines, in other modes, and when no window can be shown.
QString BrowseForMissingFileDialog(const QString& path, const QString& caption, int mode);
