#pragma once

#include "setup/setup_page.h"
#include "setup/single_cell_params_wgt.h"

#include <optional>

class MainWindowServices;
class QDoubleValidator;
class QLineEdit;

// The Single Cell page: the plasma of a single-cell run, edited on a
// working copy of SingleCellRunParams and stored when the page is left.
class SingleCellParamsWgtImpl : public SingleCellParamsWgt, public SetupPage {
    Q_OBJECT

public:
    SingleCellParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                            Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Loads and shows the page; always 0.
    int ShowPage() override;
    // 1 at the first field that fails its check, with nothing stored; 0 once stored.
    int StorePageParams(bool nextNeedsFile) override;
    // Reads the widgets into the working copy: 0, or 1 after the warning
    // "Please enter a number > 0." with the failing box focused and selected.
    int CheckPageParams();

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;

private:
    void LoadPageParams();
    void LoadWidgets();
    // The box's number when its validator accepts the text as complete and
    // the text converts; none otherwise.
    std::optional<double> FieldValue(const QLineEdit* edit) const;

    MainWindowServices& mainWindow_;
    // Numbers in the C locale without group separators: what it accepts, it converts.
    QDoubleValidator* validator_;
    // The working copy of SingleCellRunParams.
    double temperature_ = 0.0;
    int temperatureUnit_ = 0;
    double density_ = 0.0;
    int densityUnit_ = 0;
    double arealMass_ = 0.0;
    int arealMassUnit_ = 0;
};
