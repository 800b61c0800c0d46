#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The form of the dialog that shows an ASCII file and lets the user choose
// its header lines and the file column of each table column. Its slots
// only report that they are not implemented; FileColumnSelectorImpl
// overrides them.
class FileColumnSelector : public QDialog {
    Q_OBJECT

public:
    explicit FileColumnSelector(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                                Qt::WindowFlags flags = {});

    QLabel* TextLabel1_2;
    QLineEdit* m_filepathEdit;
    QPlainTextEdit* m_fileTextEdit;
    QGroupBox* ButtonGroup1;
    QRadioButton* m_skipNumberRadio;
    QLineEdit* m_skipNumLinesEdit;
    QLabel* TextLabel1;
    QRadioButton* m_skipCharRadio;
    QComboBox* m_skipCharCombo;
    QGroupBox* m_selectColumnsGroupBox;
    QLabel* textLabel1;
    QLabel* m_column_1_Label;
    QLineEdit* m_column_1_Edit;
    QLabel* m_column_2_Label;
    QLineEdit* m_column_2_Edit;
    QLabel* m_column_3_Label;
    QLineEdit* m_column_3_Edit;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSkipCharacterRadio();
    virtual void OnSkipNumberRadio();
    virtual void OnSkipCharChanged(const QString& text);
    virtual void OnSkipNumberChanged(const QString& text);

protected slots:
    virtual void languageChange();
};
