// Playing the times of a simulation-file data window: the play timer steps
// the shown plot windows, which draw with OpenGL between the steps.

#include "tests/display/hydro_data_fixtures.h"

#include <QTest>

#include <gtest/gtest.h>

namespace didevod::test {
namespace {

using ExodusWindowPlay = ExodusWindowFixture;

TEST_F(ExodusWindowPlay, PlayRunsToTheEndAndStopEndsAPlayAtTheNextTick)
{
    window.SetPlayInterval(10);
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    // The first press after the window was shown plays at once.
    Button("m_playForwardsButton")->click();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "2");
    EXPECT_TRUE(Button("m_stopButton")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Button("m_stopButton")->isEnabled(); }, 2000));
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "3");
    EXPECT_EQ(PlotWindow("TEMP")->GetTimeIndex(), 2);

    // Backwards, stopped after the first step: the next tick only ends it.
    window.SetPlayInterval(50);
    Button("m_playBackwardsButton")->click();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "2");
    Button("m_stopButton")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Button("m_stopButton")->isEnabled(); }, 2000));
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "2");
    EXPECT_FALSE(window.IsStopRequested());

    // At the first time, playing backwards only disables Stop.
    Button("m_firstTimeButton")->click();
    window.OnPlayBackwardsButton();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "1");
    EXPECT_FALSE(Button("m_stopButton")->isEnabled());
}

TEST_F(ExodusWindowPlay, HidingTheWindowEndsAPlayAndTheNextShowPlaysAtOnce)
{
    window.SetPlayInterval(60000);
    window.ShowWindow();
    Select("TEMP(electron temperature)", 1);
    window.OnPlayForwardsButton();
    window.hide();
    EXPECT_FALSE(PlotWindow("TEMP")->isVisible());
    EXPECT_FALSE(window.IsStopRequested());
    window.ShowWindow();
    // The windows of the previous show are gone; the new show opens on its
    // first variable at its first time.
    ASSERT_EQ(window.GetPlotWindows().size(), 1);
    EXPECT_EQ(window.GetPlotWindows().first()->GetTimeIndex(), 0);
    Select("TEMP(electron temperature)", 1);
    window.OnPlayForwardsButton();
    EXPECT_EQ(window.m_timesListView->currentItem()->text(0), "2");
}

}  // namespace
}  // namespace didevod::test
