/*
 * Lays out the page as public widget pointers plus virtual slots, so a derived page can fill,
 * read, show and hide the widgets directly. The derived class keeps the parameter values itself,
 * and the widgets hold just the text and check states being edited. Hiding a widget is more than
 * cosmetic: the derived page tests the hidden state to decide which entries to load, validate and
 * store.
 */
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The form of the Kinetics Model page: LTE or collisional-radiative
// populations and the photon-process treatment, and behind "Advanced >>"
// five tabs of rate multipliers, photon-energy and angle grids, transition,
// solution-method and output options. Its slots only report that they are
// not implemented; KineticsModelParamsWgtImpl overrides them.
class KineticsModelParamsWgt : public QWidget {
    Q_OBJECT

public:
    // The advanced tabs by index.
    enum Tab { kRateMultipliersTab, kPhotoabsorptionGridTab, kTransitionsTab, kPopulationsTab, kOutputTab };

    explicit KineticsModelParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                                    Qt::WindowFlags flags = {});

    QGroupBox* buttonGroup9;
    QRadioButton* m_lteRadio;
    QRadioButton* m_collRadRadio;
    QLabel* m_photoexcitationLabel;
    QComboBox* m_photoProcessesCombo;
    QLabel* m_shortCharLabel;
    // Shown while the chosen photon process text contains "short"; while hidden, its text is not
    // read back.
    QLineEdit* m_numSCCellsLineEdit;
    QPushButton* m_advancedButton;
    QTabWidget* m_advancedTabWgt;
    QWidget* tab;
    QGroupBox* m_advancedSettingsGroupBox;
    QLabel* textLabel1;
    QLabel* m_multCollExcDexLabel;
    QLineEdit* m_multCollExcDexEdit;
    QLabel* m_multCollIonizRecLabel;
    QLineEdit* m_multCollIonizRecEdit;
    QLabel* m_multPhotoExcDexLabel;
    QLineEdit* m_multPhotoExcDexEdit;
    QLabel* m_multPhotoIonizRecLabel;
    QLineEdit* m_multPhotoIonizRecEdit;
    QLabel* m_multSponEmisLabel;
    QLineEdit* m_multSponEmisEdit;
    QLabel* m_multRadiativeRecLabel;
    QLineEdit* m_multRadiativeRecEdit;
    QLabel* m_multAutoizDielRecLabel;
    QLineEdit* m_multAutoizDielRecEdit;
    QPushButton* m_resetToDefaultsButton;
    QWidget* tab_2;
    QGroupBox* m_gridAdvancedSettingsGroupBox;
    QLabel* m_continuumPointsLabel;
    QLineEdit* m_continuumPointsEdit;
    QLabel* m_linePointsLabel;
    QLineEdit* m_linePointsEdit;
    QLabel* m_minOscStrengthLabel;
    QLineEdit* m_minOscStrengthEdit;
    QGroupBox* m_angleSettingsGroupBox;
    QLabel* m_polarAngleLabel;
    // Holds the first angle count in planar and cylindrical geometry, but the second one in
    // spherical geometry.
    QLineEdit* m_numPolarAnglesLineEdit;
    QLabel* m_azimuthalAngleLabel;
    QLineEdit* m_numAzimuthalAnglesLineEdit;
    QGroupBox* m_angleSettings2DGroupBox;
    QLabel* textLabel1_2;
    // Index i stands for order 2i + 2, so index 0 is order 2 and index 3 is order 8.
    QComboBox* m_rzAngleModelCombo;
    QWidget* m_transitionsPage;
    QGroupBox* m_transitionsGroupBox;
    QGroupBox* m_lineWidthGroupBox;
    QPushButton* m_lineWidthButton;
    QGroupBox* m_implicitGroupBox;
    QCheckBox* m_includeDoublyExcitedCheckBox;
    QGroupBox* m_contLowerGroupBox;
    // The sense is inverted: checked means that continuum lowering is switched off.
    QCheckBox* m_contLoweringCheckBox;
    QWidget* PopulsTab;
    QGroupBox* m_populsSolnMethodGroupBox;
    QCheckBox* m_convergenceAlgCheckBox;
    QWidget* m_outputPage;
    QGroupBox* m_outputGroupBox;
    QCheckBox* m_writeHeatCoolCheckBox;
    QFrame* Frame24;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    // Being virtual, these slots run the derived page's override even when the connection names
    // the base class.
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnLTEButton();
    virtual void OnCollRadButton();
    virtual void OnAdvancedButton();
    virtual void OnResetToDefaultsButton();
    virtual void OnLineWidthButton();
    // The model is recognised by words in the text, so rewording a combo item can change
    // behaviour.
    virtual void OnPhotoProcessesCombo(const QString& text);

protected slots:
    virtual void languageChange();

private:
    QGroupBox* BuildModelGroup();
    QWidget* BuildMultipliersTab();
    QWidget* BuildGridTab();
    QWidget* BuildTransitionsTab();
    // The page, group and box pointers are taken by reference so that the function can set the
    // caller's members.
    QWidget* BuildSingleOptionTab(QWidget*& page, const char* pageName, QGroupBox*& group, const char* groupName,
                                  QCheckBox*& box, const char* boxName);
    void ConnectSlots();
};
