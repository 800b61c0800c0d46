// The simulation-file data window of particle-in-cell files: its lists, the
// engine reads behind each entry, the hot-electron windows per energy bin
// and the energy distribution of a picked zone.

#include "display/lsp_plot_wgt_impl.h"
#include "display/tvns_plot_window.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"
#include "plot/selected_item.h"
#include "tests/display/hydro_data_fixtures.h"
#include "tests/plot/plot_test_support.h"

#include <QAction>
#include <QGroupBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

// Describes a particle-in-cell run on the two-cell plane: two species, of which the workspace
// knows one, and three energy bins. The members are built before the constructor's body runs, so
// the window already exists while the workspace and the file are filled in; it takes them up when
// a test shows it.
class LspWindow : public testing::Test {
protected:
    // The default argument lets the test framework create the fixture without arguments, while a
    // derived fixture can pass another file format.
    explicit LspWindow(int format = SimTypeRunParams::kLsp)
    {
        WorkspaceRunParams& params = main.Params();
        params.simType.hydroModelId = SimTypeRunParams::kSimulationFile;
        params.simType.fileFormatId = format;
        params.simType.hydroFileName = QStringLiteral("pic/run2.p4");
        MaterialRecord* carbon = params.materials.materials.AddNewItem();
        carbon->name = QStringLiteral("Carbon");
        carbon->hydroVariable = QStringLiteral("C");
        HydrocodeFileData& file = main.hydroFileData;
        DescribeMesh(file, PlaneMesh());
        // Only "C" has a material in the workspace and is listed by that name, as "Carbon (C)".
        // "Al" has none and falls back to its position, as "Ion 2 (Al)".
        file.materialNames = {"C", "Al"};
        file.numEnergyBins = 3;
        main.bridge.positions = [](int) { return PlanePositions(); };
        // Four bounds enclose three bins, listed by their midpoints: 150, 300 and 600.
        main.bridge.binBounds = {100, 200, 400, 800};
        // The value depends on the bin and on the zone, so that data of a wrong bin or zone cannot
        // pass for the expected ones.
        main.bridge.hotValue = [](int time, int bin, int zone) { return 1e18 * bin + 1e16 * zone + time; };
    }

    QStringList VariableTexts() const
    {
        QStringList texts;
        for (int row = 0; row < window.m_variablesListBox->count(); ++row)
            texts << window.m_variablesListBox->item(row)->text();
        return texts;
    }

    // Insists on one exact match, since a partial one could pick another quantity of the same
    // species. A failed assertion leaves only this helper, not the test that called it.
    void SelectVariable(const QString& text)
    {
        const QList<QListWidgetItem*> items = window.m_variablesListBox->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        window.m_variablesListBox->setCurrentItem(items.first());
    }

    void SelectTime(int index) { window.m_timesListView->setCurrentItem(TimeItem(window.m_timesListView, index)); }

    // The application is declared first because widgets need one to exist. The main window comes
    // before the window that refers to it, so it is also destroyed after it.
    QApplication& application = PlotTestApplication();
    PageMessages messages;
    RecordingPlotMessages plotMessages;
    DataWindowMainWindow main;
    LSPPlotWgtImpl window{nullptr, main};
};

class Lsp2Window : public LspWindow {
protected:
    Lsp2Window() : LspWindow(SimTypeRunParams::kLsp2) {}
};

