/*
 * Declares the widgets and virtual slots of the backlighter form, which a derived page fills with
 * behaviour. The constructor creates all widgets and connects them to the slots, so a derived
 * class finds the pointers set when its own constructor body starts and has only to override
 * slots.
 */
#pragma once

#include <QWidget>

// Forward declarations are enough for the pointers below; a source file that uses the widgets
// includes their Qt headers itself.
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the Backlighter page: the backlighter's spectral type, the
// boundary of the external radiation source it may use, the units of its
// data files, its time steps, and the profile and size of its spot. Its
// slots only report that they are not implemented; BacklighterParamsWgtImpl
// overrides them.
class BacklighterParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit BacklighterParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                                  Qt::WindowFlags flags = {});

    // The widgets belong to their Qt parents, which delete them, so these pointers must not be
    // deleted by hand.
    QGroupBox* m_spectralButtonGroup;
    // Keeps the spectral type buttons exclusive; the visible frame around them is
    // m_spectralButtonGroup.
    QButtonGroup* m_spectralButtons;
    QRadioButton* m_noneButton;
    QRadioButton* m_lineButton;
    QRadioButton* m_continuumButton;
    QRadioButton* m_lineContinuumButton;
    QRadioButton* m_fileButton;
    QRadioButton* m_useExtRadSrcButton;
    // Stays empty in this class; the derived page fills it to suit the geometry.
    QComboBox* m_extRadSourceCombo;
    QGroupBox* m_fileUnitsGroupBox;
    QLabel* textLabel1;
    QComboBox* m_filePhotEnergyUnitsCombo;
    QLabel* textLabel2;
    QComboBox* m_fileIntensityUnitsCombo;
    QGroupBox* m_timeDepParamsGroupBox;
    QTreeWidget* m_spectralListView;
    QPushButton* m_addButton;
    QPushButton* m_editButton;
    QPushButton* m_deleteButton;
    QGroupBox* m_finiteSizeGroupBox;
    QGroupBox* m_blIntensityProfileBtnGroup;
    QRadioButton* m_uniformBLBtn;
    QRadioButton* m_distributedBLBtn;
    // Page 0 holds the uniform spot's field, page 1 the distributed spot's.
    QStackedWidget* m_spotSizeParamsWgtStack;
    QWidget* m_uniformBLPage;
    QGroupBox* m_uniformBLGroupBox;
    QLabel* m_uniformSpotRadiusTextLabel;
    QLineEdit* m_uniformSpotRadiuslLneEdit;
    QLabel* textLabel2_2_2;
    QWidget* m_distributedBLPage;
    QGroupBox* m_finiteSizeParamsGroupBox;
    QLabel* m_spotRadiusTextLabel;
    QLineEdit* m_spotRadiuslLneEdit;
    QLabel* textLabel2_2;
    QLabel* m_radialPtsTextLabel;
    QLineEdit* m_numRadialPointsLineEdit;
    QLabel* m_azimuthPtsTextLabel;
    QLineEdit* m_numAzimuthPointsLineEdit;
    QLabel* m_superGTextLabel;
    QLineEdit* m_superGaussExpLineEdit;
    QLabel* m_foilAngleTextLabel;
    QLineEdit* m_foilAngleLineEdit;
    QLabel* textLabel7;
    QFrame* Frame19;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    // Connected by the base constructor through virtual dispatch, so an override needs no
    // connection of its own.
    virtual void OnNoneRadio();
    virtual void OnLineRadio();
    virtual void OnContinuumRadio();
    virtual void OnLineContinuumRadio();
    virtual void OnUseExtRadSrcRadio();
    virtual void OnFileRadio();
    virtual void OnAddButton();
    virtual void OnEditButton();
    virtual void OnDeleteButton();
    virtual void OnUniformBLRadio();
    virtual void OnDistributedBLRadio();
    virtual void OnDoubleClickSpectralListViewItem(QTreeWidgetItem* item);
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();

protected slots:
    // Also called by the constructor, where an override in a derived class is not reached.
    virtual void languageChange();

private:
    // The two builders that follow run inside this one, and the two spot page builders run inside
    // BuildSpotGroup.
    void BuildSpectralTypeGroup();
    void BuildFileUnitsGroup();
    void BuildTimeStepGroup();
    void BuildSpotGroup();
    void BuildUniformSpotPage();
    void BuildDistributedSpotPage();
    void Connect();
};
