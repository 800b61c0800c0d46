#include "tests/win32/com_test_support.h"
#include "tests/win32/stand_in_client.h"

#include "win32/ax_client_widget.h"
#include "win32/ax_host_site.h"
#include "win32/ax_host_widget.h"
#include "win32/bstr.h"
#include "win32/host_message_hook.h"
#include "win32/value_conversions.h"
#include "win32/variant.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace didevod::test {
namespace {

// Counts the layout requests posted to an object.
class LayoutRequests : public QObject {
public:
    // The watched object doesn't own the counter; Qt drops the filter by itself when the counter
    // is destroyed.
    explicit LayoutRequests(QObject* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        // False passes the event on, so the watched object still handles it and counting changes
        // nothing.
        return false;
    }
};

class AxClientWidgetTest : public ComLayerTest {
protected:
    void TearDown() override
    {
        // The widget releases its control while the class is still registered, so the registration
        // goes second.
        widget_.reset();
        registration_.reset();
        ComLayerTest::TearDown();
    }

    // A widget holding the stand-in; parent and behaviour as given.
    AxClientWidget& makeWidget(const StandInBehaviour& behaviour = {}, QWidget* parent = nullptr)
    {
        // The behaviour travels with the registration, so it must be complete before this call;
        // changing the caller's copy later isn't how a control is configured.
        StandInRegistration::Options options;
        options.behaviour = behaviour;
        registration_ = std::make_unique<StandInRegistration>(standardMembers(), options);
        widget_ = std::make_unique<AxClientWidget>(parent);
        EXPECT_TRUE(widget_->setControl(standInClass()));
        // A plain pointer without a reference of its own: it dangles once the widget lets the
        // control go, unless a test has called AddRef first.
        control_ = controlOf(*widget_);
        return *widget_;
    }

    // Starts from the client site held by the control, so a test sees the interfaces just as the
    // control would get them by QueryInterface.
    template <class Face>
    ComPtr<Face> siteFace(const IID& iid)
    {
        return queryFace<Face>(control_->clientSite(), iid);
    }

    // The ambient property as the control asks for it.
    OwnedVariant ambient(DISPID property, HRESULT* result)
    {
        // Starts out empty and owns what the site writes into it, so a returned string or font is
        // released with the value.
        OwnedVariant value;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        *result = siteFace<IDispatch>(IID_IDispatch)->Invoke(property, IID_NULL, LOCALE_SYSTEM_DEFAULT,
                                                             DISPATCH_PROPERTYGET, &none, &value.get(), nullptr,
                                                             nullptr);
        return value;
    }

