/*
 * Builds the axes form, with the choice of axis on top, three tab pages and a row of buttons, and
 * connects its signals to virtual slots. The slots here only report through WarnNotImplemented; a
 * derived dialog overrides them to do the work. The constructor's order counts: widgets first,
 * then languageChange for the texts, then the size, then the signals. Radio buttons are known by
 * the ids given to them here, which the derived dialog reads and stores. Values that belong to an
 * axis are left for the derived dialog to fill in.
 */
#include "plot/axes_properties_dialog_base.h"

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

DlgAxesPropertiesBase::DlgAxesPropertiesBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgAxesPropertiesBase"));
    setModal(modal);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    // The ids 0, 1 and 2 are the axis indices: a click sends one to OnSelectAxisClicked, and the
    // derived dialog finds the button to check by the same number.
    m_selectAxisGroupBox = RadioGroup(this, "m_selectAxisBtnGroup", &m_selectAxisBtnGroup,
                                      {{&m_xAxisRadioBtn, {"m_xAxisRadioBtn", 0}},
                                       {&m_yAxisRadioBtn, {"m_yAxisRadioBtn", 1}},
                                       {&m_zAxisRadioBtn, {"m_zAxisRadioBtn", 2}}});
    layout->addWidget(m_selectAxisGroupBox);

    // Made before the pages, which take it as their parent.
    m_mainTabWgt = Named(new QTabWidget(this), "m_mainTabWgt");
    m_axisSettingsPage = BuildAxisSettingsPage();
    tab = BuildTicksPage();
    TabPage = BuildTickLabelsPage();
    // The titles stay empty until languageChange sets them by tab number, so the order of these
    // three calls must match the numbers used there.
    m_mainTabWgt->addTab(m_axisSettingsPage, QString());
    m_mainTabWgt->addTab(tab, QString());
    m_mainTabWgt->addTab(TabPage, QString());
    layout->addWidget(m_mainTabWgt);

    m_helpBtn = Named(new QPushButton(this), "m_helpBtn");
    m_applyBtn = Named(new QPushButton(this), "m_applyBtn");
    m_okBtn = Named(new QPushButton(this), "m_okBtn");
    // Enter presses OK unless another push button has the focus.
    m_okBtn->setDefault(true);
    m_cancelBtn = Named(new QPushButton(this), "m_cancelBtn");
    layout->addLayout(ButtonRow(m_helpBtn, {m_applyBtn, m_okBtn, m_cancelBtn}));

    // Needs all the widgets made above. It runs before resize so that minimumSizeHint counts the
    // texts, and 501 by 434 can grow where they need more.
    languageChange();
    resize(QSize(501, 434).expandedTo(minimumSizeHint()));
    // While this constructor runs, a virtual slot still means the one in this class, which only
    // warns, so the signals are connected once the widgets have their first texts.
    ConnectSlots();

    // A call puts its second widget right after its first. The calls form a chain, each starting
    // from the widget the one before ended with, so a new field has to be linked in on both sides.
    setTabOrder(m_linearBtn, m_logBtn);
    setTabOrder(m_logBtn, m_minValLnEdit);
    setTabOrder(m_minValLnEdit, m_maxValLnEdit);
    setTabOrder(m_maxValLnEdit, m_defaultRangeBtn);
    setTabOrder(m_defaultRangeBtn, m_bothBtn);
    setTabOrder(m_bothBtn, m_bottomLeftBtn);
    setTabOrder(m_bottomLeftBtn, m_topRightBtn);
    setTabOrder(m_topRightBtn, m_okBtn);
    setTabOrder(m_okBtn, m_cancelBtn);
    setTabOrder(m_cancelBtn, m_helpBtn);
}

