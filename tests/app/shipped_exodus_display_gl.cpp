// Display > Hydro Data and Display > Detector-Target Orientation open for
// every shipped EXODUS-II example in the set-up window, whose files name
// their coordinates but hold no nodal variables; the one-dimensional
// example's temperature plot follows the file's values from time to time,
// and the particle-in-cell example plots the density of its ion species.
// The windows draw with OpenGL: the executable runs on a virtual X screen.

#include "display/exodus_plot_wgt_impl.h"
#include "display/lsp_plot_wgt_impl.h"
#include "plot/contour_plot.h"
#include "display/tvns_plot_window.h"
#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "tests/app/shipped_example_window.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>


namespace didevod::test {
namespace {

// The item `text` of the Display menu as the menu shows it.
QAction* DisplayItem(const TSMainWindow& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() != QStringLiteral("&Display"))
            continue;
        emit menu->menu()->aboutToShow();
        for (QAction* item : menu->menu()->actions()) {
            if (item->text() == text)
                return item;
        }
    }
    return nullptr;
}

class ShippedExodusDisplay : public testing::TestWithParam<const char*> {};

TEST_P(ShippedExodusDisplay, TheHydroDataAndDetectorTargetWindowsOpen)
{
    ShippedExampleWindow example(GetParam());
    TSMainWindow& window = *example.window;
    ASSERT_TRUE(window.IsOpenGLAvailable());
    for (const auto& [item, name] : {std::pair{"Hydro Data", "exo window"},
                                     std::pair{"Detector-Target Orientation", "view LOS"}}) {
        SCOPED_TRACE(item);
        QAction* action = DisplayItem(window, QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_TRUE(window.FindDisplayWindow(QString::fromLatin1(name))->isVisible());
    }
    EXPECT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();
}

TEST(ShippedHydroData, TheTemperatureAxisFollowsTheFileToTheSecondTime)
{
    // exodus_1d.exo: te from 100 to 300 eV at the first time, 200 to 600 eV
    // at the second.
    ShippedExampleWindow example("exodus_1d.spw");
    TSMainWindow& window = *example.window;
    ASSERT_TRUE(window.IsOpenGLAvailable());
    QAction* action = DisplayItem(window, QStringLiteral("Hydro Data"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    auto* data = qobject_cast<ExodusPlotWgtImpl*>(window.FindDisplayWindow(QStringLiteral("exo window")));
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->m_variablesListBox->currentItem()->text().startsWith(QStringLiteral("te(")));
    ASSERT_EQ(data->GetPlotWindows().size(), 1);
    const VGraphLayer* layer = data->GetPlotWindows().first()->GetGraphWidget()->GetActiveLayer();
    const AxisData& y = layer->GetAxis(1)->GetAxisData();
    EXPECT_LT(y.GetMax(), 600);
    EXPECT_GE(y.GetMax(), 300);

    data->findChild<QPushButton*>(QStringLiteral("m_nextTimeButton"))->click();
    ASSERT_EQ(data->m_timesListView->currentItem()->text(0), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(layer->GetDataMax().y(), 600);
    EXPECT_GE(y.GetMax(), 600) << "the curve stays inside the frame";
    EXPECT_LE(y.GetMin(), 200);
    EXPECT_GT(y.GetMin(), 0) << "yet the axis is not widened beyond the data's own ticks";
    EXPECT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();
}

// carbon_hot_electrons.lsp: one ion species of 21874.66 electron masses
// (12.0 amu) at 5e20 cm^-3 in every zone at both times, 0.5 and 1 ns. No
// run has stored its materials: the window plots the density all the same.
TEST(ShippedHydroData, TheParticleInCellExamplePlotsTheDensityOfItsIonSpecies)
{
    ShippedExampleWindow example("lsp_hot_electrons.spw");
    TSMainWindow& window = *example.window;
    ASSERT_TRUE(window.IsOpenGLAvailable());
    QAction* action = DisplayItem(window, QStringLiteral("Hydro Data"));
    ASSERT_NE(action, nullptr);
    action->trigger();
    auto* data = qobject_cast<LSPPlotWgtImpl*>(window.FindDisplayWindow(QStringLiteral("lsp window")));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetPlotWindows().size(), 1);
    const TVNSPlotWindow* density = data->GetPlotWindows().first();
    EXPECT_EQ(density->windowTitle(), QStringLiteral("Ion 1 (12.00) density, t = 5e-10s"));
    const auto* plot = dynamic_cast<VContourPlot*>(density->GetGraphWidget()->GetActiveLayer()->GetFirstPlot());
    ASSERT_NE(plot, nullptr) << "an empty plot";
    double max = 0.0;
    double min = 0.0;
    plot->GetCellDataRange(max, min);
    const double gramsPerCubicCentimetre = 5e20 * 21874.66 * 9.11e-28 / 1.661e-24 / 6.022e23;
    EXPECT_NEAR(min, gramsPerCubicCentimetre, 1e-3 * gramsPerCubicCentimetre);
    EXPECT_NEAR(max, gramsPerCubicCentimetre, 1e-3 * gramsPerCubicCentimetre);

    data->findChild<QPushButton*>(QStringLiteral("m_nextTimeButton"))->click();
    EXPECT_EQ(density->windowTitle(), QStringLiteral("Ion 1 (12.00) density, t = 1e-09s"));
    EXPECT_TRUE(example.dialogs.messages.empty()) << example.dialogs.Texts().front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExodusDisplay, testing::ValuesIn(kShippedExodusExamples), ExampleName);

}  // namespace
}  // namespace didevod::test
