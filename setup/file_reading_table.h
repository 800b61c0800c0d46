#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;

// The form of the table editor: the grid of one to three numeric columns,
// the buttons beside it and the Apply, OK and Cancel row. Its slots only
// report that they are not implemented; FileReadingTableImpl overrides them.
class FileReadingTable : public QDialog {
    Q_OBJECT

public:
    explicit FileReadingTable(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                              Qt::WindowFlags flags = {});

    QTableWidget* m_mainTable;
    QPushButton* m_setXGridBtn;
    QPushButton* m_setYValuesBtn;
    QPushButton* m_sortTableBtn;
    QPushButton* m_copyTableToBtn;
    QPushButton* m_copyTableFromBtn;
    QGroupBox* m_xVarButtonGroup;
    QRadioButton* m_xVarTimeRadio;
    QRadioButton* m_xVarTemperatureRadio;
    QGroupBox* m_interpMethodButtonGroup;
    QRadioButton* m_linearInterpRadio;
    QRadioButton* m_logInterpRadio;
    QPushButton* m_applyBtn;
    QPushButton* m_okBtn;
    QPushButton* m_cancelBtn;

public slots:
    virtual void OnApplyBtn();
    virtual void OnOKBtn();
    virtual void OnCancelBtn();
    virtual void OnSortXColumnBtn();
    virtual void OnSetXGridBtn();
    virtual void OnSetYGridBtn();
    virtual void OnCopyTableToBtn();
    virtual void OnCopyTableFromBtn();
    virtual void OnSelectTimeRadio();
    virtual void OnSelectTemperatureRadio();

protected slots:
    virtual void languageChange();

protected:
    // The dialog's outer layout, where a menu bar can be installed.
    QVBoxLayout* FormLayout() const { return formLayout_; }

private:
    QVBoxLayout* formLayout_;
};
