/*
 * Lets the user edit a private copy of the preferences: LoadPreferences fills the controls from
 * it, and accept writes the controls back into it. One set of font controls serves four fonts, so
 * m_fontItem remembers whose font is on show, and choosing another item stores the shown one
 * first. The axis and tick controls are read only on acceptance. After a cancel the copy may hold
 * some font changes, but PlotPreferences::Edit then does not take it over.
 */
#include "plot/plot_preferences_dialog.h"

#include "plot/dialog_fields.h"
#include "plot/graph_widget.h"
#include "plot/help_pages.h"
#include "plot/plot_message.h"
#include "plot/plot_preferences.h"
#include "plot/program_start.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>

namespace {

void CheckButton(QButtonGroup* group, int id)
{
    // A value that no button has as its id leaves the group's choice as it was.
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
    }
}

}  // namespace

DlgVeltarPlotPreferencesImpl::DlgVeltarPlotPreferencesImpl(QWidget* parent, const char* name, bool modal,
                                                           Qt::WindowFlags flags)
    : DlgVeltarPlotPrefs(parent, name, modal, flags), m_prefs(std::make_unique<PlotPreferences>())
{
    if (parent != nullptr && !parent->windowIcon().isNull()) {
        setWindowIcon(parent->windowIcon());
    }
    // Both digit fields share this validator, which the dialog owns as its parent. The C locale
    // keeps the accepted digits the same whatever the user's locale is.
    auto* digits = new QIntValidator(0, 9, this);
    digits->setLocale(QLocale::c());
    m_numDecDigitsEdit->setValidator(digits);
    m_numExpDigitsEdit->setValidator(digits);
    m_userGroupBox->hide();
    FillPointSizes();
    // The activated signal comes from a choice by the user, not from a selection made in code.
    // From then on the combo's text counts, even if the font on show had a family or size taken
    // from m_shownFont.
    connect(m_fontsCombo, &QComboBox::activated, this, [this] { m_familyListed = true; });
    connect(m_sizeCombo, &QComboBox::activated, this, [this] { m_sizeListed = true; });
}

DlgVeltarPlotPreferencesImpl::~DlgVeltarPlotPreferencesImpl() = default;

void DlgVeltarPlotPreferencesImpl::FillPointSizes()
{
    ::FillPointSizes(m_sizeCombo);
}

void DlgVeltarPlotPreferencesImpl::FillFontFamilies(int item)
{
    const bool tickLabels = item == TickLabelFont;
    // The list is refilled only when the kind of list changes: going from the title to the legend
    // keeps it, going to the tick labels replaces it with the fixed-pitch families.
    if ((!tickLabels && m_familyList == AllFamilies) || (tickLabels && m_familyList == FixedPitchFamilies)) {
        return;
    }
    ::FillFontFamilies(m_fontsCombo, tickLabels);
    m_familyList = tickLabels ? FixedPitchFamilies : AllFamilies;
}

QFont DlgVeltarPlotPreferencesImpl::ItemFont(int item) const
{
    switch (item) {
    case TitleFont:
        return m_prefs->GetTitleFont();
    case AxisTitleFont:
        return m_prefs->GetAxisPreferences()->m_axisTitleFont;
    case LegendFont:
        return m_prefs->GetLayerPreferences()->m_legendFont;
    case TickLabelFont:
        return m_prefs->GetAxisPreferences()->m_tickLabelFont;
    // Reached for example with -1, the index of a combo box without a current entry. The caller
    // then gets the application's default font, while SetItemFont and ResetItemFont ignore such an
    // item.
    default:
        qWarning("Bad value for combo box id");
        return QFont();
    }
}

void DlgVeltarPlotPreferencesImpl::SetItemFont(int item, const QFont& font)
{
    switch (item) {
    case TitleFont:
        m_prefs->SetTitleFont(font);
        break;
    case AxisTitleFont:
        m_prefs->GetAxisPreferences()->m_axisTitleFont = font;
        break;
    case LegendFont:
        m_prefs->GetLayerPreferences()->m_legendFont = font;
        break;
    case TickLabelFont:
        m_prefs->GetAxisPreferences()->m_tickLabelFont = font;
        break;
    default:
        break;
    }
}

