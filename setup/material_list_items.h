#pragma once

// Rows of the Materials page's lists. Each row carries the record it shows
// (it does not own it), so that the page acts on that record even when two
// rows read alike: two materials of one name, or one element added twice.

#include <QTreeWidgetItem>

class AtomicElementRecord;
class MaterialRecord;

class MaterialListViewItem : public QTreeWidgetItem {
public:
    MaterialListViewItem(QTreeWidget* list, const QStringList& texts, MaterialRecord* material)
        : QTreeWidgetItem(list, texts), material(material)
    {
    }

    MaterialRecord* material;
};

class MaterialDCAElementListViewItem : public QTreeWidgetItem {
public:
    MaterialDCAElementListViewItem(QTreeWidget* list, const QStringList& texts, AtomicElementRecord* element)
        : QTreeWidgetItem(list, texts), element(element)
    {
    }

    AtomicElementRecord* element;
};
