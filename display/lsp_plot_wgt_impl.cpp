/*
 * Plots a particle-in-cell file's densities and temperatures, with a window for each variable or
 * hot-electron energy bin chosen. FillLists writes the lists; the selection slots plot once a
 * variable, a time and, for hot electrons, a bin are chosen. PlotSelection finds or opens the
 * window and brings the open ones to the chosen time, while VariableValuesRead picks the engine
 * query for a window's values. The item texts are more than labels: they name windows, are
 * searched for again to find a species, and the bin texts are read back as energies, so wording
 * and order must change in all these places together.
 */
#include "display/lsp_plot_wgt_impl.h"

#include "display/queried_values.h"
#include "display/tvns_plot_window.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "setup/engine_queries.h"
#include "setup/hydrocode_file_data.h"
#include "setup/main_window_services.h"
#include "workspace/workspace_data.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// The engine's particle-in-cell quantities.
constexpr int kDensity = 1;
constexpr int kTemperature = 2;
constexpr int kElectronTemperature = 3;
const QString kThermalElectronTemperature = QStringLiteral("Thermal electron temperature");
const QString kHotElectronDensity = QStringLiteral("Hot electron density");

}  // namespace

LSPPlotWgtImpl::LSPPlotWgtImpl(QWidget* parent, MainWindowServices& mainWindow, const char* name,
                               Qt::WindowFlags flags)
    : PlotParamsWindowImpl(parent, mainWindow, name, flags)
{
    m_enrgyBinBoxLabel->show();
    m_energyBinListBox->show();
}

void LSPPlotWgtImpl::ShowWindow()
{
    m_xVariableBtnGrp->hide();
    PlotParamsWindowImpl::ShowWindow();
}

bool LSPPlotWgtImpl::IsLsp2() const
{
    return mainWindow_.Workspace().current().simType.fileFormatId == SimTypeRunParams::kLsp2;
}

void LSPPlotWgtImpl::OnHelpButton()
{
    mainWindow_.ShowHelpPage(QStringLiteral("display/display_lsp.html"));
}

bool LSPPlotWgtImpl::IsHotElectronItemSelected() const
{
    const QListWidgetItem* item = SelectedVariableItem();
    return item != nullptr && item->text() == kHotElectronDensity;
}

void LSPPlotWgtImpl::OnTimeSelection(QTreeWidgetItem* item)
{
    if (item == nullptr || SelectedVariableItem() == nullptr)
        return;
    // Hot electron density needs a bin as well; until one is chosen, the plot waits for
    // OnEnergyBinSelection.
    if (IsHotElectronItemSelected() && m_energyBinListBox->currentItem() == nullptr)
        return;
    PlotSelectionAndUpdateButtons();
}

void LSPPlotWgtImpl::OnVariableSelection(QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    const bool hot = item->text() == kHotElectronDensity;
    // Only hot electron density is split into energy bins; for the other variables a bin left
    // selected has no effect.
    m_energyBinListBox->setEnabled(hot);
    if (SelectedTimeItem() != nullptr && (!hot || m_energyBinListBox->currentItem() != nullptr))
        PlotSelectionAndUpdateButtons();
}

// Brings the bin list in line with the restored variable, but unlike OnVariableSelection plots
// nothing.
void LSPPlotWgtImpl::FollowRestoredSelection()
{
    m_energyBinListBox->setEnabled(IsHotElectronItemSelected());
}

void LSPPlotWgtImpl::OnEnergyBinSelection(QListWidgetItem* item)
{
    if (item != nullptr && SelectedVariableItem() != nullptr && SelectedTimeItem() != nullptr)
        PlotSelectionAndUpdateButtons();
}

// SpeciesOfListPosition depends on the order made here: for each species its density, followed by
// its temperature unless the file is LSP2, then one more temperature, and hot electron density
// last.
void LSPPlotWgtImpl::FillLists()
{
    variableNames_.clear();
    m_variablesListBox->clear();
    const bool lsp2 = IsLsp2();
    int speciesNumber = 0;
    for (const QString& species : fileData_->materialNames) {
        ++speciesNumber;
        QString prefix = MaterialNameOf(species);
        if (prefix.isEmpty())
            prefix = QStringLiteral("Ion %1").arg(speciesNumber);
        const QString item = prefix + QStringLiteral(" (") + species + QStringLiteral(") ");
        m_variablesListBox->addItem(item + QStringLiteral("density"));
        if (!lsp2)
            m_variablesListBox->addItem(item + QStringLiteral("temperature"));
    }
    m_variablesListBox->addItem(lsp2 ? QStringLiteral("Temperature") : kThermalElectronTemperature);
    m_variablesListBox->addItem(kHotElectronDensity);
    FillTimesList();
    FillEnergyBinList();
}