QWidget* DlgAxesPropertiesBase::BuildAxisSettingsPage()
{
    auto* page = Named(new QWidget(m_mainTabWgt), "m_axisSettingsPage");
    auto* grid = new QGridLayout(page);
    // Id 0 is linear and 1 is log, the same numbers the derived dialog tests in SetAxisTypeValues
    // and writes as the scale type.
    m_axisTypeGroupBox = RadioGroup(page, "m_axisTypeBtnGrp", &m_axisTypeBtnGrp,
                                    {{&m_linearBtn, {"m_linearBtn", 0}}, {&m_logBtn, {"m_logBtn", 1}}});
    grid->addWidget(m_axisTypeGroupBox, 0, 0);

    m_rangeGrpBox = Named(new QGroupBox(page), "m_rangeGrpBox");
    auto* range = new QGridLayout(m_rangeGrpBox);
    m_maxValLabel = Named(new QLabel(m_rangeGrpBox), "m_maxValLabel");
    m_maxValLnEdit = Named(new QLineEdit(m_rangeGrpBox), "m_maxValLnEdit");
    m_maxDataLabel = Named(new QLabel(m_rangeGrpBox), "m_maxDataLabel");
    m_minValLabel = Named(new QLabel(m_rangeGrpBox), "m_minValLabel");
    m_minValLnEdit = Named(new QLineEdit(m_rangeGrpBox), "m_minValLnEdit");
    m_minDataLabel = Named(new QLabel(m_rangeGrpBox), "m_minDataLabel");
    m_defaultRangeBtn = Named(new QPushButton(m_rangeGrpBox), "m_defaultRangeBtn");
    range->addWidget(m_maxValLabel, 0, 0);
    range->addWidget(m_maxValLnEdit, 0, 1);
    range->addWidget(m_maxDataLabel, 1, 0, 1, 2);
    range->addWidget(m_minValLabel, 2, 0);
    range->addWidget(m_minValLnEdit, 2, 1);
    range->addWidget(m_minDataLabel, 3, 0, 1, 2);
    range->addWidget(m_defaultRangeBtn, 4, 1);
    // Spans two rows to stand beside both the type box and the position box.
    grid->addWidget(m_rangeGrpBox, 0, 1, 2, 1);

    // The ids do not follow the order of the list: top is 2, both is 0 and bottom is 1. The
    // derived dialog turns them into position codes, so each id must stay with its button if the
    // list is rearranged.
    m_axisPositionGroupBox = RadioGroup(page, "m_axisPositonBtnGroup", &m_axisPositonBtnGroup,
                                        {{&m_topRightBtn, {"m_topRightBtn", 2}},
                                         {&m_bothBtn, {"m_bothBtn", 0}},
                                         {&m_bottomLeftBtn, {"m_bottomLeftBtn", 1}}});
    grid->addWidget(m_axisPositionGroupBox, 1, 0);

    // The four check box members are set through the pointers passed here, so they cannot be used
    // before this call.
    m_visibilityGrpBox =
        VisibilityGroup(page, &m_axisVisChkBox, &m_ticksVisChkBox, &m_labelsVisChkBox, &m_titleVisChkBox);
    grid->addWidget(m_visibilityGrpBox, 2, 0, 1, 2);
    return page;
}