    std::unique_ptr<StandInRegistration> registration_;
    std::unique_ptr<AxClientWidget> widget_;
    RecordingControl* control_ = nullptr;
};

TEST_F(AxClientWidgetTest, ControlIsSetUpInItsSiteButNotActivated)
{
    AxClientWidget& widget = makeWidget();
    const int dpi = widget.logicalDpiX();
    // Converts the 250 pixels first offered to the control into hundredths of a millimetre, 2540
    // to the inch, with half the divisor added to round to nearest. At 96 dpi this is (635000 +
    // 48) / 96 = 6615.
    const LONG offered = (2540 * 250 + dpi / 2) / dpi;
    // The order counts, as the lists are compared entry by entry. Of the ambient changes, -701 is
    // the background colour, -704 the foreground colour and -703 the font.
    const QStringList setUp{
        QStringLiteral("SetClientSite"),
        QStringLiteral("Advise"),
        QStringLiteral("SetAdvise 1 0 sink"),
        QStringLiteral("SetHostNames AXHOST null"),
        QStringLiteral("SetExtent 1 %1x%1").arg(offered),
        QStringLiteral("OnAmbientPropertyChange -701"),
        QStringLiteral("OnAmbientPropertyChange -704"),
        QStringLiteral("OnAmbientPropertyChange -703"),
        QStringLiteral("GetControlInfo 16"),
        QStringLiteral("GetUserType 2"),
        QStringLiteral("SetSite"),
    };
    // Compares just the start of the log, which leaves room for later calls; the next check then
    // looks through the whole log for an activation.
    EXPECT_EQ(control_->oleCalls().mid(0, setUp.size()), setUp);
    EXPECT_TRUE(control_->oleCalls().filter(QStringLiteral("DoVerb")).isEmpty());
    EXPECT_EQ(widget.windowTitle(), QStringLiteral("Recording Graph"));
    EXPECT_EQ(widget.focusPolicy(), Qt::StrongFocus);
    ASSERT_NE(widget.site(), nullptr);
    EXPECT_EQ(widget.findChild<QWidget*>(QStringLiteral("AxHostWidget")), widget.site()->hostWidget());
}

// The control holds the site through four faces; all are handed back, so
// control and site both go (the layer's counts show any left behind).
TEST_F(AxClientWidgetTest, ReleasingTheControlUndoesEverySiteLink)
{
    makeWidget();
    // This reference keeps the control, and with it the log, alive after the widget has released
    // it; the Release below hands it back.
    control_->AddRef();
    // Drops the calls made during set-up, so the list below holds the release sequence alone.
    control_->clearOleCalls();
    widget_->releaseControl();
    EXPECT_EQ(control_->oleCalls(), (QStringList{QStringLiteral("SetClientSite null"), QStringLiteral("Unadvise 7"),
                                                 QStringLiteral("SetAdvise 1 0 null"), QStringLiteral("SetSite null")}));
    EXPECT_EQ(widget_->site(), nullptr);
    EXPECT_EQ(widget_->findChild<QWidget*>(QStringLiteral("AxHostWidget")), nullptr);
    EXPECT_EQ(widget_->focusPolicy(), Qt::NoFocus);
    control_->Release();
    widget_->releaseControl();  // an empty widget: nothing happens
}

TEST_F(AxClientWidgetTest, AmbientPropertiesDescribeTheWidget)
{
    AxClientWidget& widget = makeWidget();
    // The colours go to the widget's own background and foreground roles, since those roles and
    // not fixed palette entries are what the expected answers follow.
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), QColor(10, 20, 30));
    palette.setColor(widget.foregroundRole(), QColor(200, 100, 50));
    widget.setPalette(palette);
    widget.setFont(QFont(QStringLiteral("Serif"), 14));

    struct Row {
        DISPID property;
        VARTYPE type;
        LONG value;
    };
    // Colours are expected as COLORREF values, with red in the lowest byte. QColor(10, 20, 30) is
    // 0A, 14, 1E in hexadecimal and so becomes 0x001E140A; QColor(200, 100, 50) becomes
    // 0x003264C8.
    const Row rows[] = {
        {DISPID_AMBIENT_BACKCOLOR, VT_UI4, 0x001E140A}, {DISPID_AMBIENT_FORECOLOR, VT_UI4, 0x003264C8},
        {DISPID_AMBIENT_MESSAGEREFLECT, VT_BOOL, 0},    {DISPID_AMBIENT_USERMODE, VT_BOOL, 1},
        {DISPID_AMBIENT_UIDEAD, VT_BOOL, 0},            {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, 0},
        {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, 0},      {DISPID_AMBIENT_DISPLAYASDEFAULT, VT_BOOL, 0},
        {DISPID_AMBIENT_SUPPORTSMNEMONICS, VT_BOOL, 1}, {DISPID_AMBIENT_AUTOCLIP, VT_BOOL, 1},
    };
    for (const Row& row : rows) {
        HRESULT result = E_FAIL;
        const OwnedVariant value = ambient(row.property, &result);
        EXPECT_EQ(result, S_OK) << row.property;
        EXPECT_EQ(value->vt, row.type) << row.property;
        // The type decides which union member is read: boolVal is 16 bits wide, so reading ulVal
        // for a boolean would take in bytes that the answer need not have set.
        EXPECT_EQ(row.type == VT_BOOL ? LONG(value->boolVal) : LONG(value->ulVal), row.value) << row.property;
    }

    HRESULT result = E_FAIL;
    const OwnedVariant name = ambient(DISPID_AMBIENT_DISPLAYNAME, &result);
    EXPECT_EQ(name->vt, VT_BSTR);
    EXPECT_EQ(BSTRToQString(name->bstrVal), QStringLiteral("Recording Graph"));
    const OwnedVariant font = ambient(DISPID_AMBIENT_FONT, &result);
    ASSERT_EQ(font->vt, VT_DISPATCH);
    // The font arrives as a dispatch pointer, so IFont has to be queried from it before it can be
    // turned back into a QFont.
    ComPtr<IFont> described = queryFace<IFont>(font->pdispVal, IID_IFont);
    EXPECT_EQ(IFontToQFont(described.get()).family(), QStringLiteral("Serif"));

    // An ambient property the site doesn't offer is refused, which tells a control to fall back on
    // its own default.
    ambient(-700, &result);
    EXPECT_EQ(result, DISP_E_MEMBERNOTFOUND);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The user mode is a property the site does answer, as the rows above show, so the refusal
    // here comes from the null result pointer.
    EXPECT_EQ(siteFace<IDispatch>(IID_IDispatch)
                  ->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
              E_POINTER);
}

