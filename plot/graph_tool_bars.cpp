/*
 * Builds a graph's three tool bars and turns their clicks into changes of the graph's cursor,
 * cursor mode and mouse tracking. A tool first switches off its rivals, reaching the other bars
 * through the graph, so all three bars must exist before a button is used. The layer bar's tools
 * share one read-out label, shown by the tool that is on. Buttons are also set from code with
 * setChecked, which does not emit triggered, so switching a rival off never runs its slot. The
 * line-out command opens a separate window for the active layer's contour plot.
 */
#include "plot/graph_tool_bars.h"

#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "plot/missing_value.h"
#include "plot/on_screen_placement.h"
#include "plot/termination_request.h"
#include "plot/tool_bar_pictures.h"

#include <QAction>
#include <QLabel>

namespace {

constexpr int kReadoutMinimumWidth = 60;
constexpr int kLayerButtonFontSize = 10;

void SetUpToolBar(QToolBar* toolBar, const char* name)
{
    toolBar->setObjectName(QString::fromLatin1(name));
    toolBar->hide();
}

// Six significant digits, trailing zeros dropped: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

QString FormatReadout(double x, double y, double z)
{
    QString text = QStringLiteral("x = ") + Number(x) + QStringLiteral(", ") + QStringLiteral("y = ") + Number(y);
    // A z equal to the missing value, or one that is not a number, fails this test and is left
    // out. Otherwise 1, 2, 3 reads "x = 1, y = 2,  z = 3", with two spaces before the z.
    if (z < kMissingValue) {
        text += QStringLiteral(", ") + QStringLiteral(" z = ") + Number(z);
    }
    return text;
}

void StyleReadoutLabel(QLabel* label)
{
    label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label->setBackgroundRole(QPalette::Base);
    // Without this the label would let its parent's background show and the Base role would have
    // no effect.
    label->setAutoFillBackground(true);
    label->setMinimumWidth(kReadoutMinimumWidth);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(QStringLiteral("Times New Roman"), 8, QFont::Normal, false));
}

// ---- Graph tool bar

namespace {

// A tool button for the action, which carries its text and tip; the button
// takes the object name.
QAction* AddActionButton(QToolBar* bar, const QIcon& icon, const QString& text, const QString& name,
                         bool checkable)
{
    QAction* action = bar->addAction(icon, text);
    action->setToolTip(text);
    action->setCheckable(checkable);
    // The tool button already exists here, because adding the action to the bar made it.
    bar->widgetForAction(action)->setObjectName(name);
    return action;
}

}  // namespace

VToolBarGraph::VToolBarGraph(VGLGraphWidget* graph, QMainWindow*, const char* name)
    : QToolBar(graph),
      graph_(graph),
      font_(QStringLiteral("Courier New"), kLayerButtonFontSize),
      zoomCursor_(MakeZoomCursor())
{
    SetUpToolBar(this, name);
    // Lets Qt pick another typewriter face where "Courier New" is not installed.
    font_.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    QAction* select = AddButton(ToolPicture::Select, QStringLiteral("Select"), QStringLiteral("Select"),
                                &VToolBarGraph::SetDefaults);
    // Read from a finished button, and before AddLayerButton below, which draws the number icons
    // with this colour.
    colour_ = widgetForAction(select)->palette().color(QPalette::Window);
    addSeparator();
    zoomIn_ = AddButton(ToolPicture::ZoomIn, QStringLiteral("Zoom In"), QStringLiteral("Zoom In"),
                        &VToolBarGraph::SetZoomIn);
    zoomOut_ = AddButton(ToolPicture::ZoomOut, QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"),
                         &VToolBarGraph::ZoomOut);
    addSeparator();
    AddButton(ToolPicture::RescaleX, QStringLiteral("Rescale X axis"), QStringLiteral("Scale X"),
              &VToolBarGraph::ScaleX);
    AddButton(ToolPicture::RescaleY, QStringLiteral("Rescale Y axis"), QStringLiteral("Scale Y"),
              &VToolBarGraph::ScaleY);
    AddButton(ToolPicture::RescaleAll, QStringLiteral("Rescale All"), QStringLiteral("Scale All"),
              &VToolBarGraph::ScaleAll);
    addSeparator();
    AddButton(ToolPicture::AxesProperties, QStringLiteral("Axes Properties"), QStringLiteral("Axes Properties"),
              &VToolBarGraph::AxesProperties);
    addSeparator();
    // Layer 1 has its button from the start, so first() on the next line finds one.
    AddLayerButton(1);
    layerButtons_.first()->setChecked(true);
}

