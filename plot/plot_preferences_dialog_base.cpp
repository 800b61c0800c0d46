/*
 * Builds the controls of the plot preferences form, gives them their texts and wires their
 * signals. The constructor creates the tab widget first, since the three page builders parent
 * their pages to it, then the button row. It then runs languageChange, which works through the
 * pointers set so far, and connects the signals last. The builders set structure, object names and
 * limits, while the visible texts come from languageChange. The form holds no preferences itself:
 * user actions reach virtual slots that only warn here, so a derived class supplies the behaviour.
 */
#include "plot/plot_preferences_dialog_base.h"

#include "plot/form_building.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

DlgVeltarPlotPrefs::DlgVeltarPlotPrefs(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name falls back to the class name, so the dialog has an object name even when the
    // caller gives none.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgVeltarPlotPrefs"));
    setModal(modal);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_prefsTabWgt = Named(new QTabWidget(this), "m_prefsTabWgt");
    m_generalPage = BuildGeneralPage();
    tab = BuildAxesPage();
    TabPage = BuildTicksPage();
    // The order of these calls fixes the tab indices 0, 1 and 2 through which languageChange sets
    // the titles, so a page inserted here needs the indices there changed too.
    m_prefsTabWgt->addTab(m_generalPage, QString());
    m_prefsTabWgt->addTab(tab, QString());
    m_prefsTabWgt->addTab(TabPage, QString());
    layout->addWidget(m_prefsTabWgt);

    m_helpBtn = Named(new QPushButton(this), "m_helpBtn");
    m_defaultsBtn = Named(new QPushButton(this), "m_defaultsBtn");
    m_okBtn = Named(new QPushButton(this), "m_okBtn");
    m_okBtn->setDefault(true);
    m_cancelBtn = Named(new QPushButton(this), "m_cancelBtn");
    layout->addLayout(ButtonRow(m_helpBtn, {m_defaultsBtn, m_okBtn, m_cancelBtn}));

    // Must follow the creation of the controls, whose pointers it dereferences, and precede the
    // resize, because the minimum size hint depends on the texts.
    languageChange();
    // Takes the larger value in each direction: a hint of 600 by 300 gives a dialog of 600 by 315.
    resize(QSize(524, 315).expandedTo(minimumSizeHint()));

    // QDialog::accept is virtual, so an override runs on OK and can store the controls before the
    // dialog closes. Cancel goes to reject and bypasses that step.
    connect(m_okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpBtn, &QPushButton::clicked, this, &DlgVeltarPlotPrefs::OnHelpBtnClicked);
    connect(m_defaultsBtn, &QPushButton::clicked, this, &DlgVeltarPlotPrefs::OnDefaultsBtnClicked);
    // The activated signal is sent only when the user chooses an item; filling the combo or
    // setting its index in code does not call the slot.
    connect(m_fontItemCombo, &QComboBox::activated, this, &DlgVeltarPlotPrefs::OnFontItemComboActivated);
    // Unlike activated, toggled is also sent when code changes the check state, so overrides of
    // these three slots must expect calls while controls are being loaded. Setting a box to the
    // state it already has sends nothing.
    connect(m_defaultFontCheckBox, &QCheckBox::toggled, this, &DlgVeltarPlotPrefs::OnDefaultFontBoxToggled);
    connect(m_defaultDecDigitsChkBox, &QCheckBox::toggled, this, &DlgVeltarPlotPrefs::OnDefaultDecDigitsBoxToggled);
    connect(m_defaultExpDigitsChkBox, &QCheckBox::toggled, this, &DlgVeltarPlotPrefs::OnDefaultExpDigitsBoxToggled);
}

