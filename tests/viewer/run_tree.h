#pragma once
// Finding the entries of the viewer's run tree by their labels, and showing
// them as a user does.

#include "plot/graph_widget.h"
#include "viewer/population_view.h"
#include "viewer/reading_view.h"
#include "viewer/seen_curves.h"
#include "viewer/viewer_window.h"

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

// Waits until the view has read its files and shows what it read, when it
// reads them on a thread of its own.
inline void WaitUntilRead(QWidget* view)
{
    if (auto* reading = qobject_cast<ReadingView*>(view))
        reading->WaitUntilShown();
    else if (auto* population = qobject_cast<PopulationView*>(view))
        population->WaitUntilShown();
}

// Shows the entry's view as a user's choice does, and waits until it has
// read its files and made the curves switched on in it.
inline void ShowEntry(ViewerWindow& window, QTreeWidgetItem* item)
{
    window.RunTree()->setCurrentItem(item);
    WaitUntilRead(window.CurrentView());
    if (auto* graph = qobject_cast<VGLGraphWidget*>(window.CurrentView()))
        WaitUntilCurvesCut(graph);
}

// Shows every entry once, as a user paging through the run, each view
// until it has read its files, and gives their number.
inline int ShowEveryEntry(ViewerWindow& window)
{
    int entries = 0;
    for (QTreeWidgetItemIterator it(window.RunTree()); *it != nullptr; ++it, ++entries) {
        ShowEntry(window, *it);
        QCoreApplication::processEvents();
    }
    return entries;
}

}  // namespace didevod::test
