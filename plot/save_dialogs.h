#pragma once

// The dialogs of the File menu's saves: DlgSaveData picks the line plots
// of a plot-data file, FileDialogSave is the library's save-file dialog
// that asks before it overwrites, and DlgSaveTemplate picks the name,
// folder and groups of settings of a template file.
//
// The forms (…Base) build the controls with their object names; their slots
// only warn "<Form>::<slot>: Not implemented yet", and the dialogs override
// them.

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QString>
#include <QTreeWidgetItem>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class VGLGraphWidget;
class VPlotData;

class DlgSaveDataBase : public QDialog {
    Q_OBJECT

public:
    DlgSaveDataBase(QWidget* parent, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    QLabel* textLabel1;
    QTreeWidget* lstViewPlots;
    QPushButton* buttonAll;
    QPushButton* buttonNone;
    QPushButton* buttonHelp;
    QPushButton* buttonSave;
    QPushButton* buttonCancel;

public slots:
    virtual void SelectAll();
    virtual void SelectNone();
    virtual void FillSaveList();
    virtual void SelectDataHelp();
    virtual void EnableSave(QTreeWidgetItem* item);

protected slots:
    virtual void languageChange();
};

// One row per layer (not selectable), with a child row per line plot of the
// layer carrying the plot id (Qt::UserRole).
class DlgSaveData : public DlgSaveDataBase {
    Q_OBJECT

public:
    DlgSaveData(VGLGraphWidget* graph, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    // The plots of the rows chosen when Save was pressed, in list order.
    const QList<VPlotData*>& GetChosenPlots() const { return chosenPlots_; }

public slots:
    void SelectAll() override;
    void SelectNone() override;
    void FillSaveList() override;
    void SelectDataHelp() override;
    void EnableSave(QTreeWidgetItem* item) override;

private:
    void FillRows();
    // Selectable, enabled rows in list order.
    QList<QTreeWidgetItem*> PlotRows() const;
    void SelectPlotRows(bool selected);

    VGLGraphWidget* graph_;
    QList<VPlotData*> chosenPlots_;
};

// Asks "Overwrite existing file?" before it accepts the name of a file
// that exists; No keeps the dialog open. Qt's own question is off.
class FileDialogSave : public QFileDialog {
    Q_OBJECT

public:
    FileDialogSave(const QString& directory, const QString& filter, QWidget* parent, const char* name = nullptr,
                   bool modal = true);

public slots:
    void accept() override;
};

// The overwrite question of the library's saves; true for Yes.
bool AskOverwriteFile(QWidget* parent, const QString& path);

// A check box of the template options with the item id it stands for.
class SaveOptionCheckListItem : public QTreeWidgetItem {
public:
    SaveOptionCheckListItem(QTreeWidgetItem* parent, const QString& text, int id);
    int GetId() const { return id_; }
    bool IsOn() const { return checkState(0) == Qt::Checked; }
    void SetOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

private:
    int id_;
};

class DlgSaveTemplateBase : public QDialog {
    Q_OBJECT

public:
    DlgSaveTemplateBase(QWidget* parent, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = {});

    QGroupBox* m_saveOptionsGroupBox;
    QLabel* textLabel1;
    QLineEdit* m_fileNameLineEdit;
    QLabel* textLabel1_2;
    QLineEdit* m_saveDirectoryLineEdit;
    QLabel* textLabel2;
    QComboBox* m_saveAsCombo;
    QPushButton* m_chooseDirBtn;
    QGroupBox* m_saveOptionsBtnGroupBox;
    QButtonGroup* m_saveOptionsBtnGroup;
    QRadioButton* m_allSettingsRadio;
    QRadioButton* m_allNonDataSettingsRadio;
    QRadioButton* m_customRadio;
    QTreeWidget* m_saveOptionsListView;
    QPushButton* m_helpButton;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnSettingsBtnsClicked(int id);
    virtual void OnSaveAsComboActivated(int index);
    virtual void OnChooseDirBtnClicked();
    virtual void OnHelpButton();

protected slots:
    virtual void languageChange();
};

class DlgSaveTemplate : public DlgSaveTemplateBase {
    Q_OBJECT

public:
    // Save-as choices, the combo's rows.
    enum SaveAs { ApplicationTemplate = 0, GlobalTemplate = 1, OtherFolder = 2 };

    DlgSaveTemplate(VGLGraphWidget* graph, const char* name = nullptr, bool modal = false,
                    Qt::WindowFlags flags = {});

    void SetHelpPage(const QString& page) { helpPage_ = page; }
    // Before every use: an empty file name, and the combo's and the radio
    // buttons' choices applied again.
    void Refresh();
    QString GetFileName() const { return fileName_; }
    QString GetDirectory() const { return directory_; }
    int GetSaveAsChoice() const { return saveAs_; }
    const QList<int>& GetOptionIds() const { return optionIds_; }
    // The application's template folder as the dialog shows it: the
    // application folder (or "./"), the application name (or
    // "Application") and "_Templates".
    QString GetApplicationTemplateFolder() const;

public slots:
    void OnSettingsBtnsClicked(int id) override;
    void OnSaveAsComboActivated(int index) override;
    void OnChooseDirBtnClicked() override;
    void OnHelpButton() override;
    void accept() override;

private:
    void BuildOptionTree();
    QList<SaveOptionCheckListItem*> OptionItems() const;
    bool ValidateNames();
    bool CollectOptions();

    VGLGraphWidget* graph_;
    QList<int> optionIds_;
    int saveAs_ = ApplicationTemplate;
    QString fileName_;
    QString directory_;
    QString applicationLabel_;
    QString baseFolder_;
    QString helpPage_;
};