QWidget* DlgAxesPropertiesBase::BuildTicksPage()
{
    auto* page = Named(new QWidget(m_mainTabWgt), "tab");
    auto* grid = new QGridLayout(page);
    m_majorTickValLabel = Named(new QLabel(page), "m_majorTickValLabel");
    m_majorTickLineEdit = Named(new QLineEdit(page), "m_majorTickLineEdit");
    m_defaultMajTickCheckBox = Named(new QCheckBox(page), "m_defaultMajTickCheckBox");
    m_minorTicksLabel = Named(new QLabel(page), "m_minorTicksLabel");
    m_numMinorTicksLineEdit = Named(new QLineEdit(page), "m_numMinorTicksLineEdit");
    grid->addWidget(m_majorTickValLabel, 0, 0);
    grid->addWidget(m_majorTickLineEdit, 0, 1);
    grid->addWidget(m_defaultMajTickCheckBox, 0, 2);
    grid->addWidget(m_minorTicksLabel, 1, 0);
    grid->addWidget(m_numMinorTicksLineEdit, 1, 1);
    // The derived dialog stores these ids unchanged as the axis's tick type and looks the button
    // up by the same number when loading.
    m_tickTypeGroupBox = RadioGroup(page, "m_tickTypeBtnGrp", &m_tickTypeBtnGrp,
                                    {{&m_ticksInBtn, {"m_ticksInBtn", 0}},
                                     {&m_ticksOutBtn, {"m_ticksOutBtn", 1}},
                                     {&m_ticksInOutBtn, {"m_ticksInOutBtn", 2}}});
    grid->addWidget(m_tickTypeGroupBox, 2, 0, 1, 3);
    // The empty row takes the spare height, which keeps the fields together at the top of the
    // page.
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* DlgAxesPropertiesBase::BuildTickLabelsPage()
{
    auto* page = Named(new QWidget(m_mainTabWgt), "TabPage");
    auto* layout = new QVBoxLayout(page);
    m_applyToAllCheckBox = Named(new QCheckBox(page), "m_applyToAllCheckBox");
    layout->addWidget(m_applyToAllCheckBox);

    m_fontGroupBox = Named(new QGroupBox(page), "m_fontGroupBox");
    auto* font = new QGridLayout(m_fontGroupBox);
    m_defaultFontCheckBox = Named(new QCheckBox(m_fontGroupBox), "m_defaultFontCheckBox");
    m_fontLabel = Named(new QLabel(m_fontGroupBox), "m_fontLabel");
    // Left empty, like m_sizeCombo below: the derived constructor fills in the families and the
    // point sizes.
    m_fontsCombo = Named(new QComboBox(m_fontGroupBox), "m_fontsCombo");
    m_italicCheckBox = Named(new QCheckBox(m_fontGroupBox), "m_italicCheckBox");
    m_boldCheckBox = Named(new QCheckBox(m_fontGroupBox), "m_boldCheckBox");
    m_pointSizeLabel = Named(new QLabel(m_fontGroupBox), "m_pointSizeLabel");
    m_sizeCombo = Named(new QComboBox(m_fontGroupBox), "m_sizeCombo");
    font->addWidget(m_defaultFontCheckBox, 0, 0, 1, 2);
    font->addWidget(m_fontLabel, 1, 0);
    font->addWidget(m_fontsCombo, 1, 1);
    font->addWidget(m_italicCheckBox, 1, 2);
    font->addWidget(m_pointSizeLabel, 2, 0);
    font->addWidget(m_sizeCombo, 2, 1);
    font->addWidget(m_boldCheckBox, 2, 2);
    layout->addWidget(m_fontGroupBox);

    m_tickStyleGroupBox = Named(new QGroupBox(page), "m_tickStyleGroupBox");
    auto* style = new QGridLayout(m_tickStyleGroupBox);
    // Gets its entries in languageChange, since they are texts as well.
    m_styleCombo = Named(new QComboBox(m_tickStyleGroupBox), "m_styleCombo");
    m_decDigitsLabel = Named(new QLabel(m_tickStyleGroupBox), "m_decDigitsLabel");
    m_numDecDigitsEdit = Named(new QLineEdit(m_tickStyleGroupBox), "m_numDecDigitsEdit");
    m_defaultDecDigitsChkBox = Named(new QCheckBox(m_tickStyleGroupBox), "m_defaultDecDigitsChkBox");
    m_expDigitsLabel = Named(new QLabel(m_tickStyleGroupBox), "m_expDigitsLabel");
    m_numExpDigitsEdit = Named(new QLineEdit(m_tickStyleGroupBox), "m_numExpDigitsEdit");
    m_defaultExpDigitsChkBox = Named(new QCheckBox(m_tickStyleGroupBox), "m_defaultExpDigitsChkBox");
    style->addWidget(m_styleCombo, 0, 0, 1, 3);
    style->addWidget(m_decDigitsLabel, 1, 0);
    style->addWidget(m_numDecDigitsEdit, 1, 1);
    style->addWidget(m_defaultDecDigitsChkBox, 1, 2);
    style->addWidget(m_expDigitsLabel, 2, 0);
    style->addWidget(m_numExpDigitsEdit, 2, 1);
    style->addWidget(m_defaultExpDigitsChkBox, 2, 2);
    layout->addWidget(m_tickStyleGroupBox);
    return page;
}

// The kind of signal decides whether code can set off a slot. Setting a value in code sends no
// clicked, idClicked or activated, but a new text sends textChanged and a new check state sends
// toggled. Loading an axis therefore runs some of these slots, and the derived dialog has to block
// them or clear its change marks afterwards.
void DlgAxesPropertiesBase::ConnectSlots()
{
    // Not tied to accept(): the slot closes the dialog itself, once the values have been taken.
    connect(m_okBtn, &QPushButton::clicked, this, &DlgAxesPropertiesBase::GetAxesSettings);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpBtn, &QPushButton::clicked, this, &DlgAxesPropertiesBase::HelpAxesSettings);
    // The same button is connected to SettingsChanged() further down. Slots run in the order they
    // were connected, so the range is filled in first.
    connect(m_defaultRangeBtn, &QPushButton::clicked, this, &DlgAxesPropertiesBase::SetDefaults);
    connect(m_axisTypeBtnGrp, &QButtonGroup::idClicked, this, &DlgAxesPropertiesBase::SetAxisTypeValues);
    // SettingsChanged has two overloads, so the one that takes the button's id has to be picked by
    // its argument type.
    connect(m_axisPositonBtnGroup, &QButtonGroup::idClicked, this,
            qOverload<int>(&DlgAxesPropertiesBase::SettingsChanged));
    connect(m_minValLnEdit, &QLineEdit::textChanged, this, &DlgAxesPropertiesBase::MinValueChanged);
    connect(m_maxValLnEdit, &QLineEdit::textChanged, this, &DlgAxesPropertiesBase::MaxValueChanged);
    connect(m_applyBtn, &QPushButton::clicked, this, &DlgAxesPropertiesBase::ApplyDlgValues);

    // The overload without arguments also fits idClicked, textChanged and toggled, because Qt
    // drops the arguments a slot does not take.
    const auto settingsChanged = qOverload<>(&DlgAxesPropertiesBase::SettingsChanged);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             m_axisVisChkBox, m_ticksVisChkBox, m_labelsVisChkBox, m_titleVisChkBox, m_defaultRangeBtn,
             m_defaultMajTickCheckBox}) {
        connect(button, &QAbstractButton::clicked, this, settingsChanged);
    }
    connect(m_visibilityGrpBox, &QGroupBox::toggled, this, settingsChanged);
    connect(m_tickTypeBtnGrp, &QButtonGroup::idClicked, this, settingsChanged);
    connect(m_majorTickLineEdit, &QLineEdit::textChanged, this, settingsChanged);
    connect(m_numMinorTicksLineEdit, &QLineEdit::textChanged, this, settingsChanged);

    // Feeds a second change mark in the derived dialog, so new tick label settings can be applied
    // without checking the range.
    const auto fontChanged = &DlgAxesPropertiesBase::FontSettingsChanged;
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             m_applyToAllCheckBox, m_defaultFontCheckBox, m_italicCheckBox, m_boldCheckBox, m_defaultDecDigitsChkBox,
             m_defaultExpDigitsChkBox, m_bothBtn}) {
        connect(button, &QAbstractButton::clicked, this, fontChanged);
    }
    // Filling a list or selecting an entry in code sends no activated, so loading an axis does not
    // count as an edit here.
    for (QComboBox* combo : {m_fontsCombo, m_sizeCombo, m_styleCombo}) {
        connect(combo, &QComboBox::activated, this, fontChanged);
    }
    connect(m_numDecDigitsEdit, &QLineEdit::textChanged, this, fontChanged);
    connect(m_numExpDigitsEdit, &QLineEdit::textChanged, this, fontChanged);

    // A click on a digits box sends both clicked and toggled, so it reaches FontSettingsChanged as
    // well as its own slot. As toggled also follows a change made in code, the digits field can be
    // enabled or disabled to match while an axis is being loaded.
    connect(m_defaultDecDigitsChkBox, &QCheckBox::toggled, this, &DlgAxesPropertiesBase::OnDefaultDecDigitsChkBox);
    connect(m_defaultExpDigitsChkBox, &QCheckBox::toggled, this, &DlgAxesPropertiesBase::OnDefaultExpDigitsChkBox);
    connect(m_selectAxisBtnGroup, &QButtonGroup::idClicked, this, &DlgAxesPropertiesBase::OnSelectAxisClicked);
    connect(m_defaultMajTickCheckBox, &QCheckBox::toggled, this, &DlgAxesPropertiesBase::OnDefaultMajorTickChkBox);
    connect(m_defaultFontCheckBox, &QCheckBox::toggled, this, &DlgAxesPropertiesBase::OnDefaultFontBoxToggled);
}