void DlgVeltarPlotPreferencesImpl::ResetItemFont(int item)
{
    switch (item) {
    case TitleFont: {
        // The title font is handed out by value only, so the default is built in a local and set;
        // the axis fonts are public members and are reset in place.
        QFont font;
        PlotPreferences::SetDefaultTitleFont(font);
        m_prefs->SetTitleFont(font);
        break;
    }
    case AxisTitleFont:
        AxisPreferences::SetDefaultAxisTitleFont(m_prefs->GetAxisPreferences()->m_axisTitleFont);
        break;
    case LegendFont:
        m_prefs->GetLayerPreferences()->SetDefaults();
        break;
    case TickLabelFont:
        AxisPreferences::SetDefaultTickLabelFont(m_prefs->GetAxisPreferences()->m_tickLabelFont);
        break;
    default:
        break;
    }
}

void DlgVeltarPlotPreferencesImpl::OnFontItemComboActivated(int item)
{
    // The controls still show the item being left, so its font is stored before m_fontItem
    // changes. The value -1 means that nothing has been shown since the last load.
    if (m_fontItem != -1) {
        StoreFont(m_fontItem);
    }
    m_fontItem = item;
    // The list has to hold the right families before the font's own family is selected in it.
    FillFontFamilies(item);
    // Disabling does not uncheck the box, which is why StoreFont tests the item as well.
    m_applyToAllCheckBox->setEnabled(item != TickLabelFont);
    m_shownFont = ItemFont(item);
    m_familyListed = SelectComboText(m_fontsCombo, m_shownFont.family());
    m_sizeListed = SelectComboText(m_sizeCombo, QString::number(m_shownFont.pointSize()));
    m_boldCheckBox->setChecked(IsPrefsFontBold(m_shownFont));
    m_italicCheckBox->setChecked(m_shownFont.italic());
}

void DlgVeltarPlotPreferencesImpl::LoadPreferences(const PlotPreferences& preferences)
{
    *m_prefs = preferences;
    // Without this, the call below would first store the controls' old contents over the font just
    // loaded.
    m_fontItem = -1;
    OnFontItemComboActivated(m_fontItemCombo->currentIndex());
    m_applyToAllCheckBox->setChecked(false);
    const AxisPreferences& axes = *m_prefs->GetAxisPreferences();
    // The stored numbers serve directly as button ids, so the ids in each group must be the values
    // of AxisPreferences, such as 0 for linear and 1 for logarithmic.
    CheckButton(m_axisTypeBtnGrp, axes.m_axisType);
    CheckButton(m_axisPositonBtnGroup, axes.m_axisPosition);
    m_axisVisChkBox->setChecked(axes.m_showAxis);
    m_ticksVisChkBox->setChecked(axes.m_showTicks);
    m_labelsVisChkBox->setChecked(axes.m_showLabels);
    m_titleVisChkBox->setChecked(axes.m_showTitles);
    m_styleCombo->setCurrentIndex(axes.m_tickStyle);
    LoadDigitsField(axes.m_decimalDigits, m_defaultDecDigitsChkBox, m_numDecDigitsEdit);
    LoadDigitsField(axes.m_exponentDigits, m_defaultExpDigitsChkBox, m_numExpDigitsEdit);
    CheckButton(m_tickTypeBtnGrp, axes.m_tickType);
}

// While a flag is false, the family or size comes from m_shownFont and not from the combo box. If
// 13 points is on show with m_sizeListed false, storing keeps 13; once the user picks 10, the flag
// is true and 10 is stored.
QFont DlgVeltarPlotPreferencesImpl::ControlsFont(const QFont& base) const
{
    const QString family = m_familyListed ? m_fontsCombo->currentText() : m_shownFont.family();
    const QString size = m_sizeListed ? m_sizeCombo->currentText() : QString::number(m_shownFont.pointSize());
    return BuildDialogFont(base, family, size, m_boldCheckBox->isChecked(), m_italicCheckBox->isChecked());
}

void DlgVeltarPlotPreferencesImpl::StoreFont(int item)
{
    // The tick label font stays out of "apply to all" in both directions: it is not spread to the
    // others, and it is not among the three targets.
    const bool all = item != TickLabelFont && m_applyToAllCheckBox->isChecked();
    const QList<int> targets = all ? QList<int>{TitleFont, AxisTitleFont, LegendFont} : QList<int>{item};
    for (const int target : targets) {
        // The default box wins over the other font controls, and each target gets its own default.
        // With "apply to all" checked, the title goes back to 12 points and the axis title and
        // legend to 8.
        if (m_defaultFontCheckBox->isChecked()) {
            ResetItemFont(target);
        } else {
            // Each target's own font is the base, not the font on show.
            SetItemFont(target, ControlsFont(ItemFont(target)));
        }
    }
}

