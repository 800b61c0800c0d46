#pragma once

// The two layer dialogs of a graph's Layers menu.
//
// "Edit Layers" (DlgLayers) edits one layer at a time: which of the graph's
// plots it holds and in which order, its origin, a cascade layer's data
// offsets, the later layers whose x or y axis settings it shares, and which
// parts of its axes are drawn; it also makes new layers. Edits reach the
// layer only on Apply or OK; switching to another layer with unapplied
// edits asks whether to save them.
//
// "Layers" (DlgLayerSelect) picks the active layer, moves it and hides or
// shows it.
//
// Both are made once per graph, as children of the graph widget, and
// reloaded from the graph each time they are shown.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class VGLGraphWidget;
class VGraphLayer;

// ---- "Edit Layers"

// The form: the controls with their object names, and stub slots that warn.
class DlgLayersBase : public QDialog {
    Q_OBJECT

public:
    DlgLayersBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QLabel* textLabel1;
    QListWidget* lstBoxPlots;
    QPushButton* btnAddPlot;
    QPushButton* btnRemPlot;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnNew;
    QLabel* textLabel5;
    QComboBox* cmbBoxLayers;
    QListWidget* lstBoxLayerPlots;
    QLabel* lblXOffset;
    QLineEdit* lnEditXOffset;
    QLabel* lblYOffset;
    QLineEdit* lnEditYOffset;
    QLabel* lblXDataOffset;
    QLineEdit* lnEditXDataOffset;
    QLabel* lblYDataOffset;
    QLineEdit* lnEditYDataOffset;
    QLabel* lblXShare;
    QComboBox* cmbBoxXShare;
    QLabel* lblYShare;
    QComboBox* cmbBoxYShare;
    QGroupBox* grpBoxShow;
    QCheckBox* chkBoxXAxis;
    QCheckBox* chkBoxXTicks;
    QCheckBox* chkBoxXLabels;
    QCheckBox* chkBoxXTitle;
    QCheckBox* chkBoxYAxis;
    QCheckBox* chkBoxYTicks;
    QCheckBox* chkBoxYLabels;
    QCheckBox* chkBoxYTitle;
    QPushButton* buttonHelp;
    QPushButton* buttonApply;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

public slots:
    virtual void AddPlotsToLayer(QListWidgetItem* item);
    virtual void AddPlotsToLayer();
    virtual void RemovePlotsFromLayer(QListWidgetItem* item);
    virtual void RemovePlotsFromLayer();
    virtual void SetDlgValues(int index);
    virtual void AddNewLayer();
    virtual void GetDlgValues();
    virtual void ApplyDlgValues();
    virtual void EditLayersHelp();
    virtual void SettingsChanged();
    virtual void SettingsChanged(int);
    virtual void SettingsChanged(const QString&);
    virtual void MoveUp();
    virtual void MoveDown();
    virtual void CheckLayerSelection();
    virtual void languageChange();

private:
    void BuildLayout();
    void Wire();
};

class DlgLayers : public DlgLayersBase {
    Q_OBJECT

public:
    DlgLayers(VGLGraphWidget* graph, const char* name = "dlgLayerProperties", bool modal = true,
              Qt::WindowFlags flags = {});