void DlgAxesPropertiesBase::languageChange()
{
    setWindowTitle(QStringLiteral("Axes Properties"));
    m_selectAxisGroupBox->setTitle(QStringLiteral("Axis:"));
    m_xAxisRadioBtn->setText(QStringLiteral("X Axis"));
    m_yAxisRadioBtn->setText(QStringLiteral("Y Axis"));
    m_zAxisRadioBtn->setText(QStringLiteral("Z Axis"));
    m_mainTabWgt->setTabText(0, QStringLiteral("Axis Settings"));
    m_mainTabWgt->setTabText(1, QStringLiteral("Ticks"));
    m_mainTabWgt->setTabText(2, QStringLiteral("Tick Labels"));
    m_axisTypeGroupBox->setTitle(QStringLiteral("Axis Type:"));
    m_linearBtn->setText(QStringLiteral("Linear"));
    m_logBtn->setText(QStringLiteral("Log"));
    // This title, the data labels and the position texts below are first values only; the derived
    // dialog replaces them when it loads an axis.
    m_rangeGrpBox->setTitle(QStringLiteral("Axis Range:"));
    m_maxValLabel->setText(QStringLiteral("Maximum Value:"));
    m_maxDataLabel->setText(QStringLiteral("Maximum data value =    "));
    m_minValLabel->setText(QStringLiteral("Minimum Value:"));
    m_minDataLabel->setText(QStringLiteral("Minimum data value =    "));
    m_defaultRangeBtn->setText(QStringLiteral("Defaults"));
    m_axisPositionGroupBox->setTitle(QStringLiteral("Axis Position:"));
    m_topRightBtn->setText(QStringLiteral("Top"));
    m_bothBtn->setText(QStringLiteral("Top and Bottom"));
    m_bottomLeftBtn->setText(QStringLiteral("Bottom"));
    m_visibilityGrpBox->setTitle(QStringLiteral("Visibility:"));
    m_axisVisChkBox->setText(QStringLiteral("Axis"));
    m_ticksVisChkBox->setText(QStringLiteral("Ticks"));
    m_labelsVisChkBox->setText(QStringLiteral("Tick Labels"));
    m_titleVisChkBox->setText(QStringLiteral("Axis Title"));
    m_majorTickValLabel->setText(QStringLiteral("Major Tick Spacing"));
    m_defaultMajTickCheckBox->setText(QStringLiteral("default"));
    m_minorTicksLabel->setText(QStringLiteral("# Minor Ticks:"));
    m_tickTypeGroupBox->setTitle(QStringLiteral("Tick Type:"));
    m_ticksInBtn->setText(QStringLiteral("Ticks In"));
    m_ticksOutBtn->setText(QStringLiteral("Ticks Out"));
    m_ticksInOutBtn->setText(QStringLiteral("Ticks In and Out"));
    m_applyToAllCheckBox->setText(QStringLiteral("Apply to all axes"));
    m_fontGroupBox->setTitle(QStringLiteral("Font:"));
    m_defaultFontCheckBox->setText(QStringLiteral("Use default font"));
    m_fontLabel->setText(QStringLiteral("Font:"));
    m_italicCheckBox->setText(QStringLiteral("Italic"));
    m_boldCheckBox->setText(QStringLiteral("Bold"));
    m_pointSizeLabel->setText(QStringLiteral("Point size:"));
    m_tickStyleGroupBox->setTitle(QStringLiteral("Tick Label Style:"));
    // Cleared first, or a second call would list every style twice. Refilling loses the selected
    // entry, which the derived dialog sets by index when it loads an axis.
    m_styleCombo->clear();
    m_styleCombo->addItems(TickLabelStyleNames());
    m_decDigitsLabel->setText(QStringLiteral("Number of decimal digits:\n(for linear axis)"));
    m_defaultDecDigitsChkBox->setText(QStringLiteral("default"));
    m_expDigitsLabel->setText(QStringLiteral("Number of digits in exponent:"));
    m_defaultExpDigitsChkBox->setText(QStringLiteral("default"));
    m_helpBtn->setText(QStringLiteral("&Help"));
    // Must follow setText: a text with an ampersand gives the button a shortcut of its own, which
    // would replace F1.
    m_helpBtn->setShortcut(QKeySequence(QStringLiteral("F1")));
    m_applyBtn->setText(QStringLiteral("&Apply"));
    m_applyBtn->setShortcut(QKeySequence(QStringLiteral("Alt+A")));
    m_okBtn->setText(QStringLiteral("&OK"));
    m_cancelBtn->setText(QStringLiteral("&Cancel"));
}