void LSPPlotWgtImpl::FillEnergyBinList()
{
    m_energyBinListBox->clear();
    const int bins = fileData_->numEnergyBins;
    if (bins <= 0)
        return;
    std::vector<double> bounds(static_cast<std::size_t>(bins) + 1, 0.0);
    // After a failed query the list stays empty, and MakeEnergyDistributionPlot then makes no
    // plot. Once the window is gone, its list must not be touched.
    if (mainWindow_.GetEngineQueries().GetLspElecBinBounds(bounds) != 0 || SelectionDraws::WindowGone())
        return;
    // A bin is listed by its midpoint: bounds 0, 10 and 30 give 5 and 20. Six digits are kept, and
    // MakeEnergyDistributionPlot plots these rounded values.
    for (std::size_t i = 0; i < static_cast<std::size_t>(bins); ++i)
        m_energyBinListBox->addItem(QString::number((bounds[i + 1] + bounds[i]) * 0.5, 'g', 6));
}

TVNSPlotWindow* LSPPlotWgtImpl::OpenVariableWindow(const QString& name)
{
    TVNSPlotWindow* window = OpenPlotWindow(name, name + QStringLiteral(", t = "), kContourCacheLayer);
    // The name ends in the bin's value, hence contains() and not a comparison. The window keeps
    // the bin's row for VariableValuesRead, as the selection in the list may move on.
    if (name.contains(kHotElectronDensity)) {
        window->ShowEnergyAction(true);
        connect(window->GetEnergyAction(), &QAction::triggered, window, &TVNSPlotWindow::OnEnergyDataPlotAction);
        window->SetEnergyBin(m_energyBinListBox->currentRow());
    }
    VGraphLayer* layer = window->GetGraphWidget()->GetActiveLayer();
    layer->SetXAxisTitle(QStringLiteral("cm"));
    layer->SetYAxisTitle(QStringLiteral("cm"));
    return window;
}

void LSPPlotWgtImpl::PlotSelection()
{
    const QListWidgetItem* variableItem = SelectedVariableItem();
    const int t = TimeIndexOf(SelectedTimeItem());
    if (variableItem == nullptr || t < 0)
        return;
    QString name = variableItem->text();
    if (name == kHotElectronDensity) {
        const QListWidgetItem* bin = m_energyBinListBox->currentItem();
        if (bin == nullptr)
            return;
        name += QStringLiteral(", bin value = ") + bin->text();
    }
    TVNSPlotWindow* shown = FindPlotWindow(name);
    if (shown == nullptr)
        shown = OpenVariableWindow(name);
    if (t != currentTime_) {
        if (!ComputeNodeCoordinates(t))
            return;  // the windows keep what they show
        // Recorded only once the coordinates are there, so that after a failure choosing the same
        // time computes them again.
        currentTime_ = t;
    }
    bool shownDrawn = false;
    // The windows follow one time together, so the others are brought to t along with the chosen
    // one. A window already at t counts as drawn without a new read.
    for (TVNSPlotWindow* window : plotWindows_) {
        bool drawn = t == window->GetTimeIndex();
        if (!drawn && PlotWindowAtTime(window, t, 0)) {
            drawn = true;
            window->UpdateChildTimes(TimeText(t));
        }
        shownDrawn = shownDrawn || (window == shown && drawn);
        // After a stop the remaining windows are left as they are; shownDrawn tells whether the
        // chosen one was reached before it.
        if (SelectionDraws::ReadStopped())
            break;
    }
    if (!DrawOfTimeGoesOn(shownDrawn))
        return;
    RescaleChildWindows();
    ShowPlotWindow(shown);
}

// Undoes the order of FillLists. Where species have two items, position 3 is the temperature of
// species 2 (3 / 2 + 1, odd). In an LSP2 file of 3 species, position 3 of the 5 items is the
// temperature and gives species 4.
bool LSPPlotWgtImpl::SpeciesOfListPosition(int position, int& species, int& quantity) const
{
    const int speciesCount = static_cast<int>(fileData_->materialNames.size());
    if (IsLsp2()) {
        // "Temperature" reads the species after the file's last.
        const bool temperature = position == m_variablesListBox->count() - 2;
        species = position + 1;
        quantity = temperature ? kTemperature : kDensity;
        return species >= 1 && species <= speciesCount + (temperature ? 1 : 0);
    }
    species = position / 2 + 1;
    quantity = position % 2 == 0 ? kDensity : kTemperature;
    // -1 / 2 is 0, so without the first test a name not found would pass as species 1.
    return position >= 0 && species <= speciesCount;
}

