/*
 * A control's Win32 menu is merged into the menu bar of the Qt main window around it, and choosing
 * a merged item posts WM_COMMAND to the control's window. Splitting an item's text into label and
 * shortcut is checked alone first. The fixture then builds a main window with a hosted control and
 * reaches the merging through the in-place frame of the control's site. SetMenu with a menu adds
 * items after the application's own, and SetMenu without one takes just those away again.
 */
#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include "win32/ax_client_widget.h"
#include "win32/ax_host_site.h"
#include "win32/menu_merging.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace didevod::test {
namespace {

// The part after the last whitespace is split off only when it reads as a shortcut. "Print Preview
// Ctrl+Shift+P" is cut at its last space, while "Zoom Out" stays whole because "Out" is no key.
// When nothing is split off, the text is kept unchanged, including a tab at its end.
TEST(MenuTextTest, ShortcutAfterTheLastWhitespaceIsSplitOff)
{
    struct Case {
        QString text;
        QString label;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {QStringLiteral("&Save\tCtrl+S"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {QStringLiteral("Print Preview Ctrl+Shift+P"), QStringLiteral("Print Preview"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {QStringLiteral("&Open"), QStringLiteral("&Open"), QKeySequence()},
        {QStringLiteral("Zoom Out"), QStringLiteral("Zoom Out"), QKeySequence()},
        {QStringLiteral("Close\t"), QStringLiteral("Close\t"), QKeySequence()},
        {QStringLiteral("Go\tCtrl+Nowhere"), QStringLiteral("Go\tCtrl+Nowhere"), QKeySequence()},
        {QString(), QString(), QKeySequence()},
    };
    for (const Case& entry : cases) {
        const MenuItemLabel split = splitMenuText(entry.text);
        EXPECT_EQ(split.label, entry.label) << qPrintable(entry.text);
        EXPECT_EQ(split.shortcut, entry.shortcut) << qPrintable(entry.text);
    }
}

// A separator has no text worth comparing, so it appears as "-" and its place in the order can be
// checked.
QStringList textsOf(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// A control in a main window with File, View and Window menus.
class MenuMergingTest : public ComLayerTest {
protected:
    void SetUp() override
    {
        ComLayerTest::SetUp();
        window_ = std::make_unique<QMainWindow>();
        QMenuBar* bar = window_->menuBar();
        // The numbers of items all differ, so the group widths show which menu each of them was
        // counted from.
        const std::pair<const char*, int> menus[] = {{"&File", 2}, {"&Edit", 4}, {"&View", 1}, {"&Window", 3}};
        for (const auto& [title, items] : menus) {
            QMenu* menu = bar->addMenu(QString::fromLatin1(title));
            for (int item = 0; item < items; ++item)
                menu->addAction(QStringLiteral("item %1").arg(item));
        }
        registration_ = std::make_unique<StandInRegistration>(standardMembers());
        widget_ = new AxClientWidget;
        // The window takes ownership of the widget here, so widget_ is a plain pointer and is
        // never deleted by the fixture.
        window_->setCentralWidget(widget_);
        ASSERT_TRUE(widget_->setControl(StandInRegistration::classId().toString()));
        frame_ = queryFace<IOleInPlaceFrame>(controlOf(*widget_)->clientSite(), IID_IOleInPlaceFrame);
        ASSERT_TRUE(frame_);
        // This window stands for the control's own: it is given to SetMenu and receives the
        // commands.
        owner_ = CreateChildWindow(windowHandleOf(widget_));
    }

    void TearDown() override
    {
        // The frame belongs to the site of the client widget, so it is released before the window
        // takes the widget with it.
        frame_.reset();
        window_.reset();
        registration_.reset();
        // Destroying the top menu also destroys the popups attached to it, so their handles are
        // not kept.
        if (shared_)
            DestroyMenu(shared_);
        MSG left;
        // Takes whatever is still queued for any window of this thread, so that a command left by
        // one test is not found by the next.
        while (PeekMessage(&left, nullptr, 0, 0, PM_REMOVE)) {
        }
        ComLayerTest::TearDown();
    }

    // The control's shared menu: a "&Graph" popup (with a sub-menu), a plain
    // command, a separator and a bitmap item.
    HMENU sharedMenu()
    {
        // The menus are built from the inside out, because a popup can be attached only once its
        // handle exists.
        HMENU deeper = CreatePopupMenu();
        AppendMenuA(deeper, MF_STRING, 103, "Deep");
        HMENU graph = CreatePopupMenu();
        AppendMenuA(graph, MF_STRING, 101, "&Save\tCtrl+S");
        AppendMenuA(graph, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(graph, MF_POPUP, reinterpret_cast<std::uintptr_t>(deeper), "More");
        shared_ = CreateMenu();
        AppendMenuA(shared_, MF_POPUP, reinterpret_cast<std::uintptr_t>(graph), "&Graph");
        AppendMenuA(shared_, MF_STRING, 104, "Refresh");
        AppendMenuA(shared_, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(shared_, MF_BITMAP, 105, "Picture");
        return shared_;
    }

    // Finds the first action with exactly this text, in the given menu or else in the menu bar,
    // and gives null when there is none.
    QAction* merged(const QString& text, QMenu* in = nullptr) const
    {
        for (QAction* action : in ? in->actions() : window_->menuBar()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    std::unique_ptr<QMainWindow> window_;
    std::unique_ptr<StandInRegistration> registration_;
    AxClientWidget* widget_ = nullptr;
    ComPtr<IOleInPlaceFrame> frame_;
    HWND owner_ = nullptr;
    HMENU shared_ = nullptr;
};

TEST_F(MenuMergingTest, ContainerGroupsCountTheFileViewAndWindowMenus)
{
    // The six widths alternate between container and control. File, View and Window give 2, 1 and
    // 3 in the container's places, the control's places stay 0, and the 4 items of Edit are
    // counted nowhere.
    OLEMENUGROUPWIDTHS widths{};
    EXPECT_EQ(frame_->InsertMenus(nullptr, &widths), S_OK);
    EXPECT_EQ(std::vector<LONG>(std::begin(widths.width), std::end(widths.width)),
              (std::vector<LONG>{2, 0, 1, 0, 3, 0}));
    EXPECT_EQ(frame_->InsertMenus(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(frame_->RemoveMenus(nullptr), E_NOTIMPL);
}

TEST_F(MenuMergingTest, ControlMenusJoinTheMenuBarAndPostTheirCommands)
{
    ASSERT_EQ(frame_->SetMenu(sharedMenu(), nullptr, owner_), S_OK);
    // The merged items come last, in the order of the shared menu. The bitmap item has no text and
    // is left out.
    EXPECT_EQ(textsOf(window_->menuBar()->actions()),
              (QStringList{"&File", "&Edit", "&View", "&Window", "&Graph", "Refresh", "-"}));
    QMenu* graph = merged(QStringLiteral("&Graph"))->menu();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(textsOf(graph->actions()), (QStringList{"&Save", "-", "More"}));
    QAction* save = merged(QStringLiteral("&Save"), graph);
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* deep = merged(QStringLiteral("Deep"), merged(QStringLiteral("More"), graph)->menu());
    ASSERT_NE(deep, nullptr);

    // The three items lie at different depths: in a popup, in a popup within it, and directly in
    // the bar. Each must post the command number it was given in sharedMenu.
    for (const auto& [item, command] : {std::pair(save, 101), std::pair(deep, 103),
                                        std::pair(merged(QStringLiteral("Refresh")), 104)}) {
        item->trigger();
        MSG posted{};
        // The command is posted, not sent, so it has to be taken from the queue of the owner
        // window.
        ASSERT_TRUE(PeekMessage(&posted, owner_, 0, 0, PM_REMOVE)) << command;
        EXPECT_EQ(posted.message, WM_COMMAND);
        EXPECT_EQ(posted.wParam, WPARAM(command));
    }
    // The application's own items send the control nothing.
    window_->menuBar()->actions().front()->menu()->actions().front()->trigger();
    MSG none{};
    EXPECT_FALSE(PeekMessage(&none, owner_, 0, 0, PM_REMOVE));
}

TEST_F(MenuMergingTest, SetMenuWithoutAMenuRemovesOnlyTheMergedItems)
{
    ASSERT_EQ(frame_->SetMenu(sharedMenu(), nullptr, owner_), S_OK);
    // A QPointer becomes null when its object is deleted, so the later check proves that the popup
    // itself is gone and not merely out of the bar.
    QPointer<QMenu> graph = merged(QStringLiteral("&Graph"))->menu();
    EXPECT_EQ(frame_->SetMenu(nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(textsOf(window_->menuBar()->actions()), (QStringList{"&File", "&Edit", "&View", "&Window"}));
    EXPECT_FALSE(graph);
    EXPECT_EQ(textsOf(window_->menuBar()->actions().front()->menu()->actions()),
              (QStringList{"item 0", "item 1"}));
}

// Texts are read up to 256 characters.
TEST_F(MenuMergingTest, LongMenuTextsAreCut)
{
    // Kept in shared_ so that TearDown destroys this menu too.
    shared_ = CreateMenu();
    const QByteArray longText(300, 'x');
    AppendMenuA(shared_, MF_STRING, 110, longText.constData());
    ASSERT_EQ(frame_->SetMenu(shared_, nullptr, owner_), S_OK);
    // The merged item is the last in the bar. Of its 300 characters the first 256 remain.
    EXPECT_EQ(window_->menuBar()->actions().back()->text(), QString(256, u'x'));
}

TEST_F(MenuMergingTest, WithoutAMenuBarNothingIsMerged)
{
    // This widget stands in no main window, so there is no menu bar to find. The fixture's own
    // window does not help it.
    AxClientWidget lone;
    ASSERT_TRUE(lone.setControl(StandInRegistration::classId().toString()));
    auto frame = queryFace<IOleInPlaceFrame>(controlOf(lone)->clientSite(), IID_IOleInPlaceFrame);
    OLEMENUGROUPWIDTHS widths{};
    EXPECT_EQ(frame->InsertMenus(nullptr, &widths), E_NOTIMPL);
    EXPECT_EQ(frame->SetMenu(sharedMenu(), nullptr, owner_), E_NOTIMPL);
}

}  // namespace
}  // namespace didevod::test
