#pragma once

#include "setup/setup_page.h"
#include "setup/spectral_params_wgt.h"
#include "workspace/double_list_item.h"

class MainWindowServices;
class SimpleAddItemsDlgImpl;

// The Spectral Grid page: the photon-energy grid of the spectra, edited on a
// working copy of SpectralRunParams and stored when the page is left. The
// extra photon energies and optical depths are added one at a time through
// the add-items dialog, at most 16 each; a workspace may bring more, which
// are shown and stored as they are.
class SpectralParamsWgtImpl : public SpectralParamsWgt, public SetupPage {
    Q_OBJECT

public:
    // Values a list takes through "Add...".
    static constexpr int kMaxListValues = 16;

    SpectralParamsWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                          Qt::WindowFlags flags = {});

    QWidget* PageWidget() override { return this; }
    // Loads the page from the current parameter set and shows it; always 0.
    int ShowPage() override;
    // 1 at the first field that fails its check, with nothing stored; 0 once stored.
    int StorePageParams(bool nextNeedsFile) override;
    // Reads the visible fields into the working copy: 0, or 1 after the
    // first failing field's warning. The hidden points-per-edge field is
    // not read: it keeps the value the workspace holds.
    int CheckPageParams();

    SimpleAddItemsDlgImpl& AddItemsDialog() const { return *addDialog_; }

public slots:
    void OnHelpButton() override;
    void OnBackButton() override;
    void OnNextButton() override;
    void OnAddExtraPhotonEnergyBtn() override;
    void OnDeleteExtraPhotonEnergyBtn() override;
    void OnAddOptDepthIsoSurfBtn() override;
    void OnDeleteOptDepthIsoSurfBtn() override;

private:
    // How "Add..." asks for a value of one list.
    struct AddRequest {
        const char* fullListWarning;
        const char* caption;
        const char* label;
        double lowerBound;
        double upperBound;
    };

    void LoadPageParams();
    void LoadWidgets();
    void AddValue(DoubleList& list, QTreeWidget* view, const AddRequest& request);

    MainWindowServices& mainWindow_;
    SimpleAddItemsDlgImpl* addDialog_;
    // The working copy of SpectralRunParams.
    double minPhotonEnergy_ = 0.0;
    double maxPhotonEnergy_ = 0.0;
    int numPtsContinuum_ = 0;
    double minLineStrength_ = 0.0;
    int numPtsPerLine_ = 0;
    int numPtsPerEdge_ = 0;
    DoubleList extraPhotonEnergies_;
    DoubleList opticalDepths_;
};