QAction* VToolBarGraph::AddButton(ToolPicture picture, const QString& text, const QString& name,
                                  void (VToolBarGraph::*slot)())
{
    QAction* action = AddActionButton(this, MakeToolIcon(picture), text, name, false);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void VToolBarGraph::EnableZoom(bool enabled)
{
    zoomIn_->setEnabled(enabled);
    zoomOut_->setEnabled(enabled);
}

void VToolBarGraph::ShowZoomButtons(bool shown)
{
    zoomIn_->setVisible(shown);
    zoomOut_->setVisible(shown);
}

void VToolBarGraph::ZoomFinished() {}

// A hidden button is found again by its text and shown, so no second one is made. HideLayerButton
// and SelectLayerButton go by list position instead, so layers have to be added in number order,
// from 1 without gaps, for number and position to agree.
void VToolBarGraph::AddLayerButton(int layerNumber)
{
    const QString number = QString::number(layerNumber);
    for (QAction* existing : layerButtons_) {
        if (existing->text() == number) {
            existing->setVisible(true);
            return;
        }
    }
    const QString name = QStringLiteral("Layer ") + number;
    QAction* button = AddActionButton(this, MakeLayerNumberIcon(layerNumber, font_, colour_), name, name, true);
    // The bare number replaces "Layer 2" as the text, since the search above compares it and
    // SetActiveLayer converts it to an integer. The tip and the object name keep the long form.
    button->setText(number);
    connect(button, &QAction::triggered, this, &VToolBarGraph::SetActiveLayer);
    layerButtons_.append(button);
}

void VToolBarGraph::HideLayerButton(int layerNumber)
{
    if (layerNumber >= 1 && layerNumber <= layerButtons_.size()) {
        // Hidden, not removed, so the positions of later buttons do not shift.
        layerButtons_[layerNumber - 1]->setVisible(false);
    }
}

void VToolBarGraph::SelectLayerButton(int layerNumber)
{
    if (layerNumber >= 1 && layerNumber <= layerButtons_.size() && layerButtons_[layerNumber - 1]->isChecked()) {
        return;
    }
    // A number that has no button turns them all off.
    for (int i = 0; i < layerButtons_.size(); ++i) {
        layerButtons_[i]->setChecked(i == layerNumber - 1);
    }
}

// Both calls also switch the graph's mouse tracking off, so a mode that needs tracking has to turn
// it on after this.
void VToolBarGraph::StopOtherModes()
{
    graph_->GetToolBarLayer()->ResetTools();
    graph_->GetToolBarContour()->StopLineOut();
}

// The rescale, zoom-out and axes commands begin with this, so they end whatever mouse mode was on
// and leave the graph in select mode.
void VToolBarGraph::SetDefaults()
{
    graph_->setCursor(Qt::ArrowCursor);
    graph_->SetCursorMode(0);
    StopOtherModes();
    graph_->setMouseTracking(false);
}

void VToolBarGraph::SetZoomIn()
{
    StopOtherModes();
    graph_->setCursor(zoomCursor_);
    graph_->SetCursorMode(1);
}

void VToolBarGraph::ZoomOut()
{
    SetDefaults();
    // Takes the zoom back on all layers, not just the active one, and redraws once after the loop.
    for (VGraphLayer* layer : graph_->GetLayers()) {
        layer->UndoZoom(true, true);
    }
    graph_->UpdateAll();
}

void VToolBarGraph::ScaleX()
{
    SetDefaults();
    graph_->Rescale(true, false);
}

void VToolBarGraph::ScaleY()
{
    SetDefaults();
    graph_->Rescale(false, true);
}

void VToolBarGraph::ScaleAll()
{
    SetDefaults();
    graph_->RescaleAll();
}

void VToolBarGraph::AxesProperties()
{
    SetDefaults();
    graph_->GetMenuAxes()->AxesProperties();
}

// Qt has already toggled the clicked button when this runs. Turning off the active layer's button
// first leaves the clicked one as the one found below: with layer 1 active, a click on 2 leaves
// both on, 1 goes off, and the search finds 2.
void VToolBarGraph::SetActiveLayer()
{
    if (const VGraphLayer* active = graph_->GetActiveLayer()) {
        const int position = active->GetLayerNumber() - 1;
        if (position >= 0 && position < layerButtons_.size()) {
            layerButtons_[position]->setChecked(false);
        }
    }
    for (const QAction* candidate : layerButtons_) {
        if (candidate->isChecked()) {
            graph_->SetActiveLayerByNumber(candidate->text().toInt());
            return;
        }
    }
    // Reached when the click was on the active layer's own button, which the click itself turned
    // off: clicking 3 while layer 3 is active selects layer 1.
    graph_->SetActiveLayerByNumber(1);
    if (!layerButtons_.isEmpty()) {
        layerButtons_.first()->setChecked(true);
    }
}

// ---- Layer tool bar

VToolBarLayer::VToolBarLayer(VGLGraphWidget* graph, QMainWindow*, const char* name)
    : QToolBar(graph), graph_(graph), dataCursor_(MakeDataCursor())
{
    SetUpToolBar(this, name);
    crossHairs_ = AddToggle(ToolPicture::CrossHairs, "Co-ordinates", "Cross Hairs", &VToolBarLayer::SetCrossHairs);
    data_ = AddToggle(ToolPicture::DataCrossHairs, "Data", "Data", &VToolBarLayer::ShowData);
    xRange_ = AddToggle(ToolPicture::XRange, "Select X Range", "XRangeSelect", &VToolBarLayer::OnXRangeSelectBtn);
    // Offered only after ShowXRangeSelect is called.
    xRange_->setVisible(false);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Coord Label"));
    StyleReadoutLabel(label_);
    // A widget in a tool bar is shown and hidden through its action, so the action is kept next to
    // the label.
    labelAction_ = addWidget(label_);
    labelAction_->setVisible(false);
}

// These buttons are checkable, and Qt toggles them before the slot runs, so in the slots
// isChecked() is the state just asked for.
QAction* VToolBarLayer::AddToggle(ToolPicture picture, const char* tip, const char* name,
                                  void (VToolBarLayer::*slot)())
{
    QAction* action =
        AddActionButton(this, MakeToolIcon(picture), QString::fromLatin1(tip), QString::fromLatin1(name), true);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void VToolBarLayer::ShowText(const QString& text)
{
    label_->setText(text);
    label_->adjustSize();
}

void VToolBarLayer::HideLabel()
{
    labelAction_->setVisible(false);
    label_->clear();
}

void VToolBarLayer::ShowLabel()
{
    label_->adjustSize();
    labelAction_->setVisible(true);
}

bool VToolBarLayer::IsReadoutShown() const
{
    // Tells the state of the label's action alone; it can be true while the tool bar itself is
    // hidden.
    return labelAction_->isVisible();
}

void VToolBarLayer::StopLineOut()
{
    graph_->GetToolBarContour()->StopLineOut();
}

void VToolBarLayer::ClearReadout()
{
    ShowText(QString());
}

// Changes the button and the label, not the graph's cursor or mode, which stay with the caller.
// Turning on does not show the label. As the label is shared, turning off one tool hides it for
// the others too, so the slots call ShowLabel after switching their rivals off.
void VToolBarLayer::SetCrossHairsOn(bool on)
{
    crossHairs_->setChecked(on);
    if (!on) {
        HideLabel();
    }
}

void VToolBarLayer::SetDataOn(bool on)
{
    data_->setChecked(on);
    if (!on) {
        HideLabel();
    }
}

void VToolBarLayer::SetXRangeSelectOn(bool on)
{
    xRange_->setChecked(on);
    if (!on) {
        HideLabel();
    }
}

void VToolBarLayer::ShowPosition(double x, double y, double z)
{
    ShowText(FormatReadout(x, y, z));
}

void VToolBarLayer::ShowXRange(double x1, double x2)
{
    ShowText(QStringLiteral("x1 = ") + Number(x1) + QStringLiteral(", ") + QStringLiteral("x2 = ") + Number(x2));
}

void VToolBarLayer::ShowXStart(double x1)
{
    ShowText(QStringLiteral("x1 = ") + Number(x1));
}

void VToolBarLayer::EnableCrossHairs(bool enabled)
{
    crossHairs_->setEnabled(enabled);
}

// Leaves the cursor mode alone; callers that want select mode set it themselves.
void VToolBarLayer::ResetTools()
{
    SetCrossHairsOn(false);
    SetDataOn(false);
    graph_->setMouseTracking(false);
}

void VToolBarLayer::SetCrossHairs()
{
    if (crossHairs_->isChecked()) {
        SetDataOn(false);
        SetXRangeSelectOn(false);
        StopLineOut();
        graph_->SetCursorMode(2);
        graph_->setCursor(Qt::CrossCursor);
        // Has to follow StopLineOut, which turns tracking off. Cross hairs need it so that moves
        // reach the graph with no button pressed.
        graph_->setMouseTracking(true);
        ShowLabel();
    } else {
        graph_->setCursor(Qt::ArrowCursor);
        graph_->SetCursorMode(0);
        graph_->setMouseTracking(false);
        HideLabel();
    }
}

// Unlike the cross hairs, this mode does not turn tracking back on after StopLineOut, so at this
// point the graph gets moves only while a button is held.
void VToolBarLayer::ShowData()
{
    if (data_->isChecked()) {
        SetCrossHairsOn(false);
        SetXRangeSelectOn(false);
        StopLineOut();
        graph_->setCursor(dataCursor_);
        graph_->SetCursorMode(3);
        ShowLabel();
    } else {
        graph_->setCursor(Qt::ArrowCursor);
        graph_->SetCursorMode(0);
        HideLabel();
    }
}

void VToolBarLayer::OnXRangeSelectBtn()
{
    if (xRange_->isChecked()) {
        SetCrossHairsOn(false);
        SetDataOn(false);
        StopLineOut();
        graph_->SetCursorMode(5);
        ShowLabel();
        // Shows the range the layer already holds, before the mouse has touched anything. With no
        // active layer the label appears empty, because the calls above cleared it.
        if (const VGraphLayer* layer = graph_->GetActiveLayer()) {
            double x1 = 0.0;
            double x2 = 0.0;
            layer->GetRangeSelection(&x1, &x2);
            ShowXRange(x1, x2);
        }
    } else {
        graph_->SetCursorMode(0);
        HideLabel();
    }
    // Both branches end with the arrow: this tool has no cursor of its own, and an earlier tool's
    // cursor must not stay.
    graph_->setCursor(Qt::ArrowCursor);
}

void VToolBarLayer::ShowXRangeSelect()
{
    xRange_->setVisible(true);
}

void VToolBarLayer::HideXRangeSelect()
{
    xRange_->setVisible(false);
}

// ---- Contour tool bar

VToolBarContour::VToolBarContour(VGLGraphWidget* graph, QMainWindow*, const char* name)
    : QToolBar(graph), graph_(graph)
{
    SetUpToolBar(this, name);
    lineOut_ = AddActionButton(this, MakeToolIcon(ToolPicture::LineOut), QStringLiteral("Line Out"),
                               QStringLiteral("Line out"), false);
    connect(lineOut_, &QAction::triggered, this, &VToolBarContour::DoLineOut);
}

void VToolBarContour::ShowLineOutButton(bool shown)
{
    lineOut_->setVisible(shown);
}

void VToolBarContour::StopLineOut()
{
    graph_->setMouseTracking(false);
}

// Puts the graph back in select mode before it looks for a contour plot, so that happens even when
// there is none and no window opens. A plot has one line-out window at a time: a second request
// finds the first window and brings it back.
void VToolBarContour::DoLineOut()
{
    // The program is ending: a window shown now would only make its end wait
    // for the window's first composition.
    if (TerminationRequested()) {
        return;
    }
    graph_->GetToolBarLayer()->ResetTools();
    graph_->SetCursorMode(0);
    graph_->setMouseTracking(false);
    graph_->setCursor(Qt::ArrowCursor);
    graph_->UpdateAll();
    const VGraphLayer* layer = graph_->GetActiveLayer();
    // The cast gives null for a first plot of another kind as well as for no plot, so one test
    // below covers both, and a missing layer too.
    auto* plot = layer != nullptr ? qobject_cast<VContourPlot*>(layer->GetFirstPlot()) : nullptr;
    if (plot == nullptr) {
        return;
    }
    VLineoutWindow* window = VLineoutWindow::FindWindowOf(plot);
    if (window == nullptr) {
        // Read first: every new graph widget clears the library's icon.
        const QPixmap* icon = VGLGraphWidget::GetDialogIcon();
        window = new VLineoutWindow(plot, nullptr, nullptr, Qt::Window);
        window->setWindowTitle(window->windowTitle() + graph_->window()->windowTitle());
        window->SetApplicationName(VGLGraphWidget::GetApplicationName());
        // Saves from the line-out graphs start where the source graph's do.
        window->SetWorkingDir(graph_->GetDirectory());
        window->SetHelpPath(VGLGraphWidget::GetHelpPath());
        window->SetPlotWindowIcon(icon);
        // Done for a new window only, so one that is shown again is not moved from where the user
        // put it.
        PlaceBesideOnScreen(*window, *graph_);
    }
    // In front of the graph it was asked from, with the keyboard.
    window->showNormal();
    window->raise();
    window->activateWindow();
    // Triggered for a window found again as well as for a new one, and after it has been shown.
    window->m_lineoutAction->trigger();
}