PlotParamsWindowImpl::ValuesRead LSPPlotWgtImpl::ListedVariableRead(int t, const QString& variable)
{
    // The species number comes from the item's position, not its text, so the list must still be
    // as FillLists made it. A name not found gives -1, which SpeciesOfListPosition turns down.
    const QList<QListWidgetItem*> items = m_variablesListBox->findItems(variable, Qt::MatchExactly);
    const int position = items.isEmpty() ? -1 : m_variablesListBox->row(items.first());
    int species = 0;
    int quantity = 0;
    if (!SpeciesOfListPosition(position, species, quantity)) {
        qWarning("Particle-in-cell file: \"%s\" names no species of the file's %lld.", qPrintable(variable),
                 static_cast<long long>(fileData_->materialNames.size()));
        return {};
    }
    return EngineRead(t, species, quantity);
}

PlotParamsWindowImpl::ValuesRead LSPPlotWgtImpl::EngineRead(int t, int species, int quantity, int bin)
{
    const auto elements = static_cast<std::size_t>(std::max(fileData_->numElements, 0));
    // The read is only put together here, to be run by whoever receives it, so it copies its
    // numbers and uses no member of this widget. The engine is held by reference and must outlive
    // it.
    return [&engine = mainWindow_.GetEngineQueries(), t, species, quantity, bin, elements] {
        return QueriedValues(elements, SelectionDraws::PreparedWorkStopped, [&](std::span<double> values) {
            // A bin above 0 selects the hot-electron query, which takes no species or quantity.
            // Times count from 0 here and from 1 in the engine.
            return bin > 0 ? engine.GetLspHydroData(t + 1, bin, values)
                           : engine.GetLspPlotData(t + 1, species, quantity, values);
        });
    };
}

PlotParamsWindowImpl::ValuesRead LSPPlotWgtImpl::VariableValuesRead(int t, const QString& variable,
                                                                    TVNSPlotWindow* window)
{
    if (!variable.contains(kHotElectronDensity)) {
        return variable.contains(kThermalElectronTemperature) ? EngineRead(t, 1, kElectronTemperature)
                                                              : ListedVariableRead(t, variable);
    }
    const int bin = window != nullptr ? window->GetEnergyBin() : -1;
    if (bin < 0 || bin >= fileData_->numEnergyBins) {
        qWarning("Particle-in-cell file: energy bin %d of %d.", bin + 1, fileData_->numEnergyBins);
        return {};
    }
    // The window's bins count from 0 and EngineRead's from 1, so the window's bin 0 is read as bin
    // 1.
    return EngineRead(t, 0, 0, bin + 1);
}

VPlotData* LSPPlotWgtImpl::MakeEnergyDistributionPlot(int zone, VGLGraphWidget* graph, QString& title)
{
    if (!mesh_ || currentTime_ < 0)
        return nullptr;
    const std::optional<PlanePoint> centre = ElementCentre(*mesh_, nodeCoordinates_.Values(), zone);
    if (!centre)
        return nullptr;
    title = QStringLiteral("Hot Electron Density, x = ") + QString::number(centre->x, 'g', 6) +
            QStringLiteral(", y = ") + QString::number(centre->y, 'g', 6) + QStringLiteral(", t = ") +
            TimeText(currentTime_);
    const int bins = fileData_->numEnergyBins;
    // The list can be empty although the file has bins, when the query for their bounds failed.
    // The loop below takes items by index, so the counts must agree.
    if (bins <= 0 || m_energyBinListBox->count() != bins) {
        qWarning("Particle-in-cell file: %d bin means listed for %d energy bins.", m_energyBinListBox->count(), bins);
        return nullptr;
    }
    DoubleArray energies(bins);
    for (int i = 0; i < bins; ++i) {
        bool ok = false;
        energies[i] = m_energyBinListBox->item(i)->text().toDouble(&ok);
        if (!ok)
            return nullptr;
    }
    DoubleArray densities(bins);
    if (mainWindow_.GetEngineQueries().GetLspHotDataPerZone(currentTime_ + 1, zone, densities.Values()) != 0)
        return nullptr;
    auto* plot = new VPlotData(title, energies, densities, graph);
    if (plot->IsValid())
        return plot;
    graph->RemovePlot(plot, true);
    return nullptr;
}
