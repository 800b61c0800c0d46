// Display > Hydro Data and Display > Detector-Target Orientation open for
// every shipped EXODUS-II example in the set-up window, whose files name
// their coordinates but hold no nodal variables. The windows draw with
// OpenGL: the executable runs on a virtual X screen.

#include "tests/app/shipped_example_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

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

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExodusDisplay, testing::ValuesIn(kShippedExodusExamples), ExampleName);

}  // namespace
}  // namespace didevod::test