// Runs for OK. An override has to call accept() itself, since nothing else closes the dialog on
// that click.
void DlgAxesPropertiesBase::GetAxesSettings()
{
    WarnNotImplemented("DlgAxesPropertiesBase::GetAxesSettings()");
}

void DlgAxesPropertiesBase::HelpAxesSettings()
{
    WarnNotImplemented("DlgAxesPropertiesBase::HelpAxesSettings()");
}

// Runs for the Defaults button. The same click raises the change mark through SettingsChanged(),
// so an override only has to fill in the range.
void DlgAxesPropertiesBase::SetDefaults()
{
    WarnNotImplemented("DlgAxesPropertiesBase::SetDefaults()");
}

void DlgAxesPropertiesBase::SetYDefaults()
{
    WarnNotImplemented("DlgAxesPropertiesBase::SetYDefaults()");
}

// Receives 0 for linear or 1 for log, and only from a click. A scale type checked in code does not
// pass through here, so a loader has to enable or disable the tick fields itself.
void DlgAxesPropertiesBase::SetAxisTypeValues(int)
{
    WarnNotImplemented("DlgAxesPropertiesBase::SetAxisTypeValues(int)");
}

// Receives the id of the clicked position button: 0 for both sides, 1 for bottom or left, 2 for
// top or right.
void DlgAxesPropertiesBase::SettingsChanged(int)
{
    WarnNotImplemented("DlgAxesPropertiesBase::SettingsChanged(int)");
}

