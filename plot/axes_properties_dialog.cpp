/*
 * Moves the settings of one axis between a graph layer and the form's fields. SetLayerAndAxis and
 * OnSelectAxisClicked start a chain of Load methods that fill the pages from the axis named by
 * m_layer and m_axisIndex. Edits raise one of two change marks, m_fontSettingsChanged or
 * m_settingsChanged, which ApplyAxisSettings reads to decide what to check and write. Filling the
 * fields can raise the marks too, so they are cleared after a load. m_minIsDefault and
 * m_maxIsDefault tell whether each end of the range is automatic or fixed.
 */
#include "plot/axes_properties_dialog.h"

#include "plot/axis.h"
#include "plot/cascade.h"
#include "plot/dialog_fields.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_message.h"
#include "plot/plot_preferences.h"
#include "plot/tick_label_formatter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// These are the ids the form gives its position buttons, so the two must change together.
enum PositionButton { BothSides = 0, BottomOrLeft = 1, TopOrRight = 2 };

// Position codes of the 2-D axes: x 0 bottom, 1 top, 4 both; y 7, 8, 11.
int PositionCode(int button, int axisIndex)
{
    // A y code is the matching x code plus 7: the right-hand side of a y axis is 7 + 1 = 8.
    const int offset = axisIndex == 0 ? 0 : 7;
    switch (button) {
    case BothSides:
        return offset + 4;
    case BottomOrLeft:
        return offset;
    case TopOrRight:
        return offset + 1;
    default:
        // Reached when no button is checked, as the group's id is then -1; the caller leaves the
        // axis's position alone.
        return -1;
    }
}

// Makes a separate validator for each call, which the owner deletes. It lets in whole numbers from
// 0 to 9.
QIntValidator* DigitValidator(QObject* owner)
{
    auto* validator = new QIntValidator(0, 9, owner);
    validator->setLocale(QLocale::c());
    return validator;
}

constexpr char kHelpPage[] = "axes_properties.html";

}  // namespace

