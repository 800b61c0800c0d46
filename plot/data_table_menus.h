#pragma once

// The menus of the editable data tables: the table window's "Edit", "Rows"
// and "Columns" menus and the popups of the row and column headers. Each
// shows the actions of its owner table, built at construction; the cut,
// copy and paste group appears only when the table has a copy buffer then.

#include <QMenu>

class BigDataTable;
class VGraphDataTable;

class DataTableMenu : public QMenu {
    Q_OBJECT

public:
    DataTableMenu(BigDataTable* table, QWidget* parent, const char* name);
    BigDataTable* GetOwner() const { return m_owner; }

protected:
    // Cut, copy and paste, then a separator when asked; nothing without a
    // copy buffer.
    void AddClipboardGroup(bool separatorAfter);
    void AddRowCommands();
    void AddColumnCommands();

private:
    BigDataTable* m_owner;
};

// "Edit": cut, copy, paste.
class BigDataTableMenuEdit : public DataTableMenu {
    Q_OBJECT

public:
    BigDataTableMenuEdit(BigDataTable* table, QWidget* parent, const char* name);
};

// "Rows": insert, add, delete.
class BigDataTableMenuRows : public DataTableMenu {
    Q_OBJECT

public:
    BigDataTableMenuRows(BigDataTable* table, QWidget* parent, const char* name);
};

// Insert, add, delete, then set data and sort.
class BigDataTableMenuCols : public DataTableMenu {
    Q_OBJECT

public:
    BigDataTableMenuCols(BigDataTable* table, QWidget* parent, const char* name);
};

// "Columns" of a data set's table: as above, then "Set as X".
class VGraphDataTableMenuCols : public BigDataTableMenuCols {
    Q_OBJECT

public:
    VGraphDataTableMenuCols(VGraphDataTable* table, QWidget* parent, const char* name);
};

// The row header's popup: the clipboard group, then the row commands.
class MenuVertHeader : public DataTableMenu {
    Q_OBJECT

public:
    MenuVertHeader(BigDataTable* table, QWidget* parent, const char* name);
};

// The column header's popup: the clipboard group, then the column commands.
class MenuHorizHeader : public DataTableMenu {
    Q_OBJECT

public:
    MenuHorizHeader(BigDataTable* table, QWidget* parent, const char* name);
};

// The column header's popup of a data set's table, ending in "Set as X".
class VMenuGraphHorizHeader : public MenuHorizHeader {
    Q_OBJECT

public:
    VMenuGraphHorizHeader(VGraphDataTable* table, QWidget* parent, const char* name);
};
