#pragma once
// Finding the entries of the viewer's run tree by their labels.

#include <QCoreApplication>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace didevod::test {

// The entry labelled `label` directly under `item`; a test failure, and
// `item` itself, when there is none.
inline QTreeWidgetItem* Child(QTreeWidgetItem* item, const QString& label)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == label)
            return item->child(i);
    ADD_FAILURE() << "no entry " << label.toStdString() << " under " << item->text(0).toStdString();
    return item;
}

// The top-level entry whose label begins with `label`; a test failure, and
// the first entry, when there is none.
inline QTreeWidgetItem* Top(const QTreeWidget& tree, const QString& label)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (tree.topLevelItem(i)->text(0).startsWith(label))
            return tree.topLevelItem(i);
    ADD_FAILURE() << "no entry " << label.toStdString();
    return tree.topLevelItem(0);
}

// Shows every entry once, as a user paging through the run, and gives their
// number.
inline int ShowEveryEntry(QTreeWidget& tree)
{
    int entries = 0;
    for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it, ++entries) {
        tree.setCurrentItem(*it);
        QCoreApplication::processEvents();
    }
    return entries;
}

}  // namespace didevod::test
