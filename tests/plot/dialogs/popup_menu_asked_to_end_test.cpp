// A popup menu run through the library's entry triggers its chosen action
// inside its own loop; a choice made once the program is asked to end (a
// real SIGTERM through the program's handler) must trigger nothing.

#include "plot/blocking_calls.h"
#include "tests/plot/plot_test_support.h"
#include "tests/plot/requested_termination.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace didevod::test;

// The moment the termination request is raised, relative to the menu's run; None is the baseline
// in which a choice must still trigger.
enum class Request { None, BeforeTheMenu, WhileItIsOpen };
enum class Choice { ReturnKey, MouseClick };

void ChooseByKey(QMenu& menu, QAction* item)
{
    // Return acts on the menu's current action, so the item has to be made active before the key
    // is delivered.
    menu.setActiveAction(item);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &press);
}

void ChooseByMouse(QMenu& menu, QAction* item)
{
    // The item's centre in the menu's own coordinates, so the press and the release both land on
    // it; the global position is derived from the same point.
    const QPointF at = menu.actionGeometry(item).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The held buttons describe the state after the event: the left button is down after the
        // press and up after the release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, menu.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&menu, &event);
    }
}

TEST(PopupMenuAskedToEnd, AChoiceMadeOnceTheProgramIsAskedToEndTriggersNothing)
{
    PlotTestApplication();
    struct Case {
        const char* what;
        Request request;
        Choice choice;
        int menusRun;
        int triggered;
        bool answered;  // RunPlotMenu returned the chosen item
    };
    const Case cases[] = {
        {"by key, no request", Request::None, Choice::ReturnKey, 1, 1, true},
        {"by mouse, no request", Request::None, Choice::MouseClick, 1, 1, true},
        {"request before the menu", Request::BeforeTheMenu, Choice::ReturnKey, 0, 0, false},
        {"by key, request while open", Request::WhileItIsOpen, Choice::ReturnKey, 1, 0, false},
        {"by mouse, request while open", Request::WhileItIsOpen, Choice::MouseClick, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMenu menu;
        QAction* item = menu.addAction(QStringLiteral("Sort"));
        int triggered = 0;
        QObject::connect(item, &QAction::triggered, [&] { ++triggered; });
        // Declared outside the runner so that a request raised while the menu is open lasts past
        // the runner's return, until the end of this case.
        std::optional<RequestedTermination> termination;
        if (c.request == Request::BeforeTheMenu) {
            termination.emplace();
        }
        int menusRun = 0;
        // As exec would: the menu shown, chosen in, its choice returned.
        SetPlotMenuRunner([&](QMenu& shown, const QPoint& at) -> QAction* {
            // Expected to stay at 0 when the request came first: RunPlotMenu must then return
            // without calling the runner.
            ++menusRun;
            QAction* chosen = nullptr;
            QObject::connect(&shown, &QMenu::triggered, [&](QAction* action) { chosen = action; });
            shown.popup(at);
            if (c.request == Request::WhileItIsOpen) {
                termination.emplace();
            }
            c.choice == Choice::ReturnKey ? ChooseByKey(shown, item) : ChooseByMouse(shown, item);
            shown.hide();
            return chosen;
        });
        const QAction* answer = RunPlotMenu(menu, QPoint(100, 100));
        // The runner captures this iteration's locals by reference, so it is removed before they
        // go out of scope.
        SetPlotMenuRunner(nullptr);
        EXPECT_EQ(menusRun, c.menusRun);
        EXPECT_EQ(triggered, c.triggered);
        EXPECT_EQ(answer == item, c.answered);
    }
}

}  // namespace
