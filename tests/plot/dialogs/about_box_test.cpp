/*
 * Checks the about box in two states: constructed directly it shows its built-in texts and
 * picture, and MakePlotAboutBox returns one whose version label equals the library's version text.
 */
#include "plot/about_box.h"
#include "plot/plot_version.h"
#include "tests/plot/plot_test_support.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace didevod::test;

TEST(AboutBox, ShowsTheLibraryAndItsVersionOnceTheHelpMenuSetsIt)
{
    PlotTestApplication();
    DlgAboutBase plain;
    EXPECT_EQ(plain.windowTitle(), "About VeltarPlot");
    EXPECT_EQ(plain.m_versionLabel->text(), "Version: 3.0.0");
    EXPECT_EQ(plain.TextLabel1_2_2->text(), "VeltarPlot");
    EXPECT_EQ(plain.TextLabel1_2_2_2->text(), "A general purpose plot library.");
    EXPECT_EQ(plain.pixmapLabel1->pixmap().size(), QSize(240, 192));
    EXPECT_GE(plain.width(), 476);

    // The box has no parent widget to delete it, so the unique_ptr does.
    const std::unique_ptr<DlgAboutBase> box(MakePlotAboutBox());
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_EQ(box->m_versionLabel->text(), "Version 4.2.4");
    EXPECT_EQ(box->m_versionLabel->text(), GetVeltarPlotVersion());
}

}  // namespace
