#include "plot/graph_tool_bars.h"

#include "plot/axis.h"
#include "plot/contour_plot.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"
#include "plot/lineout_window.h"
#include "plot/missing_value.h"
#include "plot/tool_bar_pictures.h"

#include <QAction>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr int kReadoutMinimumWidth = 60;
constexpr int kLayerButtonFontSize = 10;

void SetUpToolBar(QToolBar* toolBar, const char* name)
{
    toolBar->setObjectName(QString::fromLatin1(name));
    toolBar->hide();
}

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

QString FormatReadout(double x, double y, double z)
{
    QString text = QStringLiteral("x = ") + Number(x) + QStringLiteral(", ") + QStringLiteral("y = ") + Number(y);
    if (z < kMissingValue) {
        text += QStringLiteral(", ") + QStringLiteral(" z = ") + Number(z);
    }
    return text;
}

// ---- Graph tool bar

VToolBarGraph::VToolBarGraph(VGLGraphWidget* graph, QMainWindow*, const char* name)
    : QToolBar(graph),
      graph_(graph),
      font_(QStringLiteral("Courier New"), kLayerButtonFontSize),
      zoomCursor_(MakeZoomCursor())
{
    SetUpToolBar(this, name);
    font_.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    QToolButton* select = AddToolButton(MakeToolIcon(ToolPicture::Select), QStringLiteral("Select"),
                                        &VToolBarGraph::SetDefaults);
    colour_ = select->palette().color(QPalette::Window);
    addSeparator();
    AddToolButton(MakeToolIcon(ToolPicture::ZoomIn), QStringLiteral("Zoom In"), &VToolBarGraph::SetZoomIn);
    zoomIn_ = actions().last();
    AddToolButton(MakeToolIcon(ToolPicture::ZoomOut), QStringLiteral("Zoom Out"), &VToolBarGraph::ZoomOut);
    zoomOut_ = actions().last();
    addSeparator();
    AddToolButton(MakeToolIcon(ToolPicture::RescaleX), QStringLiteral("Rescale X axis"), &VToolBarGraph::ScaleX)
        ->setObjectName(QStringLiteral("Scale X"));
    AddToolButton(MakeToolIcon(ToolPicture::RescaleY), QStringLiteral("Rescale Y axis"), &VToolBarGraph::ScaleY)
        ->setObjectName(QStringLiteral("Scale Y"));
    AddToolButton(MakeToolIcon(ToolPicture::RescaleAll), QStringLiteral("Rescale All"), &VToolBarGraph::ScaleAll)
        ->setObjectName(QStringLiteral("Scale All"));
    addSeparator();
    AddToolButton(MakeToolIcon(ToolPicture::AxesProperties), QStringLiteral("Axes Properties"),
                  &VToolBarGraph::AxesProperties);
    addSeparator();
    AddLayerButton(1);
    layerButtons_.first().button->setChecked(true);
}

