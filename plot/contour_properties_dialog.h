#pragma once

// "Contour Plot Properties": the colour settings of one or several contour
// plots of a graph at once (colour map and its reversal, the value limits
// mapped onto it, log values, smooth or flat shading, wire frame), beside
// the picked plots' data range. A setting the picked plots do not share
// shows "Undefined" (colour map) or a fixed state, as each control says.
//
// Made once per graph, as a child of the graph widget; SetupForPlot
// rebuilds the tree on every opening. The colour-map list is built once.

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class VContourPlot;
class VGLGraphWidget;

// The form: the controls with their object names, and stub slots that warn.
class DlgContourPropertiesBase : public QDialog {
    Q_OBJECT

public:
    DlgContourPropertiesBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QLabel* textLabel1;
    QTreeWidget* m_lstViewPlots;
    QLabel* textLabel1_2;
    QComboBox* m_cmbBoxColorBars;
    QCheckBox* m_reverseColorBarChkBox;
    QGroupBox* grpBoxLimits;
    QLabel* textLabel2;
    QLineEdit* m_lnEditMin;
    QLabel* textLabel3;
    QLineEdit* m_lnEditMax;
    QLabel* textLabel4;
    QLabel* lblDataMin;
    QLabel* textLabel3_2;
    QLabel* lblDataMax;
    QPushButton* m_buttonDefaults;
    QCheckBox* m_logValuesCheckBox;
    // The "Shading" box, and the exclusive group of its two buttons (ids 0
    // smooth, 1 flat).
    QGroupBox* m_btnGroupShading;
    QButtonGroup* m_shadingGroup;
    QRadioButton* m_radioButtonSmooth;
    QRadioButton* m_radioButtonFlat;
    QCheckBox* m_ckBoxFrame;
    QPushButton* m_buttonHelp;
    QPushButton* m_buttonApply;
    QPushButton* m_buttonOk;
    QPushButton* m_buttonCancel;

public slots:
    virtual void GetDlgValues();
    virtual void SettingsChanged();
    virtual void SettingsChanged(int);
    virtual void SettingsChanged(const QString&);
    virtual void ContourPropertiesHelp();
    virtual void CustomColorBar(const QString& name);
    virtual void GetStartColor();
    virtual void GetEndColor();
    virtual void SetDefaultDataValues();
    virtual void SetDlgValues();
    virtual void ApplyDlgValues();
    virtual void SetDataLimits(int shading);
    virtual void languageChange();

private:
    void BuildLayout();
    void Wire();
};

class DlgContourProperties : public DlgContourPropertiesBase {
    Q_OBJECT

public:
    DlgContourProperties(VGLGraphWidget* graph, const char* name = "dlgContourProperties", bool modal = true,
                         Qt::WindowFlags flags = {});

    // Rebuilds the tree; with a plot, picks its row.
    void SetupForPlot(VContourPlot* plot);
    bool HasUnappliedChanges() const { return m_settingsChanged; }

public slots:
    // OK: closes only when nothing was refused.
    void GetDlgValues() override;
    void SettingsChanged() override;
    void SettingsChanged(int) override;
    void SettingsChanged(const QString&) override;
    void ContourPropertiesHelp() override;
    // No user-defined colour map is offered.
    void CustomColorBar(const QString& name) override;
    // The limits take the shown data range.
    void SetDefaultDataValues() override;
    // Shows the picked plots' shared settings.
    void SetDlgValues() override;
    void ApplyDlgValues() override;
    // The picked plots' limits and data range for a shading: -1 none, 0
    // smooth (node values), 1 flat (cell values).
    void SetDataLimits(int shading) override;

private:
    void FillPlotList();
    void FillColorBarCombo();
    bool ValidateNumberField(QLineEdit* edit, const QString& message);
    // The entry showing the colour map of that name, or 0 ("Undefined").
    int FindColorBarIndex(const QString& name) const;
    // True when nothing was refused.
    bool ApplyContourSettings();
    int ShownShading(const QList<VContourPlot*>& plots) const;
    // The number in a limit edit. A text that shows one of the limits or
    // data values put there stands for that exact value, so that Apply does
    // not round the limits to the six digits shown.
    double LimitInField(const QLineEdit* edit) const;

    VGLGraphWidget* m_graphWidget;
    QList<QTreeWidgetItem*> m_selectedRows;
    bool m_settingsChanged = false;
    // The limits and data range last shown, exactly.
    QList<double> m_shownNumbers;
};

// The graph's one contour plot, or null when it has none or several: the
// plot the Graph menu opens the dialog on.
VContourPlot* SoleContourPlot(const VGLGraphWidget* graph);
// The graph's contour properties dialog, made on first use as a child of the
// graph, set up for the plot (or none) and shown: the Graph menu's entry.
DlgContourProperties* ShowContourPropertiesDialog(VGLGraphWidget* graph, VContourPlot* plot);