// The family and size combos are left empty here, and a derived class has to fill them. The grid
// keeps labels in column 0, combos in column 1 and check boxes in column 2.
QWidget* DlgVeltarPlotPrefs::BuildGeneralPage()
{
    auto* page = Named(new QWidget(m_prefsTabWgt), "m_generalPage");
    auto* layout = new QVBoxLayout(page);
    m_fontGroupBox = Named(new QGroupBox(page), "m_fontGroupBox");
    auto* grid = new QGridLayout(m_fontGroupBox);
    m_fontItemLabel = Named(new QLabel(m_fontGroupBox), "m_fontItemLabel");
    m_fontItemLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fontItemCombo = Named(new QComboBox(m_fontGroupBox), "m_fontItemCombo");
    // Equals the number of items languageChange adds. A combo ignores items beyond its maximum, so
    // a fifth font item would need this limit raised as well.
    m_fontItemCombo->setMaxCount(4);
    m_fontItemCombo->setDuplicatesEnabled(false);
    m_defaultFontCheckBox = Named(new QCheckBox(m_fontGroupBox), "m_defaultFontCheckBox");
    m_applyToAllCheckBox = Named(new QCheckBox(m_fontGroupBox), "m_applyToAllCheckBox");
    m_fontLabel_3 = Named(new QLabel(m_fontGroupBox), "m_fontLabel_3");
    m_fontLabel_3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fontsCombo = Named(new QComboBox(m_fontGroupBox), "m_fontsCombo");
    m_fontsCombo->setMaxVisibleItems(20);
    m_fontsCombo->setDuplicatesEnabled(false);
    m_italicCheckBox = Named(new QCheckBox(m_fontGroupBox), "m_italicCheckBox");
    m_boldCheckBox = Named(new QCheckBox(m_fontGroupBox), "m_boldCheckBox");
    m_pointSizeLabel = Named(new QLabel(m_fontGroupBox), "m_pointSizeLabel");
    m_pointSizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeCombo = Named(new QComboBox(m_fontGroupBox), "m_sizeCombo");
    m_sizeCombo->setDuplicatesEnabled(false);
    grid->addWidget(m_fontItemLabel, 0, 0);
    grid->addWidget(m_fontItemCombo, 0, 1);
    grid->addWidget(m_defaultFontCheckBox, 0, 2);
    grid->addWidget(m_applyToAllCheckBox, 1, 2);
    grid->addWidget(m_fontLabel_3, 2, 0);
    grid->addWidget(m_fontsCombo, 2, 1);
    grid->addWidget(m_italicCheckBox, 2, 2);
    grid->addWidget(m_pointSizeLabel, 3, 0);
    grid->addWidget(m_sizeCombo, 3, 1);
    grid->addWidget(m_boldCheckBox, 3, 2);
    layout->addWidget(m_fontGroupBox);
    m_userGroupBox = Named(new QGroupBox(page), "m_userGroupBox");
    layout->addWidget(m_userGroupBox);
    return page;
}

// RadioGroup and VisibilityGroup receive the addresses of members and must set them, because
// languageChange later dereferences those pointers and nothing else in this class assigns them.
QWidget* DlgVeltarPlotPrefs::BuildAxesPage()
{
    auto* page = Named(new QWidget(m_prefsTabWgt), "tab");
    auto* layout = new QHBoxLayout(page);
    // The numbers restart at 0 in each group, so a number has meaning only together with its
    // group: 1 is the log button here but left and bottom in the position group.
    m_axisTypeGroupBox = RadioGroup(page, "m_axisTypeBtnGrp", &m_axisTypeBtnGrp,
                                    {{&m_linearBtn, {"m_linearBtn", 0}}, {&m_logBtn, {"m_logBtn", 1}}});
    m_axisPositionGroupBox = RadioGroup(page, "m_axisPositonBtnGroup", &m_axisPositonBtnGroup,
                                        {{&m_allBtn, {"m_allBtn", 0}},
                                         {&m_leftBottomBtn, {"m_leftBottomBtn", 1}},
                                         {&m_rightTopBtn, {"m_rightTopBtn", 2}}});
    m_visibilityGrpBox =
        VisibilityGroup(page, &m_axisVisChkBox, &m_ticksVisChkBox, &m_labelsVisChkBox, &m_titleVisChkBox);
    layout->addWidget(m_axisTypeGroupBox);
    layout->addWidget(m_axisPositionGroupBox);
    layout->addWidget(m_visibilityGrpBox);
    return page;
}