QToolButton* VToolBarGraph::AddToolButton(const QIcon& icon, const QString& text, void (VToolBarGraph::*slot)())
{
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setToolTip(text);
    button->setObjectName(text);
    addWidget(button);
    connect(button, &QToolButton::clicked, this, slot);
    return button;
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

void VToolBarGraph::ZoomFinished()
{
    SetDefaults();
}

void VToolBarGraph::AddLayerButton(int layerNumber)
{
    const QString number = QString::number(layerNumber);
    for (const LayerButton& existing : layerButtons_) {
        if (existing.button->text() == number) {
            existing.action->setVisible(true);
            return;
        }
    }
    const QString name = QStringLiteral("Layer ") + number;
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setIcon(MakeLayerNumberIcon(layerNumber, font_, colour_));
    button->setText(name);
    button->setToolTip(name);
    button->setObjectName(name);
    button->setText(number);
    QAction* action = addWidget(button);
    connect(button, &QToolButton::clicked, this, &VToolBarGraph::SetActiveLayer);
    layerButtons_.append({button, action});
}

void VToolBarGraph::HideLayerButton(int layerNumber)
{
    if (layerNumber >= 1 && layerNumber <= layerButtons_.size()) {
        layerButtons_[layerNumber - 1].action->setVisible(false);
    }
}

void VToolBarGraph::SelectLayerButton(int layerNumber)
{
    if (layerNumber >= 1 && layerNumber <= layerButtons_.size() &&
        layerButtons_[layerNumber - 1].button->isChecked()) {
        return;
    }
    for (int i = 0; i < layerButtons_.size(); ++i) {
        const QSignalBlocker blocker(layerButtons_[i].button);
        layerButtons_[i].button->setChecked(i == layerNumber - 1);
    }
}

void VToolBarGraph::StopOtherModes()
{
    graph_->GetToolBarLayer()->ResetTools();
    graph_->GetToolBarContour()->StopLineOut();
}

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

void VToolBarGraph::SetActiveLayer()
{
    if (const VGraphLayer* active = graph_->GetActiveLayer()) {
        const int position = active->GetLayerNumber() - 1;
        if (position >= 0 && position < layerButtons_.size()) {
            const QSignalBlocker blocker(layerButtons_[position].button);
            layerButtons_[position].button->setChecked(false);
        }
    }
    for (const LayerButton& candidate : layerButtons_) {
        if (candidate.button->isChecked()) {
            graph_->SetActiveLayerByNumber(candidate.button->text().toInt());
            return;
        }
    }
    graph_->SetActiveLayerByNumber(1);
    if (!layerButtons_.isEmpty()) {
        const QSignalBlocker blocker(layerButtons_.first().button);
        layerButtons_.first().button->setChecked(true);
    }
}

// ---- Layer tool bar

VToolBarLayer::VToolBarLayer(VGLGraphWidget* graph, QMainWindow*, const char* name)
    : QToolBar(graph), graph_(graph), dataCursor_(MakeDataCursor())
{
    SetUpToolBar(this, name);
    crossHairs_ = AddToggleButton(MakeToolIcon(ToolPicture::CrossHairs), "Co-ordinates", "Cross Hairs",
                                  &VToolBarLayer::SetCrossHairs);
    data_ = AddToggleButton(MakeToolIcon(ToolPicture::DataCrossHairs), "Data", "Data", &VToolBarLayer::ShowData);
    xRange_ = AddToggleButton(MakeToolIcon(ToolPicture::XRange), "Select X Range", "XRangeSelect",
                              &VToolBarLayer::OnXRangeSelectBtn);
    xRangeAction_ = actions().last();
    xRangeAction_->setVisible(false);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Coord Label"));
    label_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    label_->setBackgroundRole(QPalette::Base);
    label_->setAutoFillBackground(true);
    label_->setMinimumWidth(kReadoutMinimumWidth);
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(QFont(QStringLiteral("Times New Roman"), 8, QFont::Normal, false));
    addWidget(label_)->setVisible(true);
    label_->hide();
}

QToolButton* VToolBarLayer::AddToggleButton(const QIcon& icon, const char* tip, const char* name,
                                            void (VToolBarLayer::*slot)())
{
    auto* button = new QToolButton(this);
    button->setCheckable(true);
    button->setIcon(icon);
    button->setToolTip(QString::fromLatin1(tip));
    button->setObjectName(QString::fromLatin1(name));
    addWidget(button);
    connect(button, &QToolButton::toggled, this, slot);
    return button;
}

void VToolBarLayer::SetButtonQuietly(QToolButton* button, bool on)
{
    const QSignalBlocker blocker(button);
    button->setChecked(on);
}

void VToolBarLayer::ShowText(const QString& text)
{
    label_->setText(text);
    label_->adjustSize();
}

void VToolBarLayer::HideLabel()
{
    label_->hide();
    label_->clear();
}

void VToolBarLayer::ShowLabel()
{
    label_->adjustSize();
    label_->show();
}

void VToolBarLayer::StopLineOut()
{
    graph_->GetToolBarContour()->StopLineOut();
}

void VToolBarLayer::ClearReadout()
{
    ShowText(QString());
}

void VToolBarLayer::SetCrossHairsOn(bool on)
{
    SetButtonQuietly(crossHairs_, on);
    if (!on) {
        HideLabel();
    }
}

void VToolBarLayer::SetDataOn(bool on)
{
    SetButtonQuietly(data_, on);
    if (!on) {
        HideLabel();
    }
}

void VToolBarLayer::SetXRangeSelectOn(bool on)
{
    SetButtonQuietly(xRange_, on);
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
        graph_->setMouseTracking(true);
        ShowLabel();
    } else {
        graph_->setCursor(Qt::ArrowCursor);
        graph_->SetCursorMode(0);
        graph_->setMouseTracking(false);
        HideLabel();
    }
}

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
        // The selection starts as the active layer's whole x range.
        const VGraphLayer* layer = graph_->GetActiveLayer();
        if (const VAxis* axis = layer != nullptr ? layer->GetAxis(0) : nullptr) {
            ShowXRange(axis->GetAxisData().GetMin(), axis->GetAxisData().GetMax());
        }
    } else {
        graph_->SetCursorMode(0);
        HideLabel();
    }
    graph_->setCursor(Qt::ArrowCursor);
}

void VToolBarLayer::ShowXRangeSelect()
{
    xRangeAction_->setVisible(true);
}

void VToolBarLayer::HideXRangeSelect()
{
    xRangeAction_->setVisible(false);
}

// ---- Contour tool bar

VToolBarContour::VToolBarContour(VGLGraphWidget* graph, QMainWindow*, const char* name)
    : QToolBar(graph), graph_(graph)
{
    SetUpToolBar(this, name);
    auto* button = new QToolButton(this);
    button->setIcon(MakeToolIcon(ToolPicture::LineOut));
    button->setToolTip(QStringLiteral("Line Out"));
    button->setObjectName(QStringLiteral("Line out"));
    lineOut_ = addWidget(button);
    connect(button, &QToolButton::clicked, this, &VToolBarContour::DoLineOut);
}

void VToolBarContour::ShowLineOutButton(bool shown)
{
    lineOut_->setVisible(shown);
}

void VToolBarContour::StopLineOut()
{
    graph_->setMouseTracking(false);
}

void VToolBarContour::DoLineOut()
{
    graph_->GetToolBarLayer()->ResetTools();
    graph_->SetCursorMode(0);
    graph_->setMouseTracking(false);
    graph_->setCursor(Qt::ArrowCursor);
    graph_->UpdateAll();
    const VGraphLayer* layer = graph_->GetActiveLayer();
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
    }
    window->showNormal();
    window->m_lineoutAction->trigger();
}