DlgAxesProperties::DlgAxesProperties(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgAxesPropertiesBase(graph, name, modal, flags), m_graphWidget(graph)
{
    TakeLibraryIcon(this);
    for (QLineEdit* field : {m_minValLnEdit, m_maxValLnEdit}) {
        auto* validator = new QDoubleValidator(this);
        // With the C locale the decimal sign is a point, whatever the user's own locale says.
        validator->setLocale(QLocale::c());
        field->setValidator(validator);
    }
    auto* spacing = new QDoubleValidator(this);
    spacing->setLocale(QLocale::c());
    spacing->setBottom(0.0);
    m_majorTickLineEdit->setValidator(spacing);
    for (QLineEdit* field : {m_numMinorTicksLineEdit, m_numDecDigitsEdit, m_numExpDigitsEdit}) {
        field->setValidator(DigitValidator(this));
    }
    FillFontLists();
    PlaceBesideParent(this);
}

// Gives null until SetLayerAndAxis has set a layer, and whenever the layer has no axis to return.
// The Load methods that take m_layer for granted run only after OnSelectAxisClicked has tested
// this.
VAxis* DlgAxesProperties::CurrentAxis() const
{
    return m_layer != nullptr ? m_layer->GetAxis(m_axisIndex) : nullptr;
}

void DlgAxesProperties::ClearChangedFlags()
{
    m_settingsChanged = false;
    m_fontSettingsChanged = false;
}

void DlgAxesProperties::FillFontLists()
{
    ::FillFontFamilies(m_fontsCombo, true);
    FillPointSizes(m_sizeCombo);
    m_applyToAllCheckBox->setChecked(false);
}

// ---- Loading

void DlgAxesProperties::SetLayerAndAxis(VGraphLayer* layer, int axis)
{
    m_layer = layer;
    m_axisIndex = axis;
    // Marks may remain from edits dropped with Cancel. Left standing, they would make
    // OnSelectAxisClicked ask about saving them, and a yes would write old field values into the
    // new layer.
    ClearChangedFlags();
    // Layer types from 6 up count as 3-D: they offer the z axis and have no position buttons.
    const bool threeD = layer != nullptr && layer->GetLayerType() >= 6;
    m_zAxisRadioBtn->setVisible(threeD);
    m_axisPositionGroupBox->setVisible(!threeD);
    SelectAxisButton(axis);
    // Checking a radio button in code sends no idClicked, so the load has to be started by hand.
    OnSelectAxisClicked(axis);
    ClearChangedFlags();
    const bool cascade = layer != nullptr && layer->IsCascade() && layer->GetCascade() != nullptr;
    m_rangeGrpBox->setTitle(cascade ? QStringLiteral("Data Range:") : QStringLiteral("Axis Range:"));
    m_mainTabWgt->setCurrentIndex(0);
}

void DlgAxesProperties::SelectAxisButton(int axis)
{
    if (QAbstractButton* button = m_selectAxisBtnGroup->button(axis)) {
        button->setChecked(true);
    }
}

bool DlgAxesProperties::ResolveUnappliedChanges()
{
    bool changed = HasUnappliedChanges();
    // The save step still writes to the axis being left, because OnSelectAxisClicked moves
    // m_axisIndex only after this method returns true.
    if (!ConfirmSaveChanges(this, QStringLiteral("Axes Properties"),
                            QStringLiteral("The settings for this axis have changed\nDo you want to save the changes?"),
                            changed, [this] { return ApplyAxisSettings(); })) {
        return false;
    }
    ClearChangedFlags();
    return true;
}

void DlgAxesProperties::OnSelectAxisClicked(int axis)
{
    if (!ResolveUnappliedChanges()) {
        // The click has already moved the radio button, so it goes back to the axis whose values
        // are still in the fields.
        SelectAxisButton(m_axisIndex);
        return;
    }
    // Any other index leaves the current axis in place and loads it again.
    if (axis >= 0 && axis <= 2) {
        m_axisIndex = axis;
    }
    const VAxis* current = CurrentAxis();
    if (current == nullptr) {
        return;
    }
    (current->GetAxisData().GetScaleType() != 0 ? m_logBtn : m_linearBtn)->setChecked(true);
    ShowPositionTexts();
    LoadPosition(*current);
    LoadDataLabels();
    SetMinMaxValues();
    LoadVisibility(*current);
    LoadTickValues(*current);
    LoadTickType(*current);
    LoadTickLabelSettings();
    // The fields filled above have raised marks through their signals. Without this, the next
    // change of axis would ask about edits the user never made.
    ClearChangedFlags();
}

void DlgAxesProperties::ShowPositionTexts()
{
    const bool x = m_axisIndex == 0;
    m_bothBtn->setText(x ? QStringLiteral("Top and Bottom") : QStringLiteral("Left and Right"));
    m_bottomLeftBtn->setText(x ? QStringLiteral("Bottom") : QStringLiteral("Left"));
    m_topRightBtn->setText(x ? QStringLiteral("Top") : QStringLiteral("Right"));
}

// The reverse of PositionCode: code 8, a y axis on the right, checks the top-or-right button. A
// code outside the 2-D set leaves the buttons as they are.
void DlgAxesProperties::LoadPosition(const VAxis& axis)
{
    switch (axis.GetPosition()) {
    case 0:
    case 7:
        m_bottomLeftBtn->setChecked(true);
        break;
    case 1:
    case 8:
        m_topRightBtn->setChecked(true);
        break;
    case 4:
    case 11:
        m_bothBtn->setChecked(true);
        break;
    default:
        break;
    }
}

void DlgAxesProperties::LoadDataLabels()
{
    if (m_layer->GetPlotIds().isEmpty()) {
        m_minDataLabel->setText(QStringLiteral("Minimum data value = <no data>"));
        m_maxDataLabel->setText(QStringLiteral("Maximum data value = <no data>"));
        return;
    }
    m_minDataLabel->setText(QStringLiteral("Minimum data value = ") +
                            FormatFieldNumber(m_layer->GetDataMin().Component(m_axisIndex)));
    m_maxDataLabel->setText(QStringLiteral("Maximum data value = ") +
                            FormatFieldNumber(m_layer->GetDataMax().Component(m_axisIndex)));
}

void DlgAxesProperties::SetMinMaxValues()
{
    const VAxis* axis = CurrentAxis();
    if (axis == nullptr) {
        return;
    }
    // Blocked because textChanged would run MinValueChanged and MaxValueChanged, which mark the
    // range as edited and both ends as fixed.
    const QSignalBlocker minBlocker(m_minValLnEdit);
    const QSignalBlocker maxBlocker(m_maxValLnEdit);
    // A cascade holds its own range. The two default flags stay untouched here, as ApplyRange does
    // not read them for a cascade.
    if (m_layer->IsCascade() && m_layer->GetCascade() != nullptr) {
        m_minValLnEdit->setText(FormatFieldNumber(m_layer->GetCascade()->GetRangeMin().Component(m_axisIndex)));
        m_maxValLnEdit->setText(FormatFieldNumber(m_layer->GetCascade()->GetRangeMax().Component(m_axisIndex)));
        return;
    }
    const AxisData& data = axis->GetAxisData();
    // A fixed end shows the value that was fixed, an automatic one the value the axis uses now.
    // The flags keep that difference, so applying an untouched field does not turn an automatic
    // end into a fixed one.
    m_minIsDefault = !data.IsMinFixed();
    m_minValLnEdit->setText(FormatFieldNumber(data.IsMinFixed() ? data.GetFixedMin() : data.GetMin()));
    m_maxIsDefault = !data.IsMaxFixed();
    m_maxValLnEdit->setText(FormatFieldNumber(data.IsMaxFixed() ? data.GetFixedMax() : data.GetMax()));
}

void DlgAxesProperties::LoadVisibility(const VAxis& axis)
{
    m_axisVisChkBox->setChecked(axis.IsAxisShown());
    m_ticksVisChkBox->setChecked(axis.AreTicksShown());
    m_labelsVisChkBox->setChecked(axis.AreLabelsShown());
    m_titleVisChkBox->setChecked(m_layer->IsTextBoxShown(TitleKind()));
    // Ticks need the axis and labels need both, so a box is enabled only when the parts it depends
    // on are shown.
    m_ticksVisChkBox->setEnabled(axis.IsAxisShown());
    m_labelsVisChkBox->setEnabled(axis.IsAxisShown() && axis.AreTicksShown());
    m_titleVisChkBox->setEnabled(axis.IsAxisShown());
}

void DlgAxesProperties::LoadTickValues(const VAxis& axis)
{
    const AxisData& data = axis.GetAxisData();
    // ApplyTicks sets the ticks of a log axis without reading these fields, so they are disabled
    // and their texts are left as they were.
    if (data.GetScaleType() == 1) {
        m_majorTickLineEdit->setEnabled(false);
        m_defaultMajTickCheckBox->setEnabled(false);
        m_numMinorTicksLineEdit->setEnabled(false);
        return;
    }
    m_defaultMajTickCheckBox->setEnabled(true);
    m_numMinorTicksLineEdit->setEnabled(true);
    // An automatic spacing leaves the field empty and disabled, so a number shows there only when
    // the user has asked for it. Setting the texts raises m_settingsChanged, which the callers
    // clear.
    const bool fixed = data.IsFixedTickSpacing();
    m_defaultMajTickCheckBox->setChecked(!fixed);
    m_majorTickLineEdit->setEnabled(fixed);
    m_majorTickLineEdit->setText(fixed ? FormatFieldNumber(data.GetRequestedTickSpacing()) : QString());
    m_numMinorTicksLineEdit->setText(QString::number(data.GetNumMinorTicks()));
}

void DlgAxesProperties::LoadTickType(const VAxis& axis)
{
    // The button ids are the tick types themselves; a type with no button changes nothing.
    if (QAbstractButton* button = m_tickTypeBtnGrp->button(axis.GetAxisData().GetTickType())) {
        button->setChecked(true);
    }
}

void DlgAxesProperties::LoadTickLabelSettings()
{
    const VAxis* axis = CurrentAxis();
    const TickLabelFormatter* formatter = axis->GetFormatter();
    m_applyToAllCheckBox->setChecked(false);
    LoadDigitsField(formatter->GetDecimalDigits(), m_defaultDecDigitsChkBox, m_numDecDigitsEdit);
    LoadDigitsField(formatter->GetExponentDigits(), m_defaultExpDigitsChkBox, m_numExpDigitsEdit);
    m_defaultFontCheckBox->setChecked(false);
    // The box sends no toggled when it is already clear, so a direct call makes sure the font
    // controls are enabled. It also raises m_fontSettingsChanged, which OnSelectAxisClicked clears
    // at its end.
    OnDefaultFontBoxToggled(false);
    const QFont font = formatter->GetFont();
    SelectComboText(m_fontsCombo, font.family());
    SelectComboText(m_sizeCombo, QString::number(font.pointSize()));
    m_boldCheckBox->setChecked(IsPrefsFontBold(font));
    m_italicCheckBox->setChecked(font.italic());
    // A style number is the entry's place in the list, here and in ApplyTickLabelSettings, so the
    // entries must stay in the order of the style numbers.
    m_styleCombo->setCurrentIndex(formatter->GetStyle());
}

// ---- Slots

void DlgAxesProperties::GetAxesSettings()
{
    // A refused value keeps the dialog open with the user's entries still in the fields.
    if (ApplyAxisSettings()) {
        accept();
    }
}

void DlgAxesProperties::HelpAxesSettings()
{
    ShowDialogHelp(m_graphWidget, QString::fromLatin1(kHelpPage));
}

void DlgAxesProperties::SetDefaults()
{
    if (m_layer == nullptr || m_layer->GetPlotIds().isEmpty()) {
        return;
    }
    m_minValLnEdit->setText(FormatFieldNumber(m_layer->GetDataMin().Component(m_axisIndex)));
    m_maxValLnEdit->setText(FormatFieldNumber(m_layer->GetDataMax().Component(m_axisIndex)));
    // Set after the texts, not before: a changed text runs MinValueChanged or MaxValueChanged,
    // which clears the flag again.
    m_minIsDefault = true;
    m_maxIsDefault = true;
}

void DlgAxesProperties::SetAxisTypeValues(int id)
{
    if (id == 1) {
        m_majorTickLineEdit->setEnabled(false);
        m_defaultMajTickCheckBox->setEnabled(false);
        m_numMinorTicksLineEdit->setEnabled(false);
    } else if (id == 0) {
        m_defaultMajTickCheckBox->setEnabled(true);
        m_numMinorTicksLineEdit->setEnabled(true);
        // Back on a linear scale, the spacing field is enabled only if the default box is clear,
        // so the box decides and not the scale type alone.
        OnDefaultMajorTickChkBox(m_defaultMajTickCheckBox->isChecked());
    }
    m_settingsChanged = true;
}

void DlgAxesProperties::SettingsChanged(int)
{
    m_settingsChanged = true;
}

void DlgAxesProperties::SettingsChanged()
{
    m_settingsChanged = true;
}

void DlgAxesProperties::MinValueChanged(const QString&)
{
    m_settingsChanged = true;
    // A typed minimum becomes a fixed one: ApplyRange will store it as such.
    m_minIsDefault = false;
}

void DlgAxesProperties::MaxValueChanged(const QString&)
{
    m_settingsChanged = true;
    m_maxIsDefault = false;
}

void DlgAxesProperties::MajorTickChanged(const QString&)
{
    m_settingsChanged = true;
}

void DlgAxesProperties::MinorTickChanged(const QString&)
{
    m_settingsChanged = true;
}

void DlgAxesProperties::FontSettingsChanged()
{
    m_fontSettingsChanged = true;
}

void DlgAxesProperties::OnDefaultDecDigitsChkBox(bool on)
{
    // A checked box means the program chooses the digits, so the field is closed. A user's click
    // reaches FontSettingsChanged as well, and that mark is the one that gets the digits stored.
    m_numDecDigitsEdit->setEnabled(!on);
    m_settingsChanged = true;
}

void DlgAxesProperties::OnDefaultExpDigitsChkBox(bool on)
{
    m_numExpDigitsEdit->setEnabled(!on);
    m_settingsChanged = true;
}

void DlgAxesProperties::OnDefaultMajorTickChkBox(bool on)
{
    m_majorTickLineEdit->setEnabled(!on);
    m_settingsChanged = true;
}

void DlgAxesProperties::OnDefaultFontBoxToggled(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_fontsCombo, m_italicCheckBox, m_boldCheckBox,
                                                            m_sizeCombo}) {
        control->setEnabled(!on);
    }
    m_fontSettingsChanged = true;
}