TEST_F(AxClientWidgetTest, ChangesOfTheWidgetReachTheControlAsAmbientChanges)
{
    AxClientWidget& widget = makeWidget();
    struct Case {
        std::function<void()> change;
        QStringList calls;
    };
    // One change can lead to several notifications: a new palette announces background and
    // foreground separately, in that order. Disabling the widget is announced as a change of -710,
    // the UI-dead property.
    const Case cases[] = {
        {[&] { widget.setEnabled(false); }, {QStringLiteral("OnAmbientPropertyChange -710")}},
        {[&] { widget.setFont(QFont(QStringLiteral("Serif"), 17)); }, {QStringLiteral("OnAmbientPropertyChange -703")}},
        {[&] { widget.setPalette(QPalette(Qt::darkGreen)); },
         {QStringLiteral("OnAmbientPropertyChange -701"), QStringLiteral("OnAmbientPropertyChange -704")}},
    };
    for (const Case& entry : cases) {
        // Each case starts from an empty log, so neither the set-up nor the case before it shows
        // up in the comparison.
        control_->clearOleCalls();
        entry.change();
        EXPECT_EQ(control_->oleCalls().filter(QStringLiteral("Ambient")), entry.calls);
    }
    HRESULT result = E_FAIL;
    // The first case left the widget disabled and nothing has enabled it since, so the site now
    // reports a dead user interface.
    EXPECT_EQ(ambient(DISPID_AMBIENT_UIDEAD, &result)->boolVal, 1);
}

TEST_F(AxClientWidgetTest, SizeHintIsTheSizeTheControlTakes)
{
    struct Case {
        DWORD miscStatus;
        QSize answered;  // pixels; empty: whatever it was offered
        QSize hint;
        bool hostShown;
    };
    // In the first row the control accepts the offered 250 by 250. In the second its own answer of
    // 300 by 200 wins. The third gives the same answer but is invisible at run time, so the hint
    // shrinks to nothing and the host stays hidden even when the widget is shown.
    const Case cases[] = {
        {0, QSize(), QSize(250, 250), true},
        {0, QSize(300, 200), QSize(300, 200), true},
        {OLEMISC_INVISIBLEATRUNTIME, QSize(300, 200), QSize(0, 0), false},
    };
    for (const Case& entry : cases) {
        // The answer must be given in himetric units before the tested widget exists, so a
        // throwaway widget supplies the resolution.
        QWidget probe;
        StandInBehaviour behaviour;
        behaviour.miscStatus = entry.miscStatus;
        // A default QSize is -1 by -1 and counts as empty, which leaves extentAnswer unset for the
        // first row.
        if (!entry.answered.isEmpty())
            behaviour.extentAnswer = {pixelsToHimetric(entry.answered.width(), probe.logicalDpiX()),
                                      pixelsToHimetric(entry.answered.height(), probe.logicalDpiY())};
        AxClientWidget& widget = makeWidget(behaviour);
        EXPECT_EQ(widget.sizeHint(), entry.hint);
        EXPECT_EQ(widget.minimumSizeHint(), entry.hint);
        widget.show();
        EXPECT_EQ(widget.site()->hostWidget()->isVisible(), entry.hostShown);
        // makeWidget replaces the registration before it replaces the widget, so the old widget
        // has to go here, while its class is still registered.
        widget_.reset();
    }
}

