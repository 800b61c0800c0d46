#pragma once
// Finding the entries of the viewer's run tree by their labels.

#include <QString>
#include <QTreeWidgetItem>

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

}  // namespace didevod::test