// Each digit count has its edit and its "default" check box in one grid row. The edits get no
// validator here, so code that reads them has to deal with empty or non-numeric text.
QWidget* DlgVeltarPlotPrefs::BuildTicksPage()
{
    auto* page = Named(new QWidget(m_prefsTabWgt), "TabPage");
    auto* layout = new QHBoxLayout(page);
    m_tickStyleGroupBox_2 = Named(new QGroupBox(page), "m_tickStyleGroupBox_2");
    auto* style = new QGridLayout(m_tickStyleGroupBox_2);
    m_styleCombo = Named(new QComboBox(m_tickStyleGroupBox_2), "m_styleCombo");
    // Caps the list at four styles: of the names that TickLabelStyleNames returns, those past the
    // fourth would be dropped when languageChange adds them.
    m_styleCombo->setMaxCount(4);
    m_decDigitsLabel = Named(new QLabel(m_tickStyleGroupBox_2), "m_decDigitsLabel");
    m_numDecDigitsEdit = Named(new QLineEdit(m_tickStyleGroupBox_2), "m_numDecDigitsEdit");
    m_defaultDecDigitsChkBox = Named(new QCheckBox(m_tickStyleGroupBox_2), "m_defaultDecDigitsChkBox");
    m_expDigitsLabel_2 = Named(new QLabel(m_tickStyleGroupBox_2), "m_expDigitsLabel_2");
    m_numExpDigitsEdit = Named(new QLineEdit(m_tickStyleGroupBox_2), "m_numExpDigitsEdit");
    m_defaultExpDigitsChkBox = Named(new QCheckBox(m_tickStyleGroupBox_2), "m_defaultExpDigitsChkBox");
    style->addWidget(m_styleCombo, 0, 0, 1, 3);
    style->addWidget(m_decDigitsLabel, 1, 0);
    style->addWidget(m_numDecDigitsEdit, 1, 1);
    style->addWidget(m_defaultDecDigitsChkBox, 1, 2);
    style->addWidget(m_expDigitsLabel_2, 2, 0);
    style->addWidget(m_numExpDigitsEdit, 2, 1);
    style->addWidget(m_defaultExpDigitsChkBox, 2, 2);
    m_tickTypeGroupBox = RadioGroup(page, "m_tickTypeBtnGrp", &m_tickTypeBtnGrp,
                                    {{&m_ticksInBtn, {"m_ticksInBtn", 0}},
                                     {&m_ticksOutBtn, {"m_ticksOutBtn", 1}},
                                     {&m_ticksInOutBtn, {"m_ticksInOutBtn", 2}}});
    layout->addWidget(m_tickStyleGroupBox_2);
    layout->addWidget(m_tickTypeGroupBox);
    return page;
}