TEST_F(AxClientWidgetTest, OnlyAWidgetWithAParentAsksItForALayout)
{
    QWidget parent;
    LayoutRequests parentRequests(&parent);
    makeWidget({}, &parent);
    // Delivers the posted request at once, without running an event loop.
    QCoreApplication::sendPostedEvents(&parent, QEvent::LayoutRequest);
    EXPECT_EQ(parentRequests.count, 1);

    // Both the parent and widget_ would delete this widget. Resetting the pointer now takes it out
    // of its parent before the parent leaves scope; otherwise it would be deleted twice. The
    // registration stays, as the orphan needs it.
    widget_.reset();
    auto orphan = std::make_unique<AxClientWidget>();
    LayoutRequests orphanRequests(orphan.get());
    EXPECT_TRUE(orphan->setControl(standInClass()));
    // A null receiver delivers the pending layout requests of every object in this thread, so a
    // request posted to the orphan couldn't be missed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(orphanRequests.count, 0);
    // Its host is shown inside the hidden widget: nothing appears on screen.
    EXPECT_FALSE(orphan->site()->hostWidget()->isHidden());
    // isHidden tells whether the host itself was hidden, isVisible whether its ancestors are shown
    // too; a shown child of a hidden widget answers false to both.
    EXPECT_FALSE(orphan->site()->hostWidget()->isVisible());
}

TEST_F(AxClientWidgetTest, GrabbingTheHostShowsTheControlsPictureOnWhite)
{
    StandInBehaviour behaviour;
    behaviour.drawColour = QColor(20, 90, 160);
    AxClientWidget& widget = makeWidget(behaviour);
    widget.resize(120, 80);
    // Grabbing renders the host without putting it on screen. The size check also shows that the
    // host has followed the widget's resize although neither was shown.
    const QImage picture = widget.site()->hostWidget()->grab().toImage();
    ASSERT_EQ(picture.size(), QSize(120, 80));
    // Two points on the same row tell the layers apart: the left one has the colour the control
    // draws, the right one the white that the host puts beneath it.
    EXPECT_EQ(picture.pixelColor(10, 40), behaviour.drawColour);
    EXPECT_EQ(picture.pixelColor(110, 40), QColor(Qt::white));
    EXPECT_TRUE(control_->oleCalls().contains(QStringLiteral("Draw 1 -1 0 0 120 80")));
}

TEST_F(AxClientWidgetTest, PropertyInterfacesComeWrappedAsChildrenOfTheWidget)
{
    QList<ControlMember> members = standardMembers();
    members.append({QStringLiteral("Child"), 40, MemberKind::Get, {VT_DISPATCH}});
    // makeWidget registers the standard members alone, so this test makes its own registration
    // with the extra dispatch property.
    registration_ = std::make_unique<StandInRegistration>(members);
    widget_ = std::make_unique<AxClientWidget>();
    ASSERT_TRUE(widget_->setControl(standInClass()));
    OwnedVariant child;
    child->vt = VT_DISPATCH;
    // As with any new COM object here, the variant takes over the first reference, so there is no
    // AddRef.
    child->pdispVal = new RecordingControl(standardMembers(), {}, QUuid::createUuid());
    controlOf(*widget_)->setValue(40, child);
    QObject* wrapper = widget_->property("Child").value<QObject*>();
    ASSERT_NE(dynamic_cast<AxClientObject*>(wrapper), nullptr);
    EXPECT_EQ(wrapper->parent(), widget_.get());
    EXPECT_EQ(wrapper->objectName(), QStringLiteral("Child"));
}