void DlgAxesProperties::ApplyDlgValues()
{
    if (!ApplyAxisSettings()) {
        return;
    }
    // Reads the spacing and minor ticks back, so the fields show what the axis now holds. A log
    // axis is left out because its tick fields are disabled.
    if (const VAxis* axis = CurrentAxis(); axis != nullptr && axis->GetAxisData().GetScaleType() == 0) {
        LoadTickValues(*axis);
    }
    SetMinMaxValues();
    // Must come last, since reloading the tick fields raises the mark again.
    ClearChangedFlags();
}

// ---- Applying

bool DlgAxesProperties::ApplyAxisSettings()
{
    VAxis* axis = CurrentAxis();
    if (axis == nullptr) {
        return false;
    }
    // Tick labels are written before the range is checked, so they stay applied even when a range
    // value is refused below. If nothing else was edited, the range is neither checked nor
    // written.
    if (m_fontSettingsChanged) {
        ApplyTickLabelSettings();
        if (!m_settingsChanged) {
            VGLGraphWidget::UpdateAllVisibleGraphs();
            return true;
        }
    }
    if (!ValidateNumberField(m_minValLnEdit, QStringLiteral("Please enter a valid number for the minimum value."),
                             this) ||
        !ValidateNumberField(m_maxValLnEdit, QStringLiteral("Please enter a valid number for the maximum value."),
                             this)) {
        return false;
    }
    const double min = NumberInField(m_minValLnEdit);
    const double max = NumberInField(m_maxValLnEdit);
    // Equal ends, such as 5 and 5, are refused, and this form of the test refuses NaN too.
    if (!(min < max)) {
        ShowPlotMessage(QStringLiteral("Maximum value must be greater than minimum value."), this);
        return false;
    }
    if (m_logBtn->isChecked() && !(max > 0.0)) {
        ShowPlotMessage(QStringLiteral("Plot maximum must be positive for a log plot."), this);
        return false;
    }
    ApplyRange(min, max);
    // Must come before ApplyTicks, which asks the axis data whether the scale is logarithmic.
    axis->SetScaleType(m_linearBtn->isChecked() ? 0 : 1, false);
    ApplyTicks(*axis);
    ApplyPositionAndVisibility(*axis);
    if (const int tickType = m_tickTypeBtnGrp->checkedId(); tickType >= 0) {
        axis->GetAxisData().SetTickType(tickType);
    }
    // Follows the range, scale and tick changes, so the labels are made from the new values and
    // the redraw below shows them.
    axis->UpdateTickLabels();
    VGLGraphWidget::UpdateAllVisibleGraphs();
    if (m_axisIndex == 0) {
        m_layer->UpdateTools();
    }
    return true;
}

