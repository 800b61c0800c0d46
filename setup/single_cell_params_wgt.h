#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The form of the Single Cell page: temperature, mass density and areal mass
// of one uniform plasma cell, each with its unit. Its slots only report that
// they are not implemented; SingleCellParamsWgtImpl overrides them.
class SingleCellParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit SingleCellParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                                 Qt::WindowFlags flags = {});

    QGroupBox* groupBox2;
    QLabel* textLabel1;
    QLineEdit* m_temperatureEdit;
    QComboBox* m_tempUnitsCombo;
    QLabel* textLabel1_2;
    QLineEdit* m_densityEdit;
    QComboBox* m_densityUnitsCombo;
    QLabel* textLabel1_3;
    QLineEdit* m_charSizeEdit;
    QComboBox* m_sizeCombo;
    QFrame* Frame21;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();

protected slots:
    virtual void languageChange();

private:
    void BuildParameterGroup();
    void SetTabOrder();
};
