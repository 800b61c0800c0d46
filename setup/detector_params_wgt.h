/*
 * Declares the widgets of one setup page and the slots that answer them, while the page's
 * behaviour sits in a derived class. The widget pointers are public, and the derived page reads
 * and fills them directly. The private Build functions each return the widget for one part of the
 * page. Since the slots are virtual, a call made through this base reaches the derived page's
 * override once that object is fully constructed.
 */
#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;

// The form of the Detector page: on four tabs, the image plane (position,
// orientation, projection, shape, pixels, the portion computed, spatially
// resolved spectra, the spherical crystal), the XRD and framing-camera
// response files, and the electron-density images. Its slots only report
// that they are not implemented; DetectorParamsWgtImpl overrides them.
class DetectorParamsWgt : public QWidget {
    Q_OBJECT

public:
    // While this constructor runs, the derived part does not exist yet, so a slot called from here
    // would reach this class's own version and not the override.
    explicit DetectorParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                               Qt::WindowFlags flags = {});

    QTabWidget* tabWidget4;
    QWidget* m_imagePlaneTab;
    QWidget* m_xrdTab;
    QWidget* m_framingCameraTab;
    QWidget* m_elecDensityTab;

    QGroupBox* groupBox11_3;
    QLabel* m_projLabel;
    // The item index is not the stored projection code: item 0 is code 0, item 1 covers codes 1
    // and 2, and item 2 is code 3.
    QComboBox* m_imagePlaneProjectionCombo;
    QLabel* m_vertLabel;
    // The item index is used as an axis number, 0 to 2, when the geometry is checked, so the order
    // of the items matters.
    QComboBox* m_imagePlaneVerticalCombo;

    QGroupBox* ButtonGroup1;
    QRadioButton* m_cartesianOrientRadio;
    QRadioButton* m_sphericalOrientRadio;
    // The texts of these three labels change with the orientation, between X, Y, Z and R, Theta,
    // Phi.
    QLabel* m_pos1_label;
    QLabel* m_pos2_label;
    QLabel* m_pos3_label;
    QLabel* m_detectorPosLabel;
    QLineEdit* m_detectorPos1Edit;
    QLineEdit* m_detectorPos2Edit;
    QLineEdit* m_detectorPos3Edit;
    // Its text follows the projection combo, and it also serves as the label of the three edits
    // below when they are checked.
    QLabel* m_centerOfProjPosLabel;
    QLineEdit* m_centerOfProjPos1Edit;
    QLineEdit* m_centerOfProjPos2Edit;
    QLineEdit* m_centerOfProjPos3Edit;
    QLabel* m_imagePlaneLabel;

    QGroupBox* m_tempBdCondGroupBox;
    QGroupBox* m_imageShapeBtnGroup;
    // The shape radio buttons by id: 0 rectangle, 1 disk.
    QButtonGroup* m_imageShapeButtons;
    QRadioButton* m_rectBtn;
    QRadioButton* m_circleBtn;
    // The page index equals the id of the shape button: page 0 is the rectangle and page 1 the
    // disk.
    QStackedWidget* m_imageWgtStack;
    QWidget* m_rectImagePage;
    QLineEdit* m_horizLOSCountEdit;
    QLineEdit* m_vertLOSCountEdit;
    QLineEdit* m_imageWidthEdit;
    QLineEdit* m_imageHeightEdit;
    QLabel* textLabel2;
    // The nine portion buttons are declared in the order of their codes, 0 for the whole image to
    // 8 for the lower right quadrant.
    QPushButton* m_portionCompWholeButton;
    QPushButton* m_portionCompHalfLeftButton;
    QPushButton* m_portionCompHalfRightButton;
    QPushButton* m_portionCompHalfTopButton;
    QPushButton* m_portionCompHalfBottomButton;
    QPushButton* m_portionCompQuadUpperLeftButton;
    QPushButton* m_portionCompQuadLowerLeftButton;
    QPushButton* m_portionCompQuadUpperRightButton;
    QPushButton* m_portionCompQuadLowerRightButton;
    QWidget* m_circluarDetWgtPage;
    QLabel* m_pixelCountLabel_2;
    QLineEdit* m_radialLOSCountEdit;
    // Disabled while the sector is chosen, but its text is still checked when the page is stored.
    QLineEdit* m_angleLOSCountEdit;
    QLineEdit* m_detectorRadiusEdit;
    QGroupBox* m_circleTypeGroupBox;
    QPushButton* m_wholeCircleButton;
    QPushButton* m_symCircleButton;
    QLabel* textLabel1_2;
    QComboBox* m_spatiallyResolveCombo;
    QCheckBox* m_spectrumPerLOSCheckBox;

    QGroupBox* m_sphCrystalParamsGroupBox;
    QLabel* textLabel12;
    QComboBox* m_crystalDirectionComboBox;
    QLabel* m_braggAngleTextLabel;
    QLineEdit* m_braggAngleLineEdit;
    QLabel* textLabel9_2;
    QLabel* m_xtalRadiusTextLabel;
    QLineEdit* m_crystalRadiusLineEdit;
    QLabel* textLabel11;

    QGroupBox* groupBox11;
    QPushButton* m_xrdAddButton;
    QPushButton* m_xrdDeleteButton;
    // Each row carries a pointer to its record, and deletion casts rows to that type, so rows of
    // another kind must not be added.
    QTreeWidget* m_xrdListView;
    QGroupBox* groupBox11_2;
    QPushButton* m_framingCameraAddButton;
    QPushButton* m_framingCameraDeleteButton;
    QTreeWidget* m_framingCameraListView;

    QLabel* textLabel4_2;
    QCheckBox* m_schlierenCheckBox;
    QCheckBox* m_shadowgraphyCheckBox;
    QLabel* textLabel1;
    QComboBox* m_schAlignSlitWithCombo;
    QLabel* m_schLaserWavelengthLabel;
    // Enabled when either of the two images is switched on, whereas the slit combo needs the
    // Schlieren one.
    QLineEdit* m_schLaserWavelengthEdit;
    QLabel* textLabel3_2;

    QFrame* Frame19;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnOrientCartesianBtn();
    virtual void OnOrientSphericalBtn();
    virtual void OnProjectionComboActivated(int item);
    // The id serves both as the page of the stack and as the shape code that is stored.
    virtual void OnDetectorShapeBtnGroupClicked(int id);
    virtual void OnComputePortionWholeBtn();
    virtual void OnComputePortionHalfLeftBtn();
    virtual void OnComputePortionHalfRightBtn();
    virtual void OnComputePortionHalfTopBtn();
    virtual void OnComputePortionHalfBottomBtn();
    virtual void OnComputePortionQuadUpperLeftBtn();
    virtual void OnComputePortionQuadLowerLeftBtn();
    virtual void OnComputePortionQuadUpperRightBtn();
    virtual void OnComputePortionQuadLowerRightBtn();
    virtual void OnComputeWholeCircleBtn();
    virtual void OnComputeSectorBtn();
    virtual void OnAddXRDResponseFnBtn();
    virtual void OnDeleteXRDResponseFnBtn();
    virtual void OnAddFramingCamResponseFnBtn();
    virtual void OnDeleteFramingCamResponseFnBtn();
    virtual void OnSchlierenCheckBox(bool on);
    virtual void OnShadowgraphyCheckBox(bool on);

protected slots:
    virtual void languageChange();

private:
    QWidget* BuildImagePlaneTab();
    QGroupBox* BuildProjectionGroup(QWidget* tab);
    QGroupBox* BuildPositionGroup(QWidget* tab);
    QGroupBox* BuildImageGroup(QWidget* tab);
    QWidget* BuildRectanglePage();
    QWidget* BuildPortionBlock(QWidget* page);
    QWidget* BuildDiskPage();
    QGroupBox* BuildCrystalGroup(QWidget* tab);
    // The pointers are taken by reference so that the function can set the caller's members, which
    // lets one function serve tabs with different widgets.
    QWidget* BuildResponseTab(QGroupBox*& group, const char* groupName, QPushButton*& add, const char* addName,
                              QPushButton*& remove, const char* removeName, QTreeWidget*& list,
                              const char* listName);
    QWidget* BuildElecDensityTab();
    void SetTabOrder();
    void Connect();
    void ConnectPortionButtons();
};