// Each entry maps to a read of time, species and quantity: 1 is density, 2 temperature, and 3 the
// thermal electron temperature, which is asked for under species 1. The hot electrons use another
// call, with time and bin.
TEST_F(LspWindow, ListsSpeciesQuantitiesAndReadsEachFromTheEngine)
{
    window.ShowWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(window.m_xVariableBtnGrp->isVisibleTo(&window));
    EXPECT_EQ(VariableTexts(), (QStringList{"Carbon (C) density", "Carbon (C) temperature", "Ion 2 (Al) density",
                                            "Ion 2 (Al) temperature", "Thermal electron temperature",
                                            "Hot electron density"}));
    QStringList bins;
    for (int row = 0; row < window.m_energyBinListBox->count(); ++row)
        bins << window.m_energyBinListBox->item(row)->text();
    EXPECT_EQ(bins, (QStringList{"150", "300", "600"}));

    SelectTime(2);
    const struct {
        const char* item;
        const char* read;
    } cases[] = {
        {"Carbon (C) density", "GetLspPlotData(2,1,1)"},
        {"Carbon (C) temperature", "GetLspPlotData(2,1,2)"},
        {"Ion 2 (Al) density", "GetLspPlotData(2,2,1)"},
        {"Ion 2 (Al) temperature", "GetLspPlotData(2,2,2)"},
        {"Thermal electron temperature", "GetLspPlotData(2,1,3)"},
    };
    for (const auto& c : cases) {
        SelectVariable(c.item);
        EXPECT_EQ(main.bridge.calls.back(), c.read) << c.item;
    }
    // The hot electrons need a bin: nothing is read until one is chosen.
    const std::size_t reads = main.bridge.calls.size();
    SelectVariable("Hot electron density");
    EXPECT_EQ(main.bridge.calls.size(), reads);
    EXPECT_TRUE(window.m_energyBinListBox->isEnabled());
    // Rows and the window's own bin number count from 0 but the engine's bins from 1, so row 1 is
    // read as bin 2. Its title shows 300, the middle of 200 and 400.
    window.m_energyBinListBox->setCurrentRow(1);
    EXPECT_EQ(main.bridge.calls.back(), "GetLspHydroData(2,2)");
    TVNSPlotWindow* hot = window.GetPlotWindows().last();
    EXPECT_EQ(hot->windowTitle(), "Hot electron density, bin value = 300, t = 1.5e-09s");
    EXPECT_EQ(hot->GetEnergyBin(), 1);
    EXPECT_TRUE(hot->GetEnergyAction()->isVisible());
    EXPECT_EQ(hot->GetGraphWidget()->GetActiveLayer()->GetAxisTitles().mid(0, 2), (QStringList{"cm", "cm"}));

    // A second bin has its own window; both follow the time.
    window.m_energyBinListBox->setCurrentRow(2);
    // Five windows for the quantities selected in the loop and one for each of the two bins.
    EXPECT_EQ(window.GetPlotWindows().size(), 7);
    EXPECT_EQ(main.bridge.calls.back(), "GetLspHydroData(2,3)");
    SelectTime(3);
    EXPECT_EQ(main.bridge.Count("GetLspHydroData(3,2)"), 1);
    EXPECT_EQ(main.bridge.Count("GetLspHydroData(3,3)"), 1);
    SelectVariable("Carbon (C) density");
    EXPECT_FALSE(window.m_energyBinListBox->isEnabled());
    EXPECT_TRUE(plotMessages.Texts().isEmpty());
}

// In this format the species share one temperature. It is read as quantity 2 of a species numbered
// one past the last, 3 for the two species here.
TEST_F(Lsp2Window, ListsDensitiesThenTemperatureOfTheSpeciesAfterTheLast)
{
    window.ShowWindow();
    EXPECT_EQ(VariableTexts(), (QStringList{"Carbon (C) density", "Ion 2 (Al) density", "Temperature",
                                            "Hot electron density"}));
    SelectTime(1);
    const struct {
        const char* item;
        const char* read;
    } cases[] = {
        {"Carbon (C) density", "GetLspPlotData(1,1,1)"},
        {"Ion 2 (Al) density", "GetLspPlotData(1,2,1)"},
        {"Temperature", "GetLspPlotData(1,3,2)"},
    };
    for (const auto& c : cases) {
        SelectVariable(c.item);
        EXPECT_EQ(main.bridge.calls.back(), c.read) << c.item;
    }
}