void DlgVeltarPlotPreferencesImpl::StoreAxisSettings()
{
    AxisPreferences& axes = *m_prefs->GetAxisPreferences();
    // checkedId gives the id of the checked button, or -1 when none is checked, and it is stored
    // as it is.
    axes.m_axisType = m_axisTypeBtnGrp->checkedId();
    axes.m_axisPosition = m_axisPositonBtnGroup->checkedId();
    axes.m_showAxis = m_axisVisChkBox->isChecked();
    axes.m_showTicks = m_ticksVisChkBox->isChecked();
    axes.m_showLabels = m_labelsVisChkBox->isChecked();
    axes.m_showTitles = m_titleVisChkBox->isChecked();
}

void DlgVeltarPlotPreferencesImpl::StoreTickSettings()
{
    AxisPreferences& axes = *m_prefs->GetAxisPreferences();
    // The index is the stored style, so the entries must stay in the order automatic, decimal,
    // scientific, engineering.
    axes.m_tickStyle = m_styleCombo->currentIndex();
    axes.m_decimalDigits = StoredDigits(m_defaultDecDigitsChkBox, m_numDecDigitsEdit);
    axes.m_exponentDigits = StoredDigits(m_defaultExpDigitsChkBox, m_numExpDigitsEdit);
    axes.m_tickType = m_tickTypeBtnGrp->checkedId();
}

void DlgVeltarPlotPreferencesImpl::StorePreferences(int item)
{
    // Only the item on show needs storing; the others were stored when the user moved away from
    // them.
    StoreFont(item);
    StoreAxisSettings();
    StoreTickSettings();
}

void DlgVeltarPlotPreferencesImpl::accept()
{
    // The controls must be stored before the base class ends the dialog, because the caller
    // fetches the preferences as soon as the run returns.
    StorePreferences(m_fontItemCombo->currentIndex());
    DlgVeltarPlotPrefs::accept();
}

void DlgVeltarPlotPreferencesImpl::OnDefaultFontBoxToggled(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_fontsCombo, m_italicCheckBox, m_boldCheckBox,
                                                            m_sizeCombo}) {
        // The "apply to all" box is not in this list: it also decides how many fonts a reset to
        // the defaults reaches.
        control->setEnabled(!on);
    }
}

void DlgVeltarPlotPreferencesImpl::OnDefaultDecDigitsBoxToggled(bool on)
{
    m_numDecDigitsEdit->setEnabled(!on);
}

void DlgVeltarPlotPreferencesImpl::OnDefaultExpDigitsBoxToggled(bool on)
{
    m_numExpDigitsEdit->setEnabled(!on);
}

void DlgVeltarPlotPreferencesImpl::OnDefaultsBtnClicked()
{
    m_prefs->SetDefaults();
    // LoadPreferences assigns its argument to *m_prefs, so it is given a separate copy and not the
    // object it writes to. All four fonts are reset, not just the one on show, and the caller's
    // preferences stay untouched until the dialog is accepted.
    const PlotPreferences defaults(*m_prefs);
    LoadPreferences(defaults);
}

void DlgVeltarPlotPreferencesImpl::OnHelpBtnClicked()
{
    const QString folder = VGLGraphWidget::GetHelpPath();
    if (folder.isEmpty()) {
        ShowPlotMessage(QStringLiteral("Help path not found."));
        return;
    }
    const QString page = folder + QStringLiteral("/dialogs/preferences.html");
    const QString browser = GetPlotBrowserProgram();
    const QFileInfo program(browser);
    // The tests run from left to right, so a start is attempted only for an existing executable
    // file, and a failed start gives the same message. QFileInfo does not search the PATH, so a
    // bare command name is looked for in the current directory.
    if (browser.isEmpty() || !program.isFile() || !program.isExecutable() ||
        !StartProgramOnItsOwn(browser, {page})) {
        ShowPlotMessage(QStringLiteral("Unable to find browser"));
    }
}
