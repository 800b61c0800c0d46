/*
 * Sets up and tears down the graph widget and holds its small state changes, from cursor mode to
 * dialog refresh. Construction runs in three steps: Init makes the helpers and enters the widget
 * in the registry, then come preferences and a possible first layer, then menus and tool bars.
 * Destruction frees OpenGL objects first, then helpers, text boxes, layers, plots and unused data
 * sets, and leaves the registry last. The menu pointers stay null until the last set-up step, so
 * code that reads them tests for null.
 */
#include "plot/graph_widget.h"

#include "plot/color_bar.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/gl_text_service.h"
#include "plot/graph_gl_state.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_text_box.h"
#include "plot/graph_tool_bars.h"
#include "plot/plot_data_base.h"
#include "plot/plot_preferences.h"
#include "plot/pointer_check.h"
#include "plot/selected_item.h"
#include "plot/shade_region_overlay.h"
#include "plot/table_copy_buffer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTimer>

namespace {

// Highest 2-D layer type; the constructor makes no layer for a higher one.
constexpr int kLast2DLayerType = 5;

// OpenGL line-stipple pattern (factor 1) of each Qt pen style.
QMap<int, unsigned short> StipplePatterns()
{
    // OpenGL reads a pattern from its lowest bit, one bit per pixel at factor 1: 0x00FF draws 8
    // pixels and skips 8, while 0x0101 draws one pixel in every 8.
    return {{Qt::NoPen, 0x0000},       {Qt::SolidLine, 0xFFFF},   {Qt::DashLine, 0x00FF},
            {Qt::DotLine, 0x0101},     {Qt::DashDotLine, 0x1C47}, {Qt::DashDotDotLine, 0x1F11}};
}

// How long the pointer rests before the cross-hairs pick under it, in ms.
constexpr int kCrossHairPickDelay = 30;

}  // namespace

VGLGraphWidget::VGLGraphWidget(QWidget* parent, const QString& xTitle, const QString& yTitle, const QString& zTitle,
                               int layerType, const char* name)
    : QOpenGLWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setFormat(GraphSurfaceFormat());
    Init();
    preferences_ = std::make_unique<PlotPreferences>();
    // Type 5 still gets a layer here, type 6 does not. During construction the virtual call
    // reaches this class's AddTitledLayer, never an override, and the preferences must exist by
    // then because the new layer takes them.
    if (layerType <= kLast2DLayerType) {
        AddTitledLayer(xTitle, yTitle, zTitle, layerType, false);
    }
    CreateMenusAndToolBars();
}

VGLGraphWidget::~VGLGraphWidget()
{
    ReleaseGLResources();
    // The context outlives this part of the widget.
    if (context() != nullptr) {
        // The base class destroys the context later and that emits the signal; a handler still
        // connected would then run on members that are gone.
        QObject::disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    }
    selectedItem_.reset();
    copyBuffer_.reset();
    shadeOverlay_.reset();
    preferences_.reset();
    DeleteTextBoxes();
    DeleteLayers();
    // Layers refer to plots by id, so they go before the plots. The data sets follow, since only
    // those without a plot may be deleted.
    RemoveAllPlots();
    if (deleteUnusedDataSets_) {
        DeleteUnusedDataSetsOfWidget(widgetId_);
    }
    UnregisterGraphWidget(this);
}

void VGLGraphWidget::Init()
{
    widgetId_ = TakeNextWidgetId();
    InitColorBars();
    setAcceptDrops(true);
    cursorMode_ = 0;
    stippleMap_ = StipplePatterns();
    directory_ = QStringLiteral("./");
    // The icon is shared by the whole class, so creating another graph clears one set earlier.
    SetDialogIcon(nullptr);
    printLabelFlag_ = false;
    drawPlots_ = true;
    dragArmed_ = false;
    crowdedWarning_ = true;
    feedbackPrinter_ = nullptr;
    deleteUnusedDataSets_ = true;
    // Lies outside the axes box of -0.5 to 0.5, so the cross-hairs first start at the box centre.
    crossHairPoint_ = VVector3D(-1.0, -1.0, -0.1);
    setFont(QFont(QStringLiteral("Times New Roman"), 10, QFont::Normal, false));
    drawMode_ = kDrawRender;
    textService_ = std::make_unique<GLTextService>();
    copyBuffer_ = std::make_unique<VTableCopyBuffer>();
    selectedItem_ = std::make_unique<SelectedItem>();
    shadeOverlay_ = std::make_unique<ShadeRegionOverlay>();
    QPalette highlighted = palette();
    highlighted.setColor(QPalette::All, QPalette::Highlight, Qt::cyan);
    setPalette(highlighted);
    crossHairPickTimer_ = new QTimer(this);
    crossHairPickTimer_->setSingleShot(true);
    crossHairPickTimer_->setInterval(kCrossHairPickDelay);
    connect(crossHairPickTimer_, &QTimer::timeout, this, &VGLGraphWidget::PickUnderCrossHairs);
    RegisterGraphWidget(this);
}