TEST_F(LspWindow, APickedZoneOpensItsEnergyDistribution)
{
    window.ShowWindow();
    SelectTime(1);
    window.m_energyBinListBox->setCurrentRow(0);
    SelectVariable("Hot electron density");
    TVNSPlotWindow* hot = window.GetPlotWindows().last();
    hot->GetGraphWidget()->SetCursorMode(3);
    // The last number is the picked zone, counted from 0. Zone 1 is the second cell, whose centre
    // at 1.5, 0.5 appears in the title.
    hot->GetGraphWidget()->GetSelectedItem().Set(4, 0, 1);
    hot->GetEnergyAction()->trigger();
    ASSERT_EQ(hot->GetChildWindows().size(), 1);
    TVNSPlotWindow* distribution = hot->GetChildWindows().first();
    EXPECT_EQ(distribution->windowTitle(), "Hot Electron Density, x = 1.5, y = 0.5, t = 1e-09s");
    EXPECT_EQ(main.bridge.calls.back(), "GetLspHotDataPerZone(1,1)");
    auto* plot = dynamic_cast<VPlotData*>(distribution->GetGraphWidget()->GetActiveLayer()->GetFirstPlot());
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->GetXValues().Values(), (std::vector<double>{150, 300, 600}));
    // The sums are written in the same order as in the fixture's function, so they round alike and
    // can be compared exactly.
    EXPECT_EQ(plot->GetYValues().Values(), (std::vector<double>{1e18 + 1e16 + 1, 2e18 + 1e16 + 1, 3e18 + 1e16 + 1}));

    // The next time re-titles and re-reads the distribution.
    SelectTime(2);
    EXPECT_EQ(distribution->windowTitle(), "Hot Electron Density, x = 1.5, y = 0.5, t = 1.5e-09s");
    EXPECT_EQ(main.bridge.calls.back(), "GetLspHotDataPerZone(2,1)");
}

// Each way to get no plot returns null, and the count of engine reads tells how far the attempt
// went: an invalid zone and an unreadable bin text are turned down before the engine is asked.
TEST_F(LspWindow, NoDistributionForAZoneOutsideTheMeshOrAFailedRead)
{
    // The window opens at the first time, but here its mesh cannot be read.
    main.bridge.gridStatus = 1;
    window.ShowWindow();
    main.bridge.gridStatus = 0;
    QString title;
    VGLGraphWidget graph(nullptr, "X", "Y", "Z", 1, nullptr);
    EXPECT_EQ(window.MakeEnergyDistributionPlot(0, &graph, title), nullptr) << "no time drawn yet";
    SelectVariable("Carbon (C) density");
    // Going to time 2 and back forces a draw of time 1, which may still be the current item from
    // the failed opening and would then signal no change.
    SelectTime(2);
    SelectTime(1);
    // The plane has zones 0 and 1, so 2 is the first one past the end and -1 lies before the
    // start.
    for (const int zone : {5, 2, -1})
        EXPECT_EQ(window.MakeEnergyDistributionPlot(zone, &graph, title), nullptr) << zone;
    EXPECT_EQ(main.bridge.Count("GetLspHotDataPerZone"), 0);
    main.bridge.readStatus = 1;
    EXPECT_EQ(window.MakeEnergyDistributionPlot(0, &graph, title), nullptr);
    // The title is filled in before the read, so it is set even though no plot came back.
    EXPECT_EQ(title, "Hot Electron Density, x = 0.5, y = 0.5, t = 1e-09s");
    main.bridge.readStatus = 0;
    window.m_energyBinListBox->item(1)->setText("n/a");
    EXPECT_EQ(window.MakeEnergyDistributionPlot(0, &graph, title), nullptr) << "a bin text that is no number";
    // The one read counted is the refused one above; the bin text "n/a" added none.
    EXPECT_EQ(main.bridge.Count("GetLspHotDataPerZone"), 1);
}

}  // namespace
}  // namespace didevod::test