void DlgAxesProperties::ApplyRange(double min, double max)
{
    if (m_layer->IsCascade() && m_layer->GetCascade() != nullptr) {
        // The cascade takes an x range or a y range; an index other than 0 sets y.
        if (m_axisIndex == 0) {
            m_layer->GetCascade()->SetXRange(min, max);
        } else {
            m_layer->GetCascade()->SetYRange(min, max);
        }
        return;
    }
    AxisData& data = CurrentAxis()->GetAxisData();
    // Suppose the user types 5 as the minimum and leaves the maximum automatic. The minimum is
    // then marked fixed, with 5 as both its fixed and its current value, while the maximum only
    // has its current value set and its fixed mark taken off.
    data.SetMinFixed(!m_minIsDefault);
    if (!m_minIsDefault) {
        data.SetFixedMin(min);
    }
    data.SetMin(min);
    data.SetMaxFixed(!m_maxIsDefault);
    if (!m_maxIsDefault) {
        data.SetFixedMax(max);
    }
    data.SetMax(max);
}

void DlgAxesProperties::ApplyTicks(VAxis& axis)
{
    AxisData& data = axis.GetAxisData();
    // A log axis takes set figures and skips the fields of the "Ticks" page.
    if (data.IsLogarithmic()) {
        data.SetMajorTickSpacing(1.0);
        data.SetLogMinorTicks(8);
        axis.SetDefaultTicks();
        return;
    }
    if (m_defaultMajTickCheckBox->isChecked()) {
        // The spacing must be marked as automatic before SetDefaultTicks is called, just as it is
        // marked fixed before a typed spacing is set.
        data.SetFixedTickSpacing(false);
        axis.SetDefaultTicks();
    } else {
        data.SetFixedTickSpacing(true);
        axis.SetMajorTickSpacing(NumberInField(m_majorTickLineEdit));
    }
    data.SetNumMinorTicks(DecimalFieldValue(m_numMinorTicksLineEdit));
}

