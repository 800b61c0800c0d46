/*
 * Window messages meant for a hosted control are put to two uses: mouse messages become Qt mouse
 * events of the client widget, and certain keys are offered to the control's accelerators. The two
 * decisions, wantsKeyMessage and translateMouseMessage, are first checked alone through tables.
 * The fixture then hosts a recording control, gives it a child window and posts real messages to
 * it. Their effect shows only once a message is taken from the queue, so the fixture's deliver
 * always posts and then peeks.
 */
#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include "win32/ax_client_widget.h"
#include "win32/ax_host_site.h"
#include "win32/host_message_hook.h"

#include <QCursor>
#include <QMouseEvent>

namespace didevod::test {
namespace {

// Key, message and modifiers decide together. Tab is wanted going down but not coming up. Control
// makes the letter A wanted but not the down arrow, and a system key-up counts for VK_MENU but not
// for F.
TEST(KeyMessageTest, ControlsGetTheKeysTheyHandleThemselves)
{
    struct Case {
        UINT message;
        int key;
        Qt::KeyboardModifiers held;
        bool wanted;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_TAB, Qt::NoModifier, true},
        {WM_KEYDOWN, VK_DELETE, Qt::NoModifier, true},
        {WM_KEYDOWN, 'A', Qt::NoModifier, false},
        {WM_KEYDOWN, VK_LEFT, Qt::ShiftModifier, false},
        {WM_KEYDOWN, VK_DOWN, Qt::ControlModifier, false},
        {WM_KEYDOWN, 'A', Qt::ControlModifier, true},
        {WM_KEYDOWN, 'A', Qt::AltModifier, true},
        {WM_KEYUP, VK_TAB, Qt::NoModifier, false},
        {WM_SYSKEYDOWN, 'F', Qt::NoModifier, true},
        {WM_SYSKEYUP, VK_MENU, Qt::NoModifier, true},
        {WM_SYSKEYUP, 'F', Qt::AltModifier, false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(wantsKeyMessage(entry.message, WPARAM(entry.key), entry.held), entry.wanted)
            << entry.message << " " << entry.key;
}

// The expected buttons are those held just before the message. A left press with all three flags
// set gives right and middle, without the left. A right release with only MK_MBUTTON set gives
// right and middle, because the button let go is added back.
TEST(MouseMessageTest, MessagesBecomeQtMouseEventsWithTheStateOfTheirTime)
{
    const WPARAM allButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
    const Qt::MouseButtons all = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
    struct Row {
        UINT message;
        QEvent::Type type;
        Qt::MouseButton button;
        WPARAM flags;
        Qt::MouseButtons buttons;
    };
    const Row rows[] = {
        {WM_MOUSEMOVE, QEvent::MouseMove, Qt::NoButton, MK_RBUTTON, Qt::RightButton},
        {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton, allButtons, all & ~Qt::MouseButtons(Qt::LeftButton)},
        {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton, 0, Qt::LeftButton},
        {WM_LBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::LeftButton, MK_LBUTTON, Qt::NoButton},
        {WM_RBUTTONDOWN, QEvent::MouseButtonPress, Qt::RightButton, allButtons, all & ~Qt::MouseButtons(Qt::RightButton)},
        {WM_RBUTTONUP, QEvent::MouseButtonRelease, Qt::RightButton, MK_MBUTTON, Qt::RightButton | Qt::MiddleButton},
        {WM_RBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::RightButton, MK_RBUTTON, Qt::NoButton},
        {WM_MBUTTONDOWN, QEvent::MouseButtonPress, Qt::MiddleButton, allButtons, Qt::LeftButton | Qt::RightButton},
        {WM_MBUTTONUP, QEvent::MouseButtonRelease, Qt::MiddleButton, 0, Qt::MiddleButton},
        {WM_MBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::MiddleButton, MK_MBUTTON, Qt::NoButton},
    };
    for (const Row& row : rows) {
        // MK_SHIFT travels in the same word as the button flags, so adding it to each row shows
        // that the two are kept apart.
        const auto translated = translateMouseMessage(row.message, row.flags | MK_SHIFT, false);
        ASSERT_TRUE(translated) << row.message;
        EXPECT_EQ(translated->type, row.type) << row.message;
        EXPECT_EQ(translated->button, row.button) << row.message;
        EXPECT_EQ(translated->buttons, row.buttons) << row.message;
        EXPECT_EQ(translated->modifiers, Qt::ShiftModifier) << row.message;
    }
    // Alt has no flag in a mouse message's word, so it comes in as the separate last argument.
    EXPECT_EQ(translateMouseMessage(WM_LBUTTONDOWN, MK_CONTROL, true)->modifiers,
              Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(translateMouseMessage(WM_KEYDOWN, 0, false));
}

// Records the mouse events a widget receives.
class MouseRecorder : public QObject {
public:
    explicit MouseRecorder(QObject* watched) { watched->installEventFilter(this); }
    QList<std::pair<QEvent::Type, QPointF>> events;

protected:
    // The filter only listens. Returning false lets the event go on to the widget as if nobody
    // were watching.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (auto* mouse = dynamic_cast<QMouseEvent*>(event))
            events.append({mouse->type(), mouse->position()});
        return false;
    }
};

// Messages of a control window inside the host, taken from the queue.
class HostMessageHookTest : public ComLayerTest {
protected:
    void SetUp() override
    {
        ComLayerTest::SetUp();
        // The class must be registered before setControl, which looks for it by its class id.
        registration_ = std::make_unique<StandInRegistration>(standardMembers());
        widget_ = std::make_unique<AxClientWidget>();
        ASSERT_TRUE(widget_->setControl(StandInRegistration::classId().toString()));
        control_ = controlOf(*widget_);
        // The window is a child of the host widget's window. This makes it a window inside the
        // client, as the messages under test require.
        controlWindow_ = CreateChildWindow(windowHandleOf(widget_->site()->hostWidget()));
    }

    void TearDown() override
    {
        // The client goes before the registration of the class its control was made from.
        widget_.reset();
        registration_.reset();
        ComLayerTest::TearDown();
    }

    // Posting alone does nothing the tests can see; taking the message does. The result of the
    // first peek is asserted, so a message that never arrived is not mistaken for one that was
    // ignored.
    void deliver(HWND window, UINT message, WPARAM wParam, UINT remove = PM_REMOVE)
    {
        PostMessage(window, message, wParam, 0);
        MSG taken{};
        ASSERT_TRUE(PeekMessage(&taken, window, 0, 0, remove));
        // A message that was only looked at is still queued. It is taken here, so that the next
        // delivery does not find it first.
        if (!(remove & PM_REMOVE))
            PeekMessage(&taken, window, 0, 0, PM_REMOVE);
    }

    std::unique_ptr<StandInRegistration> registration_;
    std::unique_ptr<AxClientWidget> widget_;
    // Borrowed from the widget; it must not be used after the widget is gone.
    RecordingControl* control_ = nullptr;
    HWND controlWindow_ = nullptr;
};

TEST_F(HostMessageHookTest, MouseMessagesOfControlWindowsReachTheWidget)
{
    MouseRecorder recorder(widget_.get());
    deliver(controlWindow_, WM_LBUTTONDOWN, MK_LBUTTON);
    ASSERT_EQ(recorder.events.size(), 1);
    EXPECT_EQ(recorder.events[0].first, QEvent::MouseButtonPress);
    // The message is posted with a position of 0, so the expected place comes from the cursor,
    // mapped into the widget.
    EXPECT_EQ(recorder.events[0].second, widget_->mapFromGlobal(QPointF(QCursor::pos())));

    // The widget's own window, a message only looked at, and a window
    // outside any client are left alone.
    deliver(windowHandleOf(widget_.get()), WM_LBUTTONUP, 0);
    deliver(controlWindow_, WM_LBUTTONUP, 0, PM_NOREMOVE);
    QWidget elsewhere;
    deliver(windowHandleOf(&elsewhere), WM_LBUTTONUP, 0);
    EXPECT_EQ(recorder.events.size(), 2);  // the second is the one taken after looking
}

TEST_F(HostMessageHookTest, WantedKeysGoToTheActiveObjectsAccelerators)
{
    deliver(controlWindow_, WM_KEYDOWN, VK_TAB);
    EXPECT_TRUE(control_->oleCalls().filter(QStringLiteral("TranslateAccelerator")).isEmpty());  // not active

    auto frame = queryFace<IOleInPlaceFrame>(control_->clientSite(), IID_IOleInPlaceFrame);
    // The control has to be announced to the frame as the active object before keys can reach it.
    frame->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(control_), nullptr);
    deliver(controlWindow_, WM_KEYDOWN, VK_TAB);
    deliver(controlWindow_, WM_KEYDOWN, 'A');
    // WM_KEYDOWN is 256 and VK_TAB is 9. One entry proves that neither the Tab sent before
    // activation nor the plain A was passed on.
    EXPECT_EQ(control_->oleCalls().filter(QStringLiteral("TranslateAccelerator")),
              QStringList{QStringLiteral("TranslateAccelerator 256 9")});
    // The frame lets go of the control before TearDown destroys the widget.
    frame->SetActiveObject(nullptr, nullptr);
}

}  // namespace
}  // namespace didevod::test
