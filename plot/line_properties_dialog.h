#pragma once

// "Line Properties": the line style of one or several line plots of a graph
// at once (visibility, colour, width, pen style, symbols and their kind, size
// and interval). The plots are picked in a tree of the graph's layers. A
// property the picked plots do not share shows "Undefined" (the interval an
// empty field) and is left alone by Apply unless the user sets it.
//
// Made once per graph, as a child of the graph widget; SetupForPlot rebuilds
// the tree and the lists on every opening.

#include <QColor>
#include <QDialog>
#include <QList>

class PlotDataBase;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class VGLGraphWidget;
class VPlotData;

// The form: the controls with their object names, and stub slots that warn.
class DlgLinePropertiesBase : public QDialog {
    Q_OBJECT

public:
    DlgLinePropertiesBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QLabel* textLabel1;
    QTreeWidget* lstViewPlots;
    QCheckBox* chkBoxVisible;
    QLabel* textLabel5;
    QComboBox* cmbColors;
    QLabel* textLabel6;
    QComboBox* cmbWidths;
    QLabel* textLabel7;
    QComboBox* cmbStyles;
    QCheckBox* m_drawSymbolCheckBox;
    QLabel* textLabel1_2;
    QComboBox* m_symbolTypeCombo;
    QLabel* textLabel5_3;
    QComboBox* m_symbolSizeCombo;
    QLabel* textLabel2;
    QLineEdit* m_numPointsPerSymbolsEdit;
    QLabel* textLabel3;
    QPushButton* buttonApply;
    QPushButton* buttonHelp;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void SetCustomColor(const QString& text);
    virtual void LinePropertiesHelp();
    virtual void GetLineProperties();
    virtual void SetComboBoxes();
    virtual void ApplyDlgValues();
    virtual void SettingsChanged();
    virtual void SettingsChanged(int);
    virtual void languageChange();

private:
    void BuildLayout();
    void Wire();
};

class DlgLineProperties : public DlgLinePropertiesBase {
    Q_OBJECT

public:
    DlgLineProperties(VGLGraphWidget* graph, const char* name = "dlgLineProperties", bool modal = true,
                      Qt::WindowFlags flags = {});

    // Rebuilds the tree and the lists; with a plot, picks its row.
    void SetupForPlot(PlotDataBase* plot);
    bool HasUnappliedChanges() const { return m_settingsChanged; }
    // The custom colours offered, in list order.
    const QList<QColor>& GetCustomColors() const { return m_customColors; }

public slots:
    // "Custom...": a colour chosen by the user joins the list before it.
    void SetCustomColor(const QString& text) override;
    void LinePropertiesHelp() override;
    // OK: closes only when nothing was refused.
    void GetLineProperties() override;
    // Shows the picked plots' shared values.
    void SetComboBoxes() override;
    void ApplyDlgValues() override;
    void SettingsChanged() override;
    void SettingsChanged(int) override;

private:
    // What Apply writes; a field left unset leaves the plots' own values.
    struct Choice;

    void FillPlotList();
    void FillComboBoxes();
    void FillSymbolCombo();
    void EnableCombos(bool enable);
    bool HasMixedVisibility() const;
    // True when nothing was refused.
    bool ApplyLineSettings();
    bool ReadChoice(Choice& choice) const;
    void ApplyChoice(const Choice& choice, VPlotData* plot) const;
    void ShowSharedValues(const QList<VPlotData*>& plots);
    void ShowNoPlot();
    int CustomEntry() const;
    void SetColorEntry(int index);
    void AddCustomColorEntry(const QColor& color);

    VGLGraphWidget* m_graphWidget;
    QList<QColor> m_customColors;
    bool m_settingsChanged = false;
    QList<QTreeWidgetItem*> m_selectedRows;
    // The colour entry shown before "Custom..." was chosen, shown again
    // when the chooser is cancelled.
    int m_colorEntryBeforeCustom = 0;
};

// The graph's line properties dialog, made on first use as a child of the
// graph, set up for the plot (or none) and shown: the Graph menu's entry.
DlgLineProperties* ShowLinePropertiesDialog(VGLGraphWidget* graph, PlotDataBase* plot);
