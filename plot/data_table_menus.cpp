/*
 * Fills each menu with actions held by the owner table: the base constructor stores the table,
 * then each derived constructor appends groups through the shared helpers, so the order of calls
 * is the order of entries.
 */
#include "plot/data_table_menus.h"

#include "plot/big_data_table.h"

DataTableMenu::DataTableMenu(BigDataTable* table, QWidget* parent, const char* name)
    : QMenu(parent), m_owner(table)
{
    setObjectName(QString::fromLatin1(name));
}

void DataTableMenu::AddClipboardGroup(bool separatorAfter)
{
    // Leaving here skips the separator too, so a header popup without this group starts directly
    // with its row or column commands.
    if (m_owner->GetCopyBuffer() == nullptr) {
        return;
    }
    // QMenu takes no ownership of an action added this way, so the same one can sit in several
    // menus.
    addAction(m_owner->cut);
    addAction(m_owner->copy);
    addAction(m_owner->paste);
    if (separatorAfter) {
        addSeparator();
    }
}

void DataTableMenu::AddRowCommands()
{
    addAction(m_owner->insertRows);
    addAction(m_owner->addRows);
    addAction(m_owner->deleteRows);
}

void DataTableMenu::AddColumnCommands()
{
    addAction(m_owner->insertCols);
    addAction(m_owner->addCols);
    addAction(m_owner->deleteCols);
    addSeparator();
    addAction(m_owner->setColData);
    addAction(m_owner->sortColData);
}

BigDataTableMenuEdit::BigDataTableMenuEdit(BigDataTable* table, QWidget* parent, const char* name)
    : DataTableMenu(table, parent, name)
{
    // Nothing follows the group here, so no separator is asked for; without a copy buffer this
    // menu stays empty.
    AddClipboardGroup(false);
}

BigDataTableMenuRows::BigDataTableMenuRows(BigDataTable* table, QWidget* parent, const char* name)
    : DataTableMenu(table, parent, name)
{
    AddRowCommands();
}

BigDataTableMenuCols::BigDataTableMenuCols(BigDataTable* table, QWidget* parent, const char* name)
    : DataTableMenu(table, parent, name)
{
    AddColumnCommands();
}

VGraphDataTableMenuCols::VGraphDataTableMenuCols(VGraphDataTable* table, QWidget* parent, const char* name)
    : BigDataTableMenuCols(table, parent, name)
{
    addSeparator();
    addAction(table->setAsX);
}

MenuVertHeader::MenuVertHeader(BigDataTable* table, QWidget* parent, const char* name)
    : DataTableMenu(table, parent, name)
{
    AddClipboardGroup(true);
    AddRowCommands();
}

MenuHorizHeader::MenuHorizHeader(BigDataTable* table, QWidget* parent, const char* name)
    : DataTableMenu(table, parent, name)
{
    AddClipboardGroup(true);
    AddColumnCommands();
}

VMenuGraphHorizHeader::VMenuGraphHorizHeader(VGraphDataTable* table, QWidget* parent, const char* name)
    : MenuHorizHeader(table, parent, name)
{
    // The base constructor has already added the column commands, so this lands last, in the same
    // section as setColData and sortColData.
    addAction(table->setAsX);
}
