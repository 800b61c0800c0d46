#pragma once

// The form of the rich-text edit dialog: font, size and colour combos, the
// rotation combo, the bold, italic, underline, superscript and subscript
// buttons, and a stack holding the text editor (page 0) and the legend
// page (page 1). Its slots only warn; DlgTextEdit gives them behaviour.

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;

class DlgTextEditBase : public QDialog {
    Q_OBJECT

public:
    DlgTextEditBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                    Qt::WindowFlags flags = {});

    QPushButton* btnBold;
    QPushButton* btnItalic;
    QPushButton* btnUnderline;
    QButtonGroup* m_alignButtonGroup;
    QPushButton* btnSuper;
    QPushButton* btnSub;
    QPushButton* btnCancel;
    QPushButton* btnOK;
    QCheckBox* chkSystemFont;
    QLabel* TextLabel1;
    QComboBox* cmbRotate;
    QLabel* TextLabel2;
    QComboBox* cmbFonts;
    QLabel* TextLabel3;
    QComboBox* cmbSize;
    QLabel* TextLabel4;
    QComboBox* cmbFontColor;
    QStackedWidget* m_wgtStack;
    QWidget* m_textEditPage;
    QTextEdit* txtEdit;
    QWidget* m_legendPage;

public slots:
    virtual void setFontFamily(const QString& family);
    virtual void setSubSuper(int id);
    virtual void textSize(const QString& size);
    virtual void setFontInfo();
    virtual void setFontColor(int index);
    virtual void OnBoldBtn(bool on);
    virtual void OnItalicBtn(bool on);
    virtual void OnUnderlineBtn(bool on);
    virtual void OnTableClicked(int row, int column);

protected slots:
    virtual void languageChange();
};
