#pragma once

// The size and position dialog: the graph area's left and right edges and
// its bottom and top edges in percent of the graph widget. Apply writes
// them as the graph offset and size; OK applies and closes only when Apply
// succeeded; a refused field keeps the dialog open with the field focused.
//
// The Graph menu makes the dialog once (modeless, object name
// "dlgSizePosition") and calls SetLayer before each show.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class VGLGraphWidget;
class VGraphLayer;

class DlgSizePositionBase : public QDialog {
    Q_OBJECT

public:
    DlgSizePositionBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = {});

    QLabel* textLabel5;
    QLabel* textLabel1;
    QLineEdit* lnEditHMin;
    QLabel* textLabel2;
    QLineEdit* lnEditHMax;
    QLabel* textLabel3;
    QLineEdit* lnEditVMin;
    QLabel* textLabel4;
    QLineEdit* lnEditVMax;
    QPushButton* buttonApply;
    QPushButton* buttonHelp;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void GetValues();
    virtual void GraphSizePosHelp();
    virtual void ApplyValues();

protected slots:
    virtual void languageChange();
};

class DlgSizePosition : public DlgSizePositionBase {
    Q_OBJECT

public:
    DlgSizePosition(VGLGraphWidget* graph, const char* name = "dlgSizePosition", bool modal = false,
                    Qt::WindowFlags flags = {});

    // Loads the fields from the graph (the layer is the graph's active one).
    virtual void SetLayer(VGraphLayer* layer);
    // True when the values were valid and written to the graph.
    bool Apply();

public slots:
    // OK: closes when Apply succeeded.
    void GetValues() override;
    void GraphSizePosHelp() override;
    void ApplyValues() override;

private:
    void LoadValues();
    bool ValidateNumberField(QLineEdit* field, const QString& name);

    VGLGraphWidget* m_graphWidget;
};
