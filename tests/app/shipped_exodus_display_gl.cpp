// Display > Hydro Data and Display > Detector-Target Orientation open for
// every shipped EXODUS-II example in the set-up window, whose files name
// their coordinates but hold no nodal variables; the one-dimensional
// example's temperature plot follows the file's values from time to time.
// The windows draw with OpenGL: the executable runs on a virtual X screen.

#include "display/exodus_plot_wgt_impl.h"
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

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExodusDisplay, testing::ValuesIn(kShippedExodusExamples), ExampleName);

}  // namespace
}  // namespace didevod::test
