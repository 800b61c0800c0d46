#pragma once

// The plot preferences dialog: edits a working copy of a PlotPreferences
// (fonts of the graph title, axis titles, legend and tick labels; axis type,
// position and visibility; tick-label style, digit counts and tick type).
// LoadPreferences copies the caller's preferences in; OK stores the controls
// into the working copy, which PlotPreferences::Edit then copies back.
//
// A font whose family or size the lists do not hold keeps that family or
// size when it is stored, unless the user picks one from the list.

#include "plot/plot_preferences_dialog_base.h"

#include <QFont>

#include <memory>

class PlotPreferences;

class DlgVeltarPlotPreferencesImpl : public DlgVeltarPlotPrefs {
    Q_OBJECT

public:
    // Font items of m_fontItemCombo.
    enum FontItem { TitleFont = 0, AxisTitleFont = 1, LegendFont = 2, TickLabelFont = 3 };
    // Which families m_fontsCombo holds.
    enum FamilyList { AllFamilies = 0, FixedPitchFamilies = 1, NoFamilies = 2 };

    DlgVeltarPlotPreferencesImpl(QWidget* parent = nullptr, const char* name = "plot prefs", bool modal = true,
                                 Qt::WindowFlags flags = {});
    ~DlgVeltarPlotPreferencesImpl() override;

    virtual void LoadPreferences(const PlotPreferences& preferences);
    const PlotPreferences& GetPreferences() const { return *m_prefs; }

public slots:
    void OnFontItemComboActivated(int item) override;
    void OnDefaultFontBoxToggled(bool on) override;
    void OnDefaultDecDigitsBoxToggled(bool on) override;
    void OnDefaultExpDigitsBoxToggled(bool on) override;
    void OnHelpBtnClicked() override;
    void OnDefaultsBtnClicked() override;
    void accept() override;

protected:
    virtual void FillPointSizes();
    virtual void FillFontFamilies(int item);
    virtual void StorePreferences(int item);
    virtual void StoreFont(int item);
    virtual void StoreAxisSettings();
    virtual void StoreTickSettings();

private:
    // The item's font in the working copy; a default font, with the warning
    // "Bad value for combo box id", for any other index.
    QFont ItemFont(int item) const;
    void SetItemFont(int item, const QFont& font);
    void ResetItemFont(int item);
    // The font the controls give, built on base.
    QFont ControlsFont(const QFont& base) const;

    std::unique_ptr<PlotPreferences> m_prefs;
    int m_familyList = NoFamilies;
    int m_fontItem = -1;
    // The font shown for m_fontItem, and whether the lists held its family
    // and size or the user picked from them since.
    QFont m_shownFont;
    bool m_familyListed = false;
    bool m_sizeListed = false;
};