// Meta objects of one control class differ by the class that carries them:
// a widget's derive from QWidget's, so Qt finds its widget members and casts.
TEST_F(AxClientWidgetTest, WidgetsMetaObjectsDeriveFromQWidgets)
{
    // Without a control there is no generated class yet, and the two kinds must already differ in
    // their base.
    AxClientObject emptyObject;
    AxClientWidget emptyWidget;
    EXPECT_EQ(emptyObject.metaObject()->superClass(), &QObject::staticMetaObject);
    EXPECT_EQ(emptyWidget.metaObject()->superClass(), &QWidget::staticMetaObject);

    AxClientWidget& widget = makeWidget();
    AxClientObject object;
    ASSERT_TRUE(object.setControl(standInClass()));
    // Both carry the same control class, so a meta object shared by class alone would give one of
    // them the wrong base.
    EXPECT_NE(object.metaObject(), widget.metaObject());
    EXPECT_STREQ(widget.metaObject()->className(), "AxClientWidget");
    EXPECT_EQ(widget.metaObject()->superClass(), &QWidget::staticMetaObject);
    // Going through QObject* makes the cast search the meta object chain at run time; from the
    // widget type itself the compiler could settle it.
    EXPECT_EQ(qobject_cast<QWidget*>(static_cast<QObject*>(&widget)), &widget);
    // minimumWidth belongs to QWidget and Value to the control, so the two writes check that
    // inherited and generated properties are both reached through one meta object.
    ASSERT_TRUE(widget.setProperty("minimumWidth", 42));
    EXPECT_EQ(widget.minimumWidth(), 42);
    ASSERT_TRUE(widget.setProperty("Value", 6));
    EXPECT_EQ(control_->invokes().back().arguments[0]->lVal, 6);
}

TEST_F(AxClientWidgetTest, OneMessageHookServesEverySite)
{
    // Counts are compared with this starting value, so hooks that exist for other reasons don't
    // disturb the test.
    const int hooks = installedHookCount();
    registration_ = std::make_unique<StandInRegistration>(standardMembers());
    AxClientWidget first;
    AxClientWidget second;
    ASSERT_TRUE(first.setControl(standInClass()));
    EXPECT_EQ(installedHookCount(), hooks + 1);
    ASSERT_TRUE(second.setControl(standInClass()));
    // Users go up with each hosted control while the hook count stays at one more than before, so
    // the hook is shared and counted by its users.
    EXPECT_EQ(hostMessageHookUsers(), 2);
    EXPECT_EQ(installedHookCount(), hooks + 1);
    // The second site still needs the hook, so the first release must leave it in place; the last
    // one removes it.
    first.releaseControl();
    EXPECT_EQ(installedHookCount(), hooks + 1);
    second.releaseControl();
    EXPECT_EQ(hostMessageHookUsers(), 0);
    EXPECT_EQ(installedHookCount(), hooks);
}

// What a control in place does with its site; these matter only for a
// visible control.
TEST_F(AxClientWidgetTest, FocusActivatesTheControlThroughTheActivationTimer)
{
    AxClientWidget& widget = makeWidget();
    AxHostWidget* host = widget.site()->hostWidget();
    // The size returns in the expected activation call, whose rectangle is 0 0 100 60.
    host->resize(100, 60);
    // The event is sent directly because the widget is never shown and so wouldn't receive real
    // focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(host, &focusIn);
    EXPECT_TRUE(host->activationPending());
    EXPECT_TRUE(control_->oleCalls().filter(QStringLiteral("DoVerb")).isEmpty());
    // Runs the event loop until the timer has fired. Focus just starts the timer, so the verb
    // can't be in the log before this; -4 is OLEIVERB_UIACTIVATE.
    QTRY_VERIFY(!host->activationPending());
    EXPECT_EQ(control_->oleCalls().filter(QStringLiteral("DoVerb")),
              QStringList{QStringLiteral("DoVerb -4 0 0 0 100 60")});
}

