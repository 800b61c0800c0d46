#pragma once

#include "setup/rad_source_params_wgt.h"
#include "setup/setup_page.h"
#include "workspace/rad_source_run_params.h"
#include "workspace/table_row_list.h"

#include <QString>

class FileReadingTableImpl;
class MainWindowServices;

// The External Radiation Source page: the incident radiation field at the
// inner and outer boundary of a one-dimensional plasma, stored into
// RadSourceRunParams. The four drive tables are edited in four table
// editors that the page keeps for its lifetime; a table reaches the page
// only through what was applied in its editor. The page checks nothing: a
// run's validation decides whether the chosen sources are complete.
class RadSourceParamsWgtImpl : public RadSourceParamsWgt, public SetupPage {
    Q_OBJECT

public:
    RadSourceParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                           Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Loads the page from the current parameter set and shows it; always 0.
    int ShowPage() override;
    // Stores the switches, models, applied tables and file paths; always 0.
    // A side that is switched off keeps its model, tables and path.
    int StorePageParams(bool nextNeedsFile) override;

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnRminCheckBox(bool on) override;
    void OnRmaxCheckBox(bool on) override;
    void OnRMin1TRadioButton() override;
    void OnRMin2TRadioButton() override;
    void OnRMinVovuroRadioButton() override;
    void OnRMax1TRadioButton() override;
    void OnRMax2TRadioButton() override;
    void OnRMaxVovuroRadioButton() override;
    void OnRMin1TSetupButton() override;
    void OnRMin2TSetupButton() override;
    void OnRMax1TSetupButton() override;
    void OnRMax2TSetupButton() override;
    void OnRMinVovuroBrowseButton() override;
    void OnRMaxVovuroBrowseButton() override;

protected:
    // Leaving the page closes its editors, so that nothing can be applied
    // while the page is not shown (the next ShowPage would replace it).
    void hideEvent(QHideEvent* event) override;

private:
    using Boundary = RadSourceRunParams::Boundary;

    // The working copy of one boundary's source.
    struct Source {
        int on = 0;
        int model = RadSourceRunParams::kOneTemperatureTable;
        TableRowList table1T;
        TableRowList table2T;
        QString vovuroFile;
    };

    // The widgets and editors of one boundary.
    struct SideWidgets {
        QCheckBox* onBox;
        QGroupBox* group;
        QRadioButton* radio1T;
        QPushButton* setup1T;
        QRadioButton* radio2T;
        QPushButton* setup2T;
        QRadioButton* vovuroRadio;
        QLineEdit* vovuroFileEdit;
        QPushButton* vovuroBrowse;
        FileReadingTableImpl* editor1T;
        FileReadingTableImpl* editor2T;
    };

    void CreateEditors();
    FileReadingTableImpl* MakeOneTemperatureEditor(const char* name, const char* title);
    FileReadingTableImpl* MakeTwoTemperatureEditor(const char* name, const char* title);
    SideWidgets Side(Boundary boundary) const;

    void LoadPageParams();
    void LoadWidgets();
    void LabelOuterBoundary(int geometryType);
    void LoadSide(Boundary boundary);
    void StoreSide(Boundary boundary);
    // Enables the controls of the model and disables those of the others.
    void EnableModelControls(Boundary boundary, int model);
    void OpenEditor(FileReadingTableImpl& editor);
    void BrowseVovuroFile(QLineEdit* fileEdit);

    MainWindowServices& mainWindow_;
    Source rmin_;
    Source rmax_;
    // Children of the page.
    FileReadingTableImpl* rmin1TEditor_ = nullptr;
    FileReadingTableImpl* rmax1TEditor_ = nullptr;
    FileReadingTableImpl* rmin2TEditor_ = nullptr;
    FileReadingTableImpl* rmax2TEditor_ = nullptr;
};
