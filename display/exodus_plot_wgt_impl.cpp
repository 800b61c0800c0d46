/*
 * Fills the variable and time lists from the simulation file and draws the selected variable at
 * the selected time, as a line over the zones in one dimension and as contours otherwise. The
 * selection slots start a drawing only once both lists have a selection. PlotSelection then finds
 * or opens the variable's window, renews the x values or node coordinates that the plots share,
 * and brings the windows in plotWindows_ to the same time. VariableValuesRead supplies the reading
 * of the values from the engine.
 */
#include "display/exodus_plot_wgt_impl.h"

#include "display/hydro_engine_input.h"
#include "display/queried_values.h"
#include "display/simulation_file_lists.h"
#include "display/tvns_plot_window.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "workspace/engine_input_record.h"
#include "workspace/unit_names.h"
#include "workspace/workspace_data.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

namespace {

// The xMode_ value for zone numbers; OnXVariableBtn stores the button id as xMode_, so the
// button's id has to stay equal to it.
constexpr int kZoneNumbers = 1;
constexpr int kYTitleBox = 1;

}  // namespace

ExodusPlotWgtImpl::ExodusPlotWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name,
                                     Qt::WindowFlags flags)
    : PlotParamsWindowImpl(parent, mainWindow, name, flags)
{
    m_enrgyBinBoxLabel->hide();
    m_energyBinListBox->hide();
}

void ExodusPlotWgtImpl::ShowWindow()
{
    const QPointer<ExodusPlotWgtImpl> alive(this);  // its show may see it destroyed
    PlotParamsWindowImpl::ShowWindow();
    // A QPointer turns null when its object is destroyed, so no member is touched after that.
    if (alive != nullptr)
        m_xVariableBtnGrp->setVisible(GetDimensionCount() == 1);
}

bool ExodusPlotWgtImpl::PrepareEngine()
{
    auto record = std::make_unique<EngineInputRecord>();
    if (!FillHydroEngineInput(mainWindow_, *record))
        return false;
    mainWindow_.GetEngineQueries().StoreRunInputInEngine(*record);
    return true;
}

void ExodusPlotWgtImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("display/display_exo.html"));
}

void ExodusPlotWgtImpl::OnTimeSelection(QTreeWidgetItem* item)
{
    if (item != nullptr && SelectedVariableItem() != nullptr)
        PlotSelectionAndUpdateButtons();
}

void ExodusPlotWgtImpl::OnVariableSelection(QListWidgetItem* item)
{
    if (item != nullptr && SelectedTimeItem() != nullptr)
        PlotSelectionAndUpdateButtons();
}

void ExodusPlotWgtImpl::OnXVariableBtn(int id)
{
    // Stored even when nothing can be drawn yet: PlotSelection compares it with lastXMode_ and so
    // still notices the switch later.
    xMode_ = id;
    if (SelectedTimeItem() != nullptr && SelectedVariableItem() != nullptr)
        PlotSelectionAndUpdateButtons();
}

// The units follow from the suffix in the row's text, not from the variable's name in the file.
// Rows with neither suffix give an empty string, and OpenVariableWindow then hides the y title of
// a line plot.
QString ExodusPlotWgtImpl::GetVariableUnits() const
{
    const QListWidgetItem* item = SelectedVariableItem();
    if (item == nullptr || hydroVars_ == nullptr)
        return {};
    if (item->text().contains(TemperatureRowSuffix()))
        return QString::fromLatin1(TemperatureUnitName(hydroVars_->temperatureUnit));
    if (item->text().contains(DensityRowSuffix()))
        return QString::fromLatin1(DensityUnitName(hydroVars_->densityUnit));
    return {};
}

QString ExodusPlotWgtImpl::GetXUnits() const
{
    if (GetDimensionCount() == 1 && xMode_ == kZoneNumbers)
        return QStringLiteral("Zone");
    return hydroVars_ != nullptr ? QString::fromLatin1(PositionUnitName(hydroVars_->positionUnit)) : QString();
}

void ExodusPlotWgtImpl::AppendVariable(const QString& itemText, const QString& variable)
{
    // The key is the row the item is about to get, so the insertion has to come before addItem:
    // with two rows present the new name goes under 2.
    variableNames_.insert(m_variablesListBox->count(), variable);
    m_variablesListBox->addItem(itemText);
}

