#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The form of the Geometry page: the file's number of dimensions, the eight
// geometries in three groups by dimensions, the computational bounds of the
// infinite-extent dimensions and the transformation with its sector count.
// Its slots only report that they are not implemented;
// GeometryParamsWgtImpl overrides them.
class GeometryParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit GeometryParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                               Qt::WindowFlags flags = {});

    QLabel* textLabel3;
    QLineEdit* m_numDimensionsEdit;
    QGroupBox* m_1dGeomButtonGroup;
    QRadioButton* m_1dPlanarRadioButton;
    QRadioButton* m_1dCylRadioButton;
    QRadioButton* m_1dSphRadioButton;
    QGroupBox* m_2dGeomButtonGroup;
    QRadioButton* m_2dCartXYRadioButton;
    QRadioButton* m_2dCylRZRadioButton;
    QRadioButton* m_2dCylRPhiRadioButton;
    QRadioButton* m_2dSphRThetaRadioButton;
    QGroupBox* m_3dGeomButtonGroup;
    QRadioButton* m_3dCartXYZRadioButton;
    QGroupBox* m_compBoundsGroupBox;
    QLabel* m_InfExtLabel_YMin;
    QLineEdit* m_InfExtEdit_YMin;
    QLabel* m_InfExtLabel_YMax;
    QLineEdit* m_InfExtEdit_YMax;
    QLabel* m_InfExtLabel_ZMin;
    QLineEdit* m_InfExtEdit_ZMin;
    QLabel* m_InfExtLabel_ZMax;
    QLineEdit* m_InfExtEdit_ZMax;
    QGroupBox* m_specialParamsGroupBox;
    QLabel* m_transformationLabel;
    QComboBox* m_transformationComboBox;
    QLabel* m_numDiskSectorsLabel;
    QLineEdit* m_numSectorsEdit;
    QFrame* Frame21;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void On1DPlanarRadioBtn();
    virtual void On1DCylindricalRadioBtn();
    virtual void On1DSphericalRadioBtn();
    virtual void On2DCartesianRadioBtn();
    virtual void On2DCylindricalRZRadioBtn();
    virtual void On3DCartesianRadioBtn();
    virtual void OnActivateTransformationCombo(const QString& text);
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();

protected slots:
    virtual void languageChange();

private:
    QWidget* BuildDimensionsRow();
    QWidget* BuildGeometryGroups();
    void BuildBoundsGroup();
    void BuildSpecialParamsGroup();
    void ConnectSlots();
};
