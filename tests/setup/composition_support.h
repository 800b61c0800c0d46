#pragma once

// What the Materials, Atomic Data and element-selector tests share: rows of
// list views clicked and read as the user sees them, model-box items chosen,
// elements picked in the scripted selector, and materials written straight
// into a workspace.

#include "tests/setup/page_harness.h"
#include "workspace/workspace_run_params.h"

#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <initializer_list>
#include <string>

namespace didevod::test {

// Presses and releases the mouse on the row, as a click on it does.
inline void ClickRow(QTreeWidget* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr) << "no row " << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

inline QStringList ColumnTexts(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// The row of the current item, or -1; a current item that is not selected counts as none.
inline int SelectedRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

// Chooses the item of that text in the box as a user's pick does: the box
// changes its item and reports the activation.
inline void ChooseItem(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    ASSERT_GE(index, 0) << "no item " << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
    emit box->textActivated(text);
}

// The next run of the element selector ends with a click on the named button.
inline void WillPick(FakeMainWindow& mainWindow, const char* buttonName)
{
    mainWindow.WillRunDialog([buttonName](QDialog& selector) { Click(&selector, buttonName); });
}

// On the Materials page: a new material, named and weighed as typed.
inline void NewMaterial(QWidget* materialsPage, const QString& name, const QString& weight)
{
    Click(materialsPage, "m_newMaterialButton");
    TypeInto(materialsPage, "m_materialNameEdit", name);
    TypeInto(materialsPage, "m_meanAtomicWeightEdit", weight);
}

// On the Materials page: the element of the selector's button added to the material shown.
inline void AddElement(FakeMainWindow& mainWindow, QWidget* materialsPage, const char* buttonName)
{
    WillPick(mainWindow, buttonName);
    Click(materialsPage, "m_addDCAElementButton");
}

// The item at a position of a workspace list.
template <typename T>
const T& ItemAt(const LinkedList<T>& list, int index)
{
    const T* item = list.head();
    for (int i = 0; i < index; ++i)
        item = item->next;
    return *item;
}

struct ElementSpec {
    int atomicNumber;
    int isotopeIndex;
    double fraction;
};

// Appends a DCA material with these elements to the set's stored materials.
inline MaterialRecord& AddStoredMaterial(WorkspaceRunParams& params, const QString& name, double weight,
                                         std::initializer_list<ElementSpec> elements)
{
    MaterialRecord* material = params.materials.materials.AddNewItem();
    material->SetOwner(&params);
    material->name = name;
    material->meanAtomicWeight = weight;
    for (const ElementSpec& spec : elements)
        material->AddElement(spec.atomicNumber, spec.isotopeIndex)->numberFraction = spec.fraction;
    return *material;
}

inline void WriteFile(const QString& path, const std::string& content = std::string())
{
    std::ofstream(path.toStdString()) << content;
}

}  // namespace didevod::test
