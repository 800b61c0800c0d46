#include "app/main_window_page_inputs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// A combo box's own line edit and a spin box's are read through their owner.
bool IsPartOfAnInput(const QWidget& widget)
{
    const QWidget* parent = widget.parentWidget();
    return qobject_cast<const QComboBox*>(parent) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(parent) != nullptr;
}

// The texts and check marks of an item and the items below it, one row each.
void AddItemRows(const QTreeWidgetItem& item, QStringList& rows)
{
    QStringList cells;
    for (int column = 0; column < item.columnCount(); ++column)
        cells << item.text(column) << QString::number(item.checkState(column));
    rows << cells.join(QLatin1Char('\t'));
    for (int i = 0; i < item.childCount(); ++i)
        AddItemRows(*item.child(i), rows);
}

QString TreeText(const QTreeWidget& tree)
{
    QStringList rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        AddItemRows(*tree.topLevelItem(i), rows);
    return rows.join(QLatin1Char('\n'));
}

QString TableText(const QTableWidget& table)
{
    QStringList cells;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            cells << (item != nullptr ? item->text() : QString());
        }
    }
    return QString::number(table.rowCount()) + QLatin1Char('x') + QString::number(table.columnCount()) +
           QLatin1Char(':') + cells.join(QLatin1Char('\t'));
}

// The value of one input; a null text for a widget that is no input.
QString InputValue(const QWidget& widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return QString::number(combo->currentIndex()) + QLatin1Char(':') + combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget))
        return spin->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return button->isCheckable() ? QString::number(button->isChecked()) : QString();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return plain->toPlainText();
    if (const auto* tree = qobject_cast<const QTreeWidget*>(&widget))
        return TreeText(*tree);
    if (const auto* table = qobject_cast<const QTableWidget*>(&widget))
        return TableText(*table);
    return {};
}

}  // namespace

QStringList PageInputState(const QWidget& page)
{
    QStringList state;
    for (const QWidget* widget : page.findChildren<QWidget*>()) {
        // The page's dialogs keep their inputs to themselves.
        if (widget->window() != page.window() || IsPartOfAnInput(*widget))
            continue;
        if (const QString value = InputValue(*widget); !value.isNull())
            state << widget->objectName() + QLatin1Char('=') + value;
    }
    return state;
}