void ExodusPlotWgtImpl::FillLists()
{
    // Names are keyed by row number, so the map and the list box are emptied together. hydroVars_
    // and fileData_ must be set by now.
    variableNames_.clear();
    m_variablesListBox->clear();
    for (const VariableRow& row :
         ExodusVariableRows(*hydroVars_, mainWindow_.Workspace().current().materials, fileData_->elementVarNames))
        AppendVariable(row.text, row.variable);
    FillTimesList();
}

TVNSPlotWindow* ExodusPlotWgtImpl::OpenVariableWindow(const QString& variable, const QString& itemText)
{
    // The item's description of the variable: its text without the leading
    // name and the parentheses. Only that one occurrence of the name goes,
    // so that "te" leaves "electron temperature" whole.
    QString caption = itemText;
    // For the variable "te", the text "te (electron temperature)" becomes " electron temperature".
    // A text equal to the variable stays whole, or the caption would be empty.
    if (itemText != variable) {
        if (caption.startsWith(variable))
            caption.remove(0, variable.size());
        caption.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    }
    const bool line = GetDimensionCount() == 1;
    TVNSPlotWindow* window =
        OpenPlotWindow(variable, caption + QStringLiteral(", t = "), line ? kCachedLineLayer : kContourCacheLayer);
    VGraphLayer* layer = window->GetGraphWidget()->GetActiveLayer();
    layer->SetXAxisTitle(GetXUnits());
    // A line plot has the variable on its y axis, a contour plot a second position in the same
    // unit as x.
    const QString yTitle = line ? GetVariableUnits() : GetXUnits();
    layer->SetYAxisTitle(yTitle);
    if (yTitle.isEmpty())
        layer->ShowAxisTitle(kYTitleBox, false);
    return window;
}

void ExodusPlotWgtImpl::PlotSelection()
{
    const QListWidgetItem* variableItem = SelectedVariableItem();
    const int t = TimeIndexOf(SelectedTimeItem());
    if (t < 0)
        return;
    const QString variable =
        variableItem != nullptr ? variableNames_.value(m_variablesListBox->row(variableItem)) : QString();
    TVNSPlotWindow* shown = FindPlotWindow(variable);
    if (shown == nullptr)
        shown = OpenVariableWindow(variable, variableItem != nullptr ? variableItem->text() : QString());

    const bool xModeChanged = xMode_ != lastXMode_;
    // The shared x values are renewed before any window is drawn. On failure currentTime_ and
    // lastXMode_ keep their old values, so the next selection tries again.
    if (t != currentTime_ || xModeChanged) {
        const bool computed = GetDimensionCount() == 1 ? ComputeLineXValues(t, xMode_) : ComputeNodeCoordinates(t);
        if (!computed)
            return;  // the windows keep what they show
        currentTime_ = t;
    }
    const QString xTitle = GetXUnits();
    bool shownDrawn = false;
    for (TVNSPlotWindow* window : plotWindows_) {
        // A window already at this time in an unchanged x mode counts as drawn without another
        // read.
        const bool drawn = (t == window->GetTimeIndex() && !xModeChanged) || PlotWindowAtTime(window, t, xMode_);
        if (drawn && xModeChanged)
            window->GetGraphWidget()->GetActiveLayer()->SetXAxisTitle(xTitle);
        shownDrawn = shownDrawn || (window == shown && drawn);
        if (SelectionDraws::ReadStopped())
            break;
    }
    if (!DrawOfTimeGoesOn(shownDrawn))
        return;
    // Set only when the draw goes on; after an abandoned one the mode still counts as changed, and
    // the windows are redrawn next time.
    lastXMode_ = xMode_;
    RescaleChildWindows();
    ShowPlotWindow(shown);
}

PlotParamsWindowImpl::ValuesRead ExodusPlotWgtImpl::VariableValuesRead(int t, const QString& variable,
                                                                        TVNSPlotWindow*)
{
    const qsizetype position = fileData_->elementVarNames.indexOf(variable);
    if (position < 0) {
        qWarning("EXODUS-II file: the variable \"%s\" is not in the file.", qPrintable(variable));
        return {};
    }
    const auto elements = static_cast<std::size_t>(std::max(fileData_->numElements, 0));
    // The reading works on copies of the indexes and a reference to the engine, not on this
    // window's members. The engine counts times and variables from 1, so the first variable at the
    // first time is asked for as (1, 1).
    return [&engine = mainWindow_.GetEngineQueries(), t, position, elements] {
        return QueriedValues(elements, SelectionDraws::PreparedWorkStopped, [&engine, t, position](std::span<double> values) {
            return engine.GetNetCDFHydroData(t + 1, static_cast<int>(position) + 1, values);
        });
    };
}