// Can be called again after construction, since texts are replaced and both combos are cleared
// before they are refilled. Refilling selects the first item, so a later call loses the chosen
// font item and tick style unless the caller restores them.
void DlgVeltarPlotPrefs::languageChange()
{
    setWindowTitle(QStringLiteral("Plot Preferences"));
    m_prefsTabWgt->setTabText(0, QStringLiteral("General"));
    m_prefsTabWgt->setTabText(1, QStringLiteral("Axes"));
    m_prefsTabWgt->setTabText(2, QStringLiteral("Ticks"));
    m_fontGroupBox->setTitle(QStringLiteral("Fonts:"));
    m_fontItemLabel->setText(QStringLiteral("Font for:"));
    // Clearing first matters because of the limit of four: with the old items still present, the
    // new ones would be ignored. The item order must match FontItem in
    // DlgVeltarPlotPreferencesImpl, from 0 for the graph title to 3 for the tick labels.
    m_fontItemCombo->clear();
    m_fontItemCombo->addItems({QStringLiteral("Graph title"), QStringLiteral("Axes titles"), QStringLiteral("Legend"),
                               QStringLiteral("Tick labels")});
    m_defaultFontCheckBox->setText(QStringLiteral("Use default font"));
    m_applyToAllCheckBox->setText(QStringLiteral("Apply to all text boxes"));
    m_fontLabel_3->setText(QStringLiteral("Font:"));
    m_italicCheckBox->setText(QStringLiteral("Italic"));
    m_boldCheckBox->setText(QStringLiteral("Bold"));
    m_pointSizeLabel->setText(QStringLiteral("Point size:"));
    m_axisTypeGroupBox->setTitle(QStringLiteral("Axis Type:"));
    m_linearBtn->setText(QStringLiteral("Linear"));
    m_logBtn->setText(QStringLiteral("Log"));
    m_axisPositionGroupBox->setTitle(QStringLiteral("Axis Position:"));
    m_allBtn->setText(QStringLiteral("All"));
    m_leftBottomBtn->setText(QStringLiteral("Left + Bottom"));
    m_rightTopBtn->setText(QStringLiteral("Right + Top"));
    m_visibilityGrpBox->setTitle(QStringLiteral("Visibility:"));
    m_axisVisChkBox->setText(QStringLiteral("Axes"));
    m_ticksVisChkBox->setText(QStringLiteral("Ticks"));
    m_labelsVisChkBox->setText(QStringLiteral("Tick Labels"));
    m_titleVisChkBox->setText(QStringLiteral("Axes Titles"));
    m_tickStyleGroupBox_2->setTitle(QStringLiteral("Tick Style:"));
    m_styleCombo->clear();
    m_styleCombo->addItems(TickLabelStyleNames());
    m_decDigitsLabel->setText(QStringLiteral("Number of decimal digits:\n(for linear axis)"));
    m_defaultDecDigitsChkBox->setText(QStringLiteral("default"));
    m_expDigitsLabel_2->setText(QStringLiteral("Number of digits in exponent:"));
    m_defaultExpDigitsChkBox->setText(QStringLiteral("default"));
    m_tickTypeGroupBox->setTitle(QStringLiteral("Tick Type:"));
    m_ticksInBtn->setText(QStringLiteral("Ticks In"));
    m_ticksOutBtn->setText(QStringLiteral("Ticks Out"));
    m_ticksInOutBtn->setText(QStringLiteral("Ticks In and Out"));
    m_helpBtn->setText(QStringLiteral("&Help"));
    // Must come after setText, which replaces the button's shortcut with the mnemonic of its text;
    // in the other order F1 would be lost.
    m_helpBtn->setShortcut(QKeySequence(QStringLiteral("F1")));
    m_defaultsBtn->setText(QStringLiteral("Defaults"));
    m_okBtn->setText(QStringLiteral("&OK"));
    m_cancelBtn->setText(QStringLiteral("&Cancel"));
}

// The connection made in the constructor dispatches virtually, so an override runs in place of
// this body. The same holds for the slots below.
void DlgVeltarPlotPrefs::OnFontItemComboActivated(int)
{
    WarnNotImplemented("DlgVeltarPlotPrefs::OnFontItemComboActivated(int)");
}

void DlgVeltarPlotPrefs::OnDefaultFontBoxToggled(bool)
{
    WarnNotImplemented("DlgVeltarPlotPrefs::OnDefaultFontBoxToggled(bool)");
}

void DlgVeltarPlotPrefs::OnDefaultDecDigitsBoxToggled(bool)
{
    WarnNotImplemented("DlgVeltarPlotPrefs::OnDefaultDecDigitsBoxToggled(bool)");
}

void DlgVeltarPlotPrefs::OnDefaultExpDigitsBoxToggled(bool)
{
    WarnNotImplemented("DlgVeltarPlotPrefs::OnDefaultExpDigitsBoxToggled(bool)");
}

void DlgVeltarPlotPrefs::OnHelpBtnClicked()
{
    WarnNotImplemented("DlgVeltarPlotPrefs::OnHelpBtnClicked()");
}

// The form has no default values of its own, so an override must supply them and put them into the
// controls.
void DlgVeltarPlotPrefs::OnDefaultsBtnClicked()
{
    WarnNotImplemented("DlgVeltarPlotPrefs::OnDefaultsBtnClicked()");
}
