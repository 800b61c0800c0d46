#pragma once

#include "setup/material_params_wgt.h"
#include "setup/opacity_dir_listener.h"
#include "setup/setup_page.h"
#include "workspace/atomic_element_record.h"
#include "workspace/linked_list.h"
#include "workspace/material_record.h"

#include <QString>

#include <functional>

class MainWindowServices;

// The Materials page: the run's materials, each a DCA material with its
// elements and their number fractions or a material of tabulated opacities
// (or an opaque emitter), tied to a simulation-file variable or given a
// number fraction in a single-cell run. The page edits copies of the
// workspace's materials; the material shown is checked and written back to
// its copy whenever the user turns to another material, adds, duplicates or
// leaves, and the copies replace the workspace's materials when the page is
// stored, which also rebuilds the run's atomic element list.
class MaterialParamsWgtImpl : public MaterialParamsWgt, public SetupPage, public OpacityDirListener {
    Q_OBJECT

public:
    MaterialParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                          Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // 0 once shown; the read's code when the simulation file cannot be read.
    int ShowPage() override;
    // The error count of the shown material's check; at 0 the workspace's
    // materials are replaced and its atomic element list rebuilt.
    int StorePageParams(bool nextNeedsFile) override;
    // Lists the opacity tables of the directory now in force.
    void OnOpacityDirChanged() override;

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnAddMaterialButton() override;
    void OnDeleteMaterialButton() override;
    void OnDuplicateMaterialButton() override;
    void OnAddDCAElementButton() override;
    void OnDeleteDCAElementButton() override;
    void OnSetDCANumFractionButton() override;
    void OnNonDCAOpacModelRadio() override;
    void OnDCAOpacModelRadio() override;
    void OnBrowseNonDCAOpacFileButton() override;
    void OnDoubleClickDCAElementsListView(QTreeWidgetItem* item) override;
    void OnDoubleClickMaterialListView(QTreeWidgetItem* item) override;
    void OnSingleClickMaterialListView(QTreeWidgetItem* item) override;
    void OnSingleClickHydroVariableCombo(int index) override;
    void OnDefaultOpacRadio() override;
    void OnCustomOpacRadio() override;
    void OnDCANumberFractionChanged(QTreeWidgetItem* item, int column) override;
    void OnOpaqueEmitterCheckBox(bool on) override;
    void OnOpaqueEmitterFileButton() override;

private:
    void SetupListViews();
    void LoadPage();
    bool IsLspFile() const;
    void FillHydroVariableCombo();
    void FillOpacityFileList();
    void CopyMaterialsFromWorkspace();
    void ShowSingleCellControls();
    void RefreshMaterialList();
    void SelectFirstMaterial();
    void SelectMaterialItem(const MaterialRecord* material);
    void ShowMaterial(MaterialRecord* material);
    void EnableMaterialProperties(bool enable);
    void ClearMaterialProperties();
    void ShowDcaTab();
    void LoadMaterialWidgets(const MaterialRecord& material);
    void FillElementList(const MaterialRecord& material);
    int CommitCurrentMaterial();
    // The commit; when it fails, the list's selection returns to the row of
    // the material the widgets still show.
    int CommitOrKeepShown();
    int CheckMaterialWidgets();
    int CheckElementRows();
    void StoreWorkingCopy();
    void SwitchToMaterial(QTreeWidgetItem* item);
    void SetNewMaterialDefaults();
    QString GetNewMaterialName() const;
    QString GetNextUniqueMaterialName(const QString& baseName) const;
    // 0 when the user confirms the deletion of the selected materials.
    int ConfirmDeleteMaterials(const QList<MaterialRecord*>& selected) const;
    QList<MaterialRecord*> SelectedMaterials() const;
    // Runs an addition to one of the page's lists; a full list is reported
    // as a warning. False when the list refused it.
    bool AddToList(const std::function<void()>& add) const;
    QString StartDirectoryOf(const QString& path) const;

    MainWindowServices& mainWindow_;
    LinkedList<MaterialRecord> materials_;
    MaterialRecord* shown_ = nullptr;
    // Counts the materials created during the page's life; never reset.
    int nameCounter_ = 0;
    bool singleCell_ = false;
    // The working copy of the shown material.
    QString name_;
    QString hydroVariable_;
    double numberFraction_ = 1.0;
    int materialType_ = MaterialRecord::kDca;
    double meanAtomicWeight_ = 0.0;
    int opacityLocator_ = MaterialRecord::kInOpacityDirectory;
    QString opacityFile_;
    LinkedList<AtomicElementRecord> elements_;
    int opaqueEmitter_ = 0;
    QString opaqueEmitterFile_;
};