TEST_F(AxClientWidgetTest, FrameAnswersForTheActiveObjectStatusTextAndModelessState)
{
    QMainWindow window;
    // Declared after the window and so destroyed before it. The widget, a child of the window,
    // would then outlive its registration, which is why the test deletes it by hand at the end.
    StandInRegistration standIn(standardMembers());
    auto* widget = new AxClientWidget(&window);
    window.setCentralWidget(widget);
    ASSERT_TRUE(widget->setControl(standInClass()));
    RecordingControl* control = controlOf(*widget);
    ComPtr<IOleInPlaceFrame> frame = queryFace<IOleInPlaceFrame>(control->clientSite(), IID_IOleInPlaceFrame);
    ASSERT_TRUE(frame);

    EXPECT_EQ(frame->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(control), u"Active graph"), S_OK);
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Active graph"));
    EXPECT_EQ(widget->site()->activeObject(), static_cast<IOleInPlaceActiveObject*>(control));

    EXPECT_EQ(frame->SetStatusText(u"Ready"), E_NOTIMPL);  // no status bar yet
    // QMainWindow creates its status bar on the first call of statusBar(), so this line is what
    // turns the refusal above into success.
    window.statusBar();
    EXPECT_EQ(frame->SetStatusText(u"Drawing"), S_OK);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Drawing"));

    EXPECT_EQ(frame->EnableModeless(false), S_OK);
    EXPECT_FALSE(widget->site()->hostWidget()->isEnabled());
    EXPECT_EQ(frame->EnableModeless(true), S_OK);
    EXPECT_TRUE(widget->site()->hostWidget()->isEnabled());
    // Clears the active object, so the site no longer refers to the control when the widget is
    // deleted.
    EXPECT_EQ(frame->SetActiveObject(nullptr, nullptr), S_OK);
    // The frame is a reference to the site, so it is given back before the widget takes the site
    // down.
    frame.reset();
    delete widget;
}

TEST_F(AxClientWidgetTest, NullOutPointersAreRefused)
{
    makeWidget();
    auto clientSite = siteFace<IOleClientSite>(IID_IOleClientSite);
    auto controlSite = siteFace<IOleControlSite>(IID_IOleControlSite);
    auto inPlaceSite = siteFace<IOleInPlaceSite>(IID_IOleInPlaceSite);
    auto frame = siteFace<IOleInPlaceFrame>(IID_IOleInPlaceFrame);
    RECT rectangle{};
    OLEINPLACEFRAMEINFO info{};
    IOleInPlaceFrame* frameOut = nullptr;
    IOleInPlaceUIWindow* documentOut = nullptr;
    struct Call {
        const char* name;
        HRESULT result;
        HRESULT expected;
    };
    // The calls run while this array is filled, and the loop afterwards only compares.
    // GetWindowContext gets valid pointers for everything but the clipping rectangle, so one
    // missing pointer is enough for a refusal. The last two methods answer E_INVALIDARG instead of
    // E_POINTER.
    const Call calls[] = {
        {"GetMoniker", clientSite->GetMoniker(0, 0, nullptr), E_POINTER},
        {"GetContainer", clientSite->GetContainer(nullptr), E_POINTER},
        {"GetExtendedControl", controlSite->GetExtendedControl(nullptr), E_POINTER},
        {"GetWindow", inPlaceSite->GetWindow(nullptr), E_POINTER},
        {"GetWindowContext", inPlaceSite->GetWindowContext(&frameOut, &documentOut, &rectangle, nullptr, &info),
         E_POINTER},
        {"GetBorder", frame->GetBorder(nullptr), E_INVALIDARG},
        {"TranslateAccelerator", controlSite->TranslateAccelerator(nullptr, 0), E_INVALIDARG},
    };
    for (const Call& call : calls)
        EXPECT_EQ(call.result, call.expected) << call.name;
}

}  // namespace
}  // namespace didevod::test