void DlgAxesProperties::ApplyPositionAndVisibility(VAxis& axis)
{
    // 3-D layers hide the position buttons, and their codes are not the
    // buttons' 2-D codes.
    if (m_layer->GetLayerType() < 6) {
        if (const int code = PositionCode(m_axisPositonBtnGroup->checkedId(), m_axisIndex); code >= 0) {
            axis.SetPosition(code);
        }
    }
    axis.SetAxisShown(m_axisVisChkBox->isChecked());
    axis.SetTicksShown(m_ticksVisChkBox->isChecked());
    axis.SetLabelsShown(m_labelsVisChkBox->isChecked());
    m_layer->ShowAxisTitle(TitleKind(), m_titleVisChkBox->isChecked());
}

// Needs a layer, which ApplyAxisSettings has made sure of by finding the current axis. It refuses
// nothing, so its result is true in every case.
bool DlgAxesProperties::ApplyTickLabelSettings()
{
    QList<VAxis*> targets;
    if (m_applyToAllCheckBox->isChecked()) {
        for (int index = 0; index < 3; ++index) {
            // Axes the layer does not have are skipped.
            if (VAxis* axis = m_layer->GetAxis(index)) {
                targets.append(axis);
            }
        }
    } else if (VAxis* axis = CurrentAxis()) {
        targets.append(axis);
    }
    for (VAxis* axis : std::as_const(targets)) {
        if (m_defaultFontCheckBox->isChecked()) {
            axis->ResetTickLabelFont();
        } else {
            // Each axis passes in its own present font together with the choices of the form, so
            // with "Apply to all axes" the fonts are built one by one.
            axis->SetTickLabelFont(BuildDialogFont(axis->GetFormatter()->GetFont(), m_fontsCombo->currentText(),
                                                   m_sizeCombo->currentText(), m_boldCheckBox->isChecked(),
                                                   m_italicCheckBox->isChecked()));
        }
        TickLabelFormatter* formatter = axis->GetFormatter();
        formatter->SetStyle(m_styleCombo->currentIndex());
        formatter->SetDecimalDigits(StoredDigits(m_defaultDecDigitsChkBox, m_numDecDigitsEdit));
        formatter->SetExponentDigits(StoredDigits(m_defaultExpDigitsChkBox, m_numExpDigitsEdit));
        // Comes after the font, style and digits are all set, so the labels are rebuilt once for
        // each axis.
        axis->UpdateTickLabels();
    }
    return true;
}
