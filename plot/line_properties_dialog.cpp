/*
 * Shows the properties shared by the plots picked in a tree of layers and writes the user's edits
 * back to those plots. SetupForPlot fills the tree before the combo boxes, because the custom
 * colours are gathered from the tree's rows. A selection change runs SetComboBoxes, which settles
 * pending edits and then shows the newly picked plots. Applying runs the other way:
 * ApplyLineSettings reads the controls into a Choice and hands it to the plots of m_selectedRows.
 * m_settingsChanged links the two directions: edits set it, while showing values or a successful
 * apply clears it. Values are derived from list positions, so filling, showing and reading must
 * agree on the entry order.
 */
#include "plot/line_properties_dialog.h"

#include "plot/blocking_calls.h"
#include "plot/dialog_fields.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/plot_list_items.h"
#include "plot/plot_message.h"
#include "plot/plot_symbol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <optional>

namespace {

// Entry 0 of every list: leave the property of each plot as it is.
constexpr int kUndefinedEntry = 0;
// The default colours take entries 1 to 15; custom colours follow.
constexpr int kFirstColorEntry = 1;
// Widths start at 1 and entry 0 is "Undefined", so a width equals its own entry number.
constexpr int kMaxListedWidth = 5;
// Size 3 takes entry 1, so a size's entry is size - 3 + 1: size 10 is at entry 8 and size 20 at
// entry 18.
constexpr int kMinListedSymbolSize = 3;
constexpr int kMaxListedSymbolSize = 20;
const QSize kColorPictureSize(64, 12);
const QSize kSymbolPictureSize(16, 16);

QString UndefinedText()
{
    return QStringLiteral("Undefined");
}

// SetCustomColor recognises the entry by comparing against this text, so the list and the
// comparison must use the same string.
QString CustomText()
{
    return QStringLiteral("Custom...");
}

QPixmap ColorPicture(const QColor& color)
{
    return LineSamplePixmap(kColorPictureSize.width(), kColorPictureSize.height(), color, Qt::SolidLine, 4);
}

// Kinds 0 to 3 are drawn with a black brush, later ones with none. The centre (8, 8) is half of
// kSymbolPictureSize and has to move with it.
QPixmap SymbolPicture(int kind)
{
    QPixmap picture(kSymbolPictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(kind <= 3 ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    PlotSymbol::DrawKindQt(kind, 8.0, 8.0, &painter, 10);
    return picture;
}

// The entry showing value, or "Undefined" when the value is mixed or no
// entry shows it (so that Apply leaves it alone).
int EntryOrUndefined(bool mixed, int entry, bool listed)
{
    // Callers may pass an entry computed from an unlisted value, such as 7 for a width of 7;
    // listed is then false and the entry is dropped.
    return !mixed && listed ? entry : kUndefinedEntry;
}

}  // namespace

// An empty optional stands for "Undefined" or an empty field. The two plain flags, visible and
// symbolsShown, have no such state, so an apply carries them out for each plot where they differ.
struct DlgLineProperties::Choice {
    bool visible = true;
    std::optional<QColor> color;
    // Has a meaning only together with color. It becomes the plot's colour flag, which later
    // decides whether the colour is looked up among the defaults or the custom ones.
    bool customColor = false;
    std::optional<float> width;
    std::optional<int> penStyle;
    bool symbolsShown = false;
    std::optional<float> symbolSize;
    std::optional<int> symbolKind;
    std::optional<int> interval;
};

DlgLineProperties::DlgLineProperties(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgLinePropertiesBase(graph, name, modal, flags), m_graphWidget(graph)
{
    lstViewPlots->setHeaderHidden(true);
    lstViewPlots->setSortingEnabled(false);
    // The edit is the validator's parent and so deletes it. The C locale matches the one
    // ReadChoice uses to convert the text.
    auto* interval = new QIntValidator(1, 10000, m_numPointsPerSymbolsEdit);
    interval->setLocale(QLocale::c());
    m_numPointsPerSymbolsEdit->setValidator(interval);
    TakeLibraryIcon(this);
}

// ---- Preparing

void DlgLineProperties::SetupForPlot(PlotDataBase* plot)
{
    m_customColors.clear();
    // Edits left over from an earlier opening are dropped here, so that the SetComboBoxes call
    // below does not offer to save them.
    m_settingsChanged = false;
    // These pointers refer to rows that FillPlotList is about to delete, so they have to go before
    // the tree is cleared.
    m_selectedRows.clear();
    {
        // Rebuilding the tree is no selection by the user.
        const QSignalBlocker blocker(lstViewPlots);
        FillPlotList();
    }
    FillComboBoxes();
    // No row is selected yet, so this shows the state without a plot. Selecting a row further down
    // happens outside the signal blocker and runs SetComboBoxes again for that plot.
    SetComboBoxes();
    if (plot == nullptr) {
        return;
    }
    // Rows are matched by plot id; a plot that has no row in the tree leaves the dialog open with
    // nothing picked.
    for (QTreeWidgetItemIterator it(lstViewPlots); *it != nullptr; ++it) {
        if (PlotIdOfRow(*it) == plot->GetId()) {
            (*it)->setSelected(true);
            lstViewPlots->scrollToItem(*it);
        }
    }
}

void DlgLineProperties::FillPlotList()
{
    lstViewPlots->clear();
    const QList<VGraphLayer*>& layers = m_graphWidget->GetLayers();
    // Each layer row goes first, so the layers are walked from the last.
    for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer) {
        auto* layerRow = new PlotListViewItem(nullptr, lstViewPlots, (*layer)->GetName());
        // Layer rows are headings; without this they could be picked along with the plots.
        layerRow->setFlags(layerRow->flags() & ~Qt::ItemIsSelectable);
        // Starts again at null for each layer, so a row of another layer is never passed as the
        // predecessor.
        QTreeWidgetItem* previous = nullptr;
        for (int id : (*layer)->GetPlotIds()) {
            // The cast gives null both for an id without a plot and for a plot of another class,
            // and neither gets a row.
            const auto* line = qobject_cast<const VPlotData*>(m_graphWidget->FindPlot(id));
            if (line != nullptr) {
                const QString text = line->GetName().isEmpty() ? line->GetLegendText() : line->GetName();
                previous = new PlotListViewItem(line, layerRow, previous, text);
            }
        }
        layerRow->setExpanded(true);
    }
}

// Fills the lists whose positions ShowSharedValues and ReadChoice compute with. With 15 default
// colours and two custom ones, the colour list holds "Undefined" at 0, the defaults at 1 to 15,
// the custom colours at 16 and 17 and "Custom..." at 18. m_customColors must be empty on entry,
// since it is only appended to here.
void DlgLineProperties::FillComboBoxes()
{
    cmbColors->clear();
    cmbColors->setIconSize(kColorPictureSize);
    cmbColors->addItem(UndefinedText());
    for (const QColor& color : VGLGraphWidget::GetDefaultColorList()) {
        cmbColors->addItem(ColorPicture(color), QString());
    }
    // One entry per listed plot with a custom colour, in tree order.
    for (QTreeWidgetItemIterator it(lstViewPlots); *it != nullptr; ++it) {
        const auto* line = qobject_cast<const VPlotData*>(PlotOfRow(m_graphWidget, *it));
        if (line != nullptr && line->GetColorFlag()) {
            cmbColors->addItem(ColorPicture(line->GetColor()), QString());
            // Appended in step with the list entry, so custom colour i stays at the first custom
            // entry plus i. Plots sharing a custom colour each add one, and a lookup finds the
            // first.
            m_customColors.append(line->GetColor());
        }
    }
    cmbColors->addItem(CustomText());
    m_colorEntryBeforeCustom = kUndefinedEntry;

    cmbWidths->clear();
    cmbWidths->addItem(UndefinedText());
    for (int width = 1; width <= kMaxListedWidth; ++width) {
        cmbWidths->addItem(QString::number(width));
    }

    cmbStyles->clear();
    cmbStyles->setIconSize(kColorPictureSize);
    cmbStyles->addItem(UndefinedText());
    cmbStyles->addItem(QStringLiteral("No Line"));
    // Pen style i of this list takes entry i + 1. Style 0 is the text entry "No Line" added above,
    // which is why the loop starts at 1.
    const QList<int> penStyles = VGLGraphWidget::GetDefaultPenStyleList();
    for (qsizetype i = 1; i < penStyles.size(); ++i) {
        cmbStyles->addItem(LineSamplePixmap(kColorPictureSize.width(), kColorPictureSize.height(), Qt::black,
                                            penStyles[i], 1),
                           QString());
    }

    m_symbolSizeCombo->clear();
    m_symbolSizeCombo->addItem(UndefinedText());
    for (int size = kMinListedSymbolSize; size <= kMaxListedSymbolSize; ++size) {
        m_symbolSizeCombo->addItem(QString::number(size));
    }
    FillSymbolCombo();
}

// Symbol kind k takes entry k + 1, after "Undefined".
void DlgLineProperties::FillSymbolCombo()
{
    m_symbolTypeCombo->clear();
    m_symbolTypeCombo->setIconSize(kSymbolPictureSize);
    m_symbolTypeCombo->addItem(UndefinedText());
    for (int kind = 0; kind < PlotSymbol::kKindCount; ++kind) {
        m_symbolTypeCombo->addItem(SymbolPicture(kind), QString());
    }
}

// Covers the combo boxes alone; the check boxes and the interval field are not touched.
void DlgLineProperties::EnableCombos(bool enable)
{
    for (QComboBox* combo : {cmbColors, cmbWidths, cmbStyles, m_symbolTypeCombo, m_symbolSizeCombo}) {
        combo->setEnabled(enable);
    }
}

// ---- Showing the picked plots

void DlgLineProperties::SetComboBoxes()
{
    // A refused field keeps the edited plots picked, with the edits.
    if (!ConfirmSaveChanges(this, tr("Line Properties"),
                            tr("The settings for this line have changed\nDo you want to save the changes?"),
                            m_settingsChanged, [this] { return ApplyLineSettings(); })) {
        // m_selectedRows still names the rows the edits belong to, because it is replaced only
        // after the question is settled.
        RestoreTreeSelection(lstViewPlots, m_selectedRows);
        return;
    }
    // Must come after the question: saving writes to the old m_selectedRows, and replacing them
    // sooner would put the edits on the newly picked plots.
    m_selectedRows = PickedPlotRows(lstViewPlots);
    const QList<VPlotData*> plots = PlotsOfRows<VPlotData>(m_graphWidget, m_selectedRows);
    if (plots.isEmpty()) {
        ShowNoPlot();
    } else {
        ShowSharedValues(plots);
    }
}

void DlgLineProperties::ShowNoPlot()
{
    chkBoxVisible->setChecked(true);
    for (QComboBox* combo : {cmbColors, cmbWidths, cmbStyles, m_symbolTypeCombo, m_symbolSizeCombo}) {
        combo->setCurrentIndex(kUndefinedEntry);
    }
    m_colorEntryBeforeCustom = kUndefinedEntry;
    m_drawSymbolCheckBox->setChecked(false);
    m_numPointsPerSymbolsEdit->clear();
    // Clearing the interval field emits textChanged, which sets this flag through SettingsChanged,
    // so the reset has to follow it.
    m_settingsChanged = false;
    EnableCombos(false);
}

// Needs at least one plot, as the first one supplies the values shown; SetComboBoxes sends an
// empty list to ShowNoPlot instead.
void DlgLineProperties::ShowSharedValues(const QList<VPlotData*>& plots)
{
    const VPlotData* first = plots.first();
    // Compares one property of each plot with that of the first, so a single plot is never mixed.
    const auto mixed = [&plots](auto value) {
        for (const VPlotData* plot : plots) {
            if (value(plot) != value(plots.first())) {
                return true;
            }
        }
        return false;
    };
    const bool mixedVisible = mixed([](const VPlotData* p) { return p->IsVisible(); });
    const bool mixedColor = mixed([](const VPlotData* p) { return p->GetColor(); });
    // Widths are compared as whole numbers, the form in which the list offers them: 1.2 and 1.9
    // both count as 1.
    const bool mixedWidth = mixed([](const VPlotData* p) { return int(p->GetWidth()); });
    const bool mixedPen = mixed([](const VPlotData* p) { return p->GetPenStyle(); });
    const bool mixedSymbols = mixed([](const VPlotData* p) { return p->GetSymbolsShown(); });
    const bool mixedSize = mixed([](const VPlotData* p) { return int(p->GetSymbolSize()); });
    const bool mixedKind = mixed([](const VPlotData* p) { return p->GetSymbolKind(); });
    const bool mixedInterval = mixed([](const VPlotData* p) { return p->GetSymbolInterval(); });

    chkBoxVisible->setChecked(mixedVisible || first->IsVisible());

    const QColor color = first->GetColor();
    // The first plot's colour flag chooses which part of the list is searched. With 15 defaults,
    // the second custom colour has position 1 and entry 16 + 1 = 17. A colour found in neither
    // place has position -1 and shows "Undefined".
    const QList<QColor> listed = first->GetColorFlag() ? m_customColors : VGLGraphWidget::GetDefaultColorList();
    const int firstEntry = first->GetColorFlag() ? kFirstColorEntry + int(VGLGraphWidget::GetDefaultColorList().size())
                                                 : kFirstColorEntry;
    const int position = int(listed.indexOf(color));
    SetColorEntry(EntryOrUndefined(mixedColor, firstEntry + position, color.isValid() && position >= 0));

    const int width = int(first->GetWidth());
    cmbWidths->setCurrentIndex(EntryOrUndefined(mixedWidth, width, width >= 1 && width <= kMaxListedWidth));
    const int penPosition = int(VGLGraphWidget::GetDefaultPenStyleList().indexOf(first->GetPenStyle()));
    cmbStyles->setCurrentIndex(EntryOrUndefined(mixedPen, penPosition + 1, penPosition >= 0));
    m_drawSymbolCheckBox->setChecked(!mixedSymbols && first->GetSymbolsShown());
    const int size = int(first->GetSymbolSize());
    m_symbolSizeCombo->setCurrentIndex(EntryOrUndefined(
        mixedSize, size - kMinListedSymbolSize + 1, size >= kMinListedSymbolSize && size <= kMaxListedSymbolSize));
    const int kind = first->GetSymbolKind();
    m_symbolTypeCombo->setCurrentIndex(
        EntryOrUndefined(mixedKind, kind + 1, kind >= 0 && kind < PlotSymbol::kKindCount));
    // An empty field is how a mixed interval is shown, and ReadChoice takes it as leaving the
    // intervals alone.
    m_numPointsPerSymbolsEdit->setText(mixedInterval ? QString() : QString::number(first->GetSymbolInterval()));
    // Stays after setText, whose textChanged signal would otherwise leave values that were merely
    // shown marked as edits.
    m_settingsChanged = false;
    EnableCombos(true);
}

// ---- Colours

int DlgLineProperties::CustomEntry() const
{
    // Holds once the list is filled: "Custom..." is added last, and later colours are inserted in
    // front of it.
    return cmbColors->count() - 1;
}

// Setting the index from code does not emit textActivated, so SetCustomColor never hears of it and
// the entry is remembered here.
void DlgLineProperties::SetColorEntry(int index)
{
    cmbColors->setCurrentIndex(index);
    m_colorEntryBeforeCustom = index;
}

void DlgLineProperties::AddCustomColorEntry(const QColor& color)
{
    // Taken before the insertion. If "Custom..." is at 18, the new colour gets 18 and "Custom..."
    // moves to 19; appending to m_customColors keeps both orders equal.
    const int entry = CustomEntry();
    cmbColors->insertItem(entry, ColorPicture(color), QString());
    m_customColors.append(color);
    SetColorEntry(entry);
}

void DlgLineProperties::SetCustomColor(const QString& text)
{
    // Runs for every colour the user picks. The picture entries have empty text, so they end here
    // and only become the entry to return to.
    if (text != CustomText()) {
        m_colorEntryBeforeCustom = cmbColors->currentIndex();
        return;
    }
    const QColor color = ChoosePlotColor(Qt::white, this);
    if (color.isValid()) {
        AddCustomColorEntry(color);
    } else {
        // "Custom..." stands for no colour: show the earlier choice again.
        SetColorEntry(m_colorEntryBeforeCustom);
    }
}

// ---- Applying

bool DlgLineProperties::HasMixedVisibility() const
{
    // Both flags must be set for a mix, so no picked plot or a single one gives false.
    bool seenVisible = false;
    bool seenHidden = false;
    for (const QTreeWidgetItem* row : PickedPlotRows(lstViewPlots)) {
        if (const PlotDataBase* plot = PlotOfRow(m_graphWidget, row)) {
            (plot->IsVisible() ? seenVisible : seenHidden) = true;
        }
    }
    return seenVisible && seenHidden;
}

// Expects a freshly made choice, since it only fills in fields that are set. On false the choice
// is partly filled and must not be applied.
bool DlgLineProperties::ReadChoice(Choice& choice) const
{
    choice.visible = chkBoxVisible->isChecked();
    const int colorEntry = cmbColors->currentIndex();
    const QList<QColor> defaults = VGLGraphWidget::GetDefaultColorList();
    const int firstCustom = kFirstColorEntry + int(defaults.size());
    // With 15 defaults, entry 3 reads defaults[2] and entry 17 reads m_customColors[1].
    // "Custom..." lies one past the custom colours, so the size test below leaves the colour
    // unset, as "Undefined" does.
    if (colorEntry >= kFirstColorEntry && colorEntry < firstCustom) {
        choice.color = defaults[colorEntry - kFirstColorEntry];
    } else if (colorEntry >= firstCustom && colorEntry - firstCustom < m_customColors.size()) {
        choice.color = m_customColors[colorEntry - firstCustom];
        choice.customColor = true;
    }
    if (cmbWidths->currentIndex() > kUndefinedEntry) {
        choice.width = float(cmbWidths->currentIndex());
    }
    if (cmbStyles->currentIndex() > kUndefinedEntry) {
        choice.penStyle = VGLGraphWidget::GetDefaultPenStyleList().value(cmbStyles->currentIndex() - 1);
    }
    choice.symbolsShown = m_drawSymbolCheckBox->isChecked();
    if (m_symbolSizeCombo->currentIndex() > kUndefinedEntry) {
        // Reverses the mapping of ShowSharedValues: entry 8 gives 8 + 3 - 1 = 10.
        choice.symbolSize = float(m_symbolSizeCombo->currentIndex() + kMinListedSymbolSize - 1);
    }
    if (m_symbolTypeCombo->currentIndex() > kUndefinedEntry) {
        choice.symbolKind = m_symbolTypeCombo->currentIndex() - 1;
    }
    const QString interval = m_numPointsPerSymbolsEdit->text();
    // Tested before validating, because the validator does not count empty text as acceptable and
    // a mixed interval would be refused.
    if (interval.isEmpty()) {
        return true;
    }
    // validate takes its arguments by non-const reference, hence the copy.
    QString text = interval;
    int position = 0;
    // The validator lets unfinished input such as 0 stay in the field while typing, so the text is
    // checked once more here.
    if (m_numPointsPerSymbolsEdit->validator()->validate(text, position) != QValidator::Acceptable) {
        ShowPlotMessage(tr("The number of symbols drawn per point must be in the range 1 - 10000"),
                        const_cast<DlgLineProperties*>(this));
        return false;
    }
    choice.interval = QLocale::c().toInt(interval);
    return true;
}

void DlgLineProperties::ApplyChoice(const Choice& choice, VPlotData* plot) const
{
    // Visibility and symbol display have no unset state; comparing first spares plots that already
    // match a setter call.
    if (plot->IsVisible() != choice.visible) {
        plot->SetVisible(choice.visible, true);
    }
    if (choice.color) {
        plot->SetColor(*choice.color, true);
        // Kept in step with the colour, so that the next rebuild and lookup find it in the right
        // part of the list.
        plot->SetColorFlag(choice.customColor);
    }
    if (choice.width) {
        plot->SetWidth(*choice.width, true);
    }
    if (choice.penStyle) {
        plot->SetPenStyle(*choice.penStyle, true);
    }
    if (plot->GetSymbolsShown() != choice.symbolsShown) {
        plot->SetSymbolsShown(choice.symbolsShown, true);
    }
    if (choice.symbolSize) {
        plot->SetSymbolSize(*choice.symbolSize, true);
    }
    if (choice.symbolKind) {
        plot->SetSymbolKind(*choice.symbolKind);
    }
    if (choice.interval) {
        plot->SetSymbolInterval(*choice.interval, true);
    }
}

// Returns true also when there was nothing to apply; false means that ReadChoice refused the
// interval.
bool DlgLineProperties::ApplyLineSettings()
{
    if (!m_settingsChanged) {
        if (!HasMixedVisibility()) {
            return true;
        }
        // Mixed visibility shows "Visible" ticked, which Apply carries out.
        m_settingsChanged = true;
    }
    Choice choice;
    // Everything is read before the first plot is written, so a refused interval leaves all plots
    // as they were and the edits still pending.
    if (!ReadChoice(choice)) {
        return false;
    }
    // Plots deleted while the dialog was open are skipped.
    for (VPlotData* plot : PlotsOfRows<VPlotData>(m_graphWidget, m_selectedRows)) {
        ApplyChoice(choice, plot);
    }
    // Called once after the loop, not per plot.
    m_graphWidget->UpdateAll();
    m_settingsChanged = false;
    return true;
}

// The result is dropped, since the dialog stays open whether or not the values were accepted.
void DlgLineProperties::ApplyDlgValues()
{
    ApplyLineSettings();
}

void DlgLineProperties::GetLineProperties()
{
    if (ApplyLineSettings()) {
        accept();
    }
}

void DlgLineProperties::LinePropertiesHelp()
{
    ShowDialogHelp(m_graphWidget, QStringLiteral("line_properties.html"));
}

void DlgLineProperties::SettingsChanged()
{
    m_settingsChanged = true;
}

// The index is not needed, as ReadChoice reads the controls when applying.
void DlgLineProperties::SettingsChanged(int)
{
    m_settingsChanged = true;
}

DlgLineProperties* ShowLinePropertiesDialog(VGLGraphWidget* graph, PlotDataBase* plot)
{
    // The name must match the constructor's default name; otherwise each call would miss the
    // existing dialog and make another one.
    auto* dialog =
        graph->findChild<DlgLineProperties*>(QStringLiteral("dlgLineProperties"), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        dialog = new DlgLineProperties(graph);
    }
    dialog->SetupForPlot(plot);
    // show() returns at once even for a modal dialog, so the caller gets the pointer while the
    // dialog is open.
    dialog->show();
    return dialog;
}
