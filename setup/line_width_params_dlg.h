#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The form of the line-width dialog: the units of constant widths, the
// table of line-width rules (one row a rule, ten columns) and the buttons
// that add, duplicate and delete rows. Its slots only report that they are
// not implemented; LineWidthParamsDlgImpl overrides them.
class LineWidthParamsDlg : public QDialog {
    Q_OBJECT

public:
    // The table's columns, in order.
    enum Column {
        kApplyColumn,
        kElementColumn,
        kIonColumn,
        kUpperLevelColumn,
        kLowerLevelColumn,
        kTransitionTypeColumn,
        kMultiplierColumn,
        kMultiplierValueColumn,
        kConstantColumn,
        kConstantValueColumn,
        kColumnCount,
    };

    explicit LineWidthParamsDlg(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                                Qt::WindowFlags flags = {});

    QGroupBox* groupBox1;
    QLabel* textLabel1;
    QComboBox* m_lineWidthUnitsCombo;
    QTableWidget* m_lineWidthParamsTable;
    QLabel* textLabel1_2;
    QPushButton* m_addButton;
    QPushButton* m_duplicateButton;
    QPushButton* m_deleteButton;
    QGroupBox* groupBox2;
    QPushButton* m_helpButton;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnAddButton();
    virtual void OnDuplicateButton();
    virtual void OnDeleteButton();
    virtual void OnValueChanged(int row, int column);
    virtual void OnSelectionChanged();

protected slots:
    virtual void languageChange();

private:
    void BuildSettingsGroup();
    void BuildButtonGroup();
    void ConnectSlots();
};
