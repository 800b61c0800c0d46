#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The form of the 3-D view settings dialog: the background colour, and the
// colour and transparency of the detector's viewing volume. Its slots only
// report that they are not implemented; LOSDetectorDlgImpl overrides them.
class LOSDetectorDlg : public QDialog {
    Q_OBJECT

public:
    explicit LOSDetectorDlg(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                            Qt::WindowFlags flags = {});

    QGroupBox* m_backgroundGroup;
    QLabel* textLabel1;
    QLabel* m_backgroundColorLabel;
    QPushButton* m_bckgndColorButton;
    QGroupBox* m_detViewVolGroup;
    QLabel* textLabel2;
    QLabel* m_viewVolColorLabel;
    QPushButton* m_viewVolColorButton;
    QLabel* textLabel3;
    QSpinBox* m_tranparencySpinBox;
    QPushButton* m_helpButton;
    QPushButton* m_applyButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnBackgroundColorBtnClicked();
    virtual void OnViewVolColorBtnClicked();
    virtual void OnHelpButtonClicked();
    virtual void OnApplyButtonClicked();

protected slots:
    virtual void languageChange();

private:
    void BuildBackgroundGroup();
    void BuildViewVolumeGroup();
    QLayout* BuildButtonRow();
    void Connect();
};
