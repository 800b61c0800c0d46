#pragma once

#include "plot/table_copy_buffer.h"

// The hidden table through which the set-up tables copy and paste: one for
// the application, owned by the main window, so that a block copied in one
// editor can be pasted into another. Editors fetch it from the main window
// at every Copy and Paste, because File > New makes a new one.
class TableCopyBuffer : public VTableCopyBuffer {};
