#pragma once

#include "setup/atomic_data_params_wgt.h"
#include "setup/setup_page.h"
#include "workspace/atomic_element_record.h"
#include "workspace/linked_list.h"

#include <QString>
#include <QTreeWidgetItem>

class MainWindowServices;

// A row of the element list: the element whose atomic number is the row's
// first column, with the isotope index the row carries.
class UniqueElementListViewItem : public QTreeWidgetItem {
public:
    UniqueElementListViewItem(QTreeWidget* list, const QStringList& texts, int isotopeIndex)
        : QTreeWidgetItem(list, texts), isotopeIndex(isotopeIndex)
    {
    }

    int isotopeIndex;
};

// The Atomic Data page: one row per atomic element of the run, each given a
// preconfigured model of the atomic data library or a custom model file.
// The page edits copies of the workspace's elements; the element shown is
// checked and written back to its copy whenever the user turns to another
// element or chooses a model, and the copies reach the workspace (and the
// materials' elements) when the page is stored.
class AtomicDataParamsWgtImpl : public AtomicDataParamsWgt, public SetupPage {
    Q_OBJECT

public:
    AtomicDataParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                            Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Loads the workspace's elements and shows the first; always 0.
    int ShowPage() override;
    // The error count of the shown element's check; at 0 the workspace's
    // element list is replaced and the model choices go to the materials.
    int StorePageParams(bool nextNeedsFile) override;
    void PushAtomicModelsToMaterials();
    // Starts the atomic-model tool on the file.
    void LaunchQuenrik(const QString& filePath);

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnATModelDefaultRadio() override;
    void OnATModelCustomRadio() override;
    void OnViewDefaultATModelButton() override;
    void OnBrowseCustomATModelButton() override;
    void OnEditCustomATModelButton() override;
    void OnAtModelDefComboChanged(const QString& text) override;
    void OnClickSelection(QTreeWidgetItem* item);

private:
    void SetupElementListView();
    void ResetElementWidgets();
    void CopyElementsFromWorkspace();
    void RefreshElementList();
    void SelectFirstElement();
    void SelectElementItem(int atomicNumber, int isotopeIndex);
    AtomicElementRecord* FindElement(int atomicNumber, int isotopeIndex) const;
    void ShowElement(AtomicElementRecord* element);
    void EnableElementProperties(bool enable);
    void ClearElementProperties();
    void LoadElementWidgets(const AtomicElementRecord& element);
    void ShowTabularOpacityModel();
    int CommitCurrentElement();
    int CheckElementWidgets();
    // The atomic number in the element box ("Fe  ( Z = 26 )"); false when
    // it is no number.
    bool GetAtomicNumber(int& atomicNumber) const;
    // 0 when the custom file may be used, else 1 after a warning.
    int CheckCustomFile(const QString& file) const;
    void StoreWorkingCopy();

    MainWindowServices& mainWindow_;
    LinkedList<AtomicElementRecord> elements_;
    AtomicElementRecord* shown_ = nullptr;
    // The working copy of the shown element.
    QString name_;
    int atomicNumber_ = 0;
    int isotopeIndex_ = -1;
    double atomicWeight_ = 0.0;
    QString symbol_;
    int atmSpecifier_ = 0;
    int defaultModelId_ = 2;
    QString customModelFile_;
};
