#pragma once

// The axes properties dialog: one axis of one graph layer at a time, its
// scale type, range, position, visibility, ticks and tick labels. Apply and
// OK write into the layer's axes (or its cascade's range) and redraw every
// visible graph; Cancel only closes. Switching to another axis with
// unapplied edits asks whether to save them.
//
// The Axes menu makes the dialog once (object name "dlgAxesProperties",
// modal) and calls SetLayerAndAxis before each show.

#include "plot/axes_properties_dialog_base.h"

class VAxis;
class VGLGraphWidget;
class VGraphLayer;

class DlgAxesProperties : public DlgAxesPropertiesBase {
    Q_OBJECT

public:
    DlgAxesProperties(VGLGraphWidget* graph, const char* name = "dlgAxesProperties", bool modal = true,
                      Qt::WindowFlags flags = {});

    // Loads the dialog for the layer's axis (0 x, 1 y, 2 z).
    virtual void SetLayerAndAxis(VGraphLayer* layer, int axis);

    int GetAxisIndex() const { return m_axisIndex; }
    bool HasUnappliedChanges() const { return m_settingsChanged || m_fontSettingsChanged; }

    // Validates and applies everything; false when a value was refused.
    bool ApplyAxisSettings();
    // Applies the "Tick Labels" page.
    bool ApplyTickLabelSettings();

public slots:
    void GetAxesSettings() override;
    void HelpAxesSettings() override;
    void SetDefaults() override;
    void SetAxisTypeValues(int id) override;
    void SettingsChanged(int id) override;
    void MinValueChanged(const QString& text) override;
    void ApplyDlgValues() override;
    void SetMinMaxValues() override;
    void SettingsChanged() override;
    void MaxValueChanged(const QString& text) override;
    void MajorTickChanged(const QString& text) override;
    void MinorTickChanged(const QString& text) override;
    void FontSettingsChanged() override;
    void OnDefaultDecDigitsChkBox(bool on) override;
    void OnDefaultExpDigitsChkBox(bool on) override;
    void OnSelectAxisClicked(int axis) override;
    void OnDefaultMajorTickChkBox(bool on) override;
    void OnDefaultFontBoxToggled(bool on) override;

private:
    VAxis* CurrentAxis() const;
    // Axis-title boxes of the axis's own kind: 0 x, 1 y, 2 z.
    int TitleKind() const { return m_axisIndex; }
    // False when the user keeps the current axis.
    bool ResolveUnappliedChanges();
    void SelectAxisButton(int axis);
    void ShowPositionTexts();
    void LoadPosition(const VAxis& axis);
    void LoadDataLabels();
    void LoadVisibility(const VAxis& axis);
    void LoadTickValues(const VAxis& axis);
    void LoadTickType(const VAxis& axis);
    void LoadTickLabelSettings();
    void FillFontLists();
    void ClearChangedFlags();
    void ApplyRange(double min, double max);
    void ApplyTicks(VAxis& axis);
    void ApplyPositionAndVisibility(VAxis& axis);

    VGLGraphWidget* m_graphWidget;
    VGraphLayer* m_layer = nullptr;
    int m_axisIndex = 0;
    bool m_settingsChanged = false;
    bool m_fontSettingsChanged = false;
    bool m_minIsDefault = true;
    bool m_maxIsDefault = true;
};
