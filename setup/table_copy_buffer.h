#pragma once

#include <QTableWidget>

// The hidden table through which the pages' tables copy and paste; one for
// the application, owned by the main window.
class TableCopyBuffer : public QTableWidget {
public:
    TableCopyBuffer();
};