void VGLGraphWidget::CreateMenusAndToolBars()
{
    menuAxes_ = new VMenuAxes(this, nullptr);
    menuEdit_ = new VMenuEdit(this, nullptr);
    menuFile_ = new VMenuFile(this, nullptr);
    menuGraph_ = new VMenuGraph(this, nullptr);
    menuHelp_ = new VMenuHelp(this, nullptr);
    menuLayer_ = new VMenuLayer(this, nullptr);
    menuText_ = new VMenuText(this, nullptr);
    menuView_ = new VMenuView(this, nullptr);
    toolBarContour_ = new VToolBarContour(this, nullptr, nullptr);
    toolBarGraph_ = new VToolBarGraph(this, nullptr, nullptr);
    toolBarLayer_ = new VToolBarLayer(this, nullptr, nullptr);
}

void VGLGraphWidget::SetPreferences(PlotPreferences* preferences)
{
    if (preferences != nullptr) {
        // Deletes the preferences held so far, so pointers obtained earlier from GetPreferences
        // become invalid.
        preferences_.reset(preferences);
    }
}

void VGLGraphWidget::SetSelectedItem(const SelectedItem& item)
{
    *selectedItem_ = item;
}

void VGLGraphWidget::ClearSelection()
{
    selectedItem_->Clear();
}

void VGLGraphWidget::SetCursorMode(int mode)
{
    cursorMode_ = mode;
    selectedItem_->Clear();
    // Directly connected receivers already see the new mode and an empty selection, but the rubber
    // band and range flags are reset only after they return.
    emit CursorModeChanged(mode);
    bandShown_ = false;
    rangeDragged_ = false;
    // A pick still waiting from the cross-hairs must not fire in the new mode.
    crossHairPickTimer_->stop();
    update();
    dragArmed_ = false;
}

void VGLGraphWidget::ReplaceMenuGraph(VMenuGraph* menu)
{
    // Passing the current menu must stop here, or the delete below would destroy the menu about to
    // be kept.
    if (!PLOT_POINTER_OK(menu) || menu == menuGraph_) {
        return;
    }
    delete menuGraph_;
    menuGraph_ = menu;
}

void VGLGraphWidget::AddShadeRegion(const ShadeRegion& region)
{
    shadeOverlay_->AddRegion(region);
}

bool VGLGraphWidget::HasShadeRegions() const
{
    return shadeOverlay_->HasRegions();
}

void VGLGraphWidget::RefreshDataSetsDialog()
{
    DlgDatasets* dialog = menuView_ != nullptr ? menuView_->GetDatasetsDialog() : nullptr;
    // A hidden dialog is left as it is, so its list may be out of date until it is filled again.
    if (dialog != nullptr && dialog->isVisible()) {
        dialog->FillList();
    }
}

void VGLGraphWidget::EmitDatasetAdded(DataSetBase* set)
{
    emit DatasetAdded(set);
}

void VGLGraphWidget::UpdateAll()
{
    for (VGraphLayer* layer : layers_) {
        layer->UpdateLegend();
    }
    update();
}

void VGLGraphWidget::hideEvent(QHideEvent* event)
{
    QOpenGLWidget::hideEvent(event);
    // The dialogs are only hidden, not deleted, and showing the graph again does not bring them
    // back from here.
    if (QWidget* layerDialog = menuLayer_ != nullptr ? menuLayer_->GetActiveLayerDialog() : nullptr) {
        layerDialog->hide();
    }
    if (DlgDatasets* dataSetsDialog = menuView_ != nullptr ? menuView_->GetDatasetsDialog() : nullptr) {
        dataSetsDialog->hide();
    }
}