    // Shows the graph's active layer with nothing changed.
    void LoadLayers();
    // The layer shown, numbered from 1.
    int GetLayerNumber() const { return m_layerNumber; }
    bool HasUnappliedChanges() const { return m_settingsChanged; }

public slots:
    void AddPlotsToLayer(QListWidgetItem* item) override;
    void AddPlotsToLayer() override;
    void RemovePlotsFromLayer(QListWidgetItem* item) override;
    void RemovePlotsFromLayer() override;
    void SetDlgValues(int index) override;
    void AddNewLayer() override;
    // OK: closes only when nothing was refused.
    void GetDlgValues() override;
    void ApplyDlgValues() override;
    void EditLayersHelp() override;
    void SettingsChanged() override;
    void SettingsChanged(int) override;
    void SettingsChanged(const QString&) override;
    void MoveUp() override;
    void MoveDown() override;
    void CheckLayerSelection() override;

private:
    void FillLayerList();
    // True to go on to another layer: nothing changed, the user dropped the
    // edits, or they were saved. False (the layer entry shown again) when
    // the user stays or a field was refused.
    bool ConfirmSaveChanges();
    bool ValidateNumberField(QLineEdit* edit, const QString& field);
    // True when every field was accepted and the layer took the values.
    bool ApplyLayer();
    bool ValidateFields();
    void ApplyPlots(VGraphLayer* layer);
    void ApplyLinks(VGraphLayer* layer);
    void ApplyAxisParts(VGraphLayer* layer);
    void ShowLayerEntry(int index);
    void ListPlots(const VGraphLayer* layer);
    void FillShareCombos(const VGraphLayer* layer);
    void ShowAxisParts(const VGraphLayer* layer);
    // The layer a share entry stands for, or null for "none" and entries
    // past the last layer.
    VGraphLayer* ShareLayer(int entry) const;
    void RefreshLayerSelect();
    void UpdateSelectablePlots();
    void EnableMoveButtons(bool up, bool down);
    // A row taken from one list and put into the other after the preceding
    // row (first when that is null).
    void MovePlotRow(QListWidgetItem* row, QListWidget* to, QListWidgetItem* preceding);
    void PlotsMoved();
    void MoveCurrentRow(int offset);
    VGraphLayer* EditedLayer() const;

    VGLGraphWidget* m_graphWidget;
    QList<VGraphLayer*> m_layers;
    int m_layerNumber = 0;
    bool m_settingsChanged = false;
    // A link changes only when its share combo was chosen from since the
    // layer was shown, so that a link to an earlier layer, which the combo
    // cannot show, survives an Apply.
    bool m_xShareChosen = false;
    bool m_yShareChosen = false;
};

// ---- "Layers"

class DlgLayerSelectBase : public QDialog {
    Q_OBJECT

public:
    DlgLayerSelectBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    QLabel* textLabel1;
    QComboBox* cmbBoxLayers;
    QLabel* textLabel2;
    QLineEdit* lnEditXOffset;
    QLabel* textLabel2_2;
    QLineEdit* lnEditYOffset;
    QCheckBox* chkBoxHide;
    QPushButton* buttonApply;

public slots:
    virtual void SetDlgValues(int index);
    virtual void HideLayer(bool hide);
    virtual void ApplyValues();
    virtual void languageChange();
};

class DlgLayerSelect : public DlgLayerSelectBase {
    Q_OBJECT

public:
    DlgLayerSelect(VGLGraphWidget* graph, const char* name = "dlgLayerSelect", bool modal = false,
                   Qt::WindowFlags flags = {});

    // Shows the graph's active layer.
    void LoadLayers();

public slots:
    // Shows the layer and makes it the graph's active layer at once.
    void SetDlgValues(int index) override;
    // Hides or shows the layer and its text boxes at once.
    void HideLayer(bool hide) override;
    // Moves the layer to the edited origin.
    void ApplyValues() override;

private:
    void FillLayerList();
    bool ValidateNumberField(QLineEdit* edit, const QString& field);
    VGraphLayer* CurrentLayer() const;

    VGLGraphWidget* m_graphWidget;
    QList<VGraphLayer*> m_layers;
};

// The graph's layer dialogs, made on first use as children of the graph,
// loaded and shown: the entry points of the Layers menu.
DlgLayers* ShowLayersDialog(VGLGraphWidget* graph);
DlgLayerSelect* ShowLayerSelectDialog(VGLGraphWidget* graph);
// The graph's layer selection dialog, or null when none was made yet.
DlgLayerSelect* FindLayerSelectDialog(const VGLGraphWidget* graph);