// Runs at each change of the text, so the number may be half typed: "-" arrives here before "-5"
// does. An override should note the edit and leave the checking for later.
void DlgAxesPropertiesBase::MinValueChanged(const QString&)
{
    WarnNotImplemented("DlgAxesPropertiesBase::MinValueChanged(const QString&)");
}

// Runs for Apply, which leaves the dialog open, so an override also has to bring the fields and
// change marks up to date.
void DlgAxesPropertiesBase::ApplyDlgValues()
{
    WarnNotImplemented("DlgAxesPropertiesBase::ApplyDlgValues()");
}

// No signal in ConnectSlots leads here; the derived dialog calls it when it loads an axis and
// after Apply.
void DlgAxesPropertiesBase::SetMinMaxValues()
{
    WarnNotImplemented("DlgAxesPropertiesBase::SetMinMaxValues()");
}

// Shared by controls from two pages, the visibility boxes and the tick fields among them, so an
// override cannot tell which one was changed.
void DlgAxesPropertiesBase::SettingsChanged()
{
    WarnNotImplemented("DlgAxesPropertiesBase::SettingsChanged()");
}

// Kept apart from MinValueChanged so that an override knows which end of the range was typed and
// can leave the other automatic.
void DlgAxesPropertiesBase::MaxValueChanged(const QString&)
{
    WarnNotImplemented("DlgAxesPropertiesBase::MaxValueChanged(const QString&)");
}

void DlgAxesPropertiesBase::MajorTickChanged(const QString&)
{
    WarnNotImplemented("DlgAxesPropertiesBase::MajorTickChanged(const QString&)");
}

void DlgAxesPropertiesBase::MinorTickChanged(const QString&)
{
    WarnNotImplemented("DlgAxesPropertiesBase::MinorTickChanged(const QString&)");
}

// Runs for digits and style as well as for the font, so an override should treat the tick label
// settings as one group.
void DlgAxesPropertiesBase::FontSettingsChanged()
{
    WarnNotImplemented("DlgAxesPropertiesBase::FontSettingsChanged()");
}

void DlgAxesPropertiesBase::OnBtnLinearClicked()
{
    WarnNotImplemented("DlgAxesPropertiesBase::OnBtnLinearClicked()");
}

void DlgAxesPropertiesBase::OnBtnLogClicked()
{
    WarnNotImplemented("DlgAxesPropertiesBase::OnBtnLogClicked()");
}

// The argument is true when the default is chosen, which is when the digits field should be
// closed.
void DlgAxesPropertiesBase::OnDefaultDecDigitsChkBox(bool)
{
    WarnNotImplemented("DlgAxesPropertiesBase::OnDefaultDecDigitsChkBox(bool)");
}

void DlgAxesPropertiesBase::OnDefaultExpDigitsChkBox(bool)
{
    WarnNotImplemented("DlgAxesPropertiesBase::OnDefaultExpDigitsChkBox(bool)");
}

// The radio button has already moved when this runs, so an override that refuses the change has to
// check the old axis's button again.
void DlgAxesPropertiesBase::OnSelectAxisClicked(int)
{
    WarnNotImplemented("DlgAxesPropertiesBase::OnSelectAxisClicked(int)");
}

// Runs for changes made in code too, so an override that marks an edit here also marks one while
// an axis is loaded.
void DlgAxesPropertiesBase::OnDefaultMajorTickChkBox(bool)
{
    WarnNotImplemented("DlgAxesPropertiesBase::OnDefaultMajorTickChkBox(bool)");
}

// Setting the state the box already has sends no toggled. A loader that must have the font
// controls in a known state has to call this itself.
void DlgAxesPropertiesBase::OnDefaultFontBoxToggled(bool)
{
    WarnNotImplemented("DlgAxesPropertiesBase::OnDefaultFontBoxToggled(bool)");
}
