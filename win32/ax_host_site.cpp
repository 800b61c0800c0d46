/*
 * Acts as the container side of an embedded OLE control: it connects the control to a site, sizes
 * it, answers its callbacks and disconnects it again. The constructor makes the host widget and
 * then runs setUpControl, which leaves the control loaded but not active. The control later hands
 * over its in-place and active objects through OnInPlaceActivate and SetActiveObject, and the host
 * widget reads them to place and deactivate it. The interface pointers kept here are owned
 * references, and releaseControlInterfaces gives them all back after telling the control that the
 * site is going.
 */
#include "win32/ax_host_site.h"

#include "win32/ambient_properties.h"
#include "win32/ax_client_widget.h"
#include "win32/ax_host_widget.h"
#include "win32/com_memory.h"
#include "win32/running_objects.h"

#include <QApplication>
#include <QStatusBar>
#include <QWhatsThis>

namespace {

// The size a control is offered before it says its own, in pixels.
constexpr int offeredSize = 250;
constexpr LONG himetricPerInch = 2540;
constexpr ULONG controlInfoSize = 16;
constexpr UINT frameInfoSize = 20;

// The caller owns the returned reference and has to release it. The pointer starts as null, so an
// interface the query does not deliver comes back as null.
template <class Interface>
Interface* controlFace(AxClientWidget* widget, const IID& iid)
{
    void* face = nullptr;
    widget->queryControlInterface(iid, &face);
    return static_cast<Interface*>(face);
}

// A RECT's right and bottom edges lie just outside the area, whereas QRect::right() is one less.
// For x 0 and width 250 the right edge is 250, not 249.
RECT rectangleOf(const QRect& area)
{
    return {area.x(), area.y(), area.x() + area.width(), area.y() + area.height()};
}

}  // namespace

// Adding half the divisor rounds a positive length to the nearest unit: 250 pixels at 96 dpi give
// (635000 + 48) / 96 = 6615. A resolution of zero or less gives 0 instead of a division by zero.
LONG pixelsToHimetric(int pixels, int dotsPerInch)
{
    return dotsPerInch > 0 ? LONG((himetricPerInch * pixels + dotsPerInch / 2) / dotsPerInch) : 0;
}

// The product is formed in 64 bits because a LONG length times the resolution can exceed 32 bits.
// 6615 at 96 dpi gives (635040 + 1270) / 2540 = 250, so the offered size survives the round trip.
int himetricToPixels(LONG himetric, int dotsPerInch)
{
    return int((std::int64_t(dotsPerInch) * himetric + himetricPerInch / 2) / himetricPerInch);
}

AxHostSite::AxHostSite(AxClientWidget* widget) : widget_(widget), menus_(widget)
{
    // The host widget comes first, since setUpControl sets its focus policy and the control may
    // already ask for its window while it is given the site.
    host_ = new AxHostWidget(widget, this);
    oleObject_ = controlFace<IOleObject>(widget, IID_IOleObject);
    if (oleObject_)
        setUpControl();
    // Independent of IOleObject: a control that lacks that interface can still be given the site
    // here.
    objectWithSite_ = controlFace<IObjectWithSite>(widget, IID_IObjectWithSite);
    if (objectWithSite_)
        objectWithSite_->SetSite(static_cast<IDispatch*>(this));
}

// The control is set up but not activated.
void AxHostSite::setUpControl()
{
    // The status bits are needed first: sizeControl tests them for a control that is invisible at
    // run time, and the focus policy below depends on them.
    oleObject_->GetMiscStatus(DVASPECT_CONTENT, &miscStatus_);
    oleObject_->SetClientSite(static_cast<IOleClientSite*>(this));
    viewObject_ = controlFace<IViewObject>(widget_, IID_IViewObject);
    oleObject_->Advise(static_cast<IAdviseSink*>(this), &adviseCookie_);
    if (viewObject_)
        viewObject_->SetAdvise(DVASPECT_CONTENT, 0, static_cast<IAdviseSink*>(this));
    oleObject_->SetHostNames(u"AXHOST", nullptr);
    sizeControl();
    host_->setFocusPolicy((miscStatus_ & OLEMISC_NOUIACTIVATE) ? Qt::NoFocus : Qt::StrongFocus);

    oleControl_ = controlFace<IOleControl>(widget_, IID_IOleControl);
    if (oleControl_) {
        for (DISPID property : {DISPID_AMBIENT_BACKCOLOR, DISPID_AMBIENT_FORECOLOR, DISPID_AMBIENT_FONT})
            oleControl_->OnAmbientPropertyChange(property);
        // The structure's size has to be filled in before the control is asked to fill the rest.
        controlInfo_.cb = controlInfoSize;
        oleControl_->GetControlInfo(&controlInfo_);
    }
    LPOLESTR userType = nullptr;
    if (SUCCEEDED(oleObject_->GetUserType(USERCLASSTYPE_SHORT, &userType)) && userType)
        widget_->setWindowTitle(QString::fromUtf16(userType));
    // The control allocates the string and the caller frees it. Null is accepted, so this also
    // covers a control that gave no name.
    CoTaskMemFree(userType);
}

// The control is offered 250 × 250 pixels and says what it takes.
void AxHostSite::sizeControl()
{
    // Such a control gets a real size of 0 × 0, which differs from the -1 × -1 that stands for no
    // answer.
    if (invisibleAtRunTime()) {
        extent_ = QSize(0, 0);
        return;
    }
    const int dpiX = widget_->logicalDpiX();
    const int dpiY = widget_->logicalDpiY();
    SIZEL size{pixelsToHimetric(offeredSize, dpiX), pixelsToHimetric(offeredSize, dpiY)};
    oleObject_->SetExtent(DVASPECT_CONTENT, &size);
    // The control may round or refuse the offered size, so its own answer is what counts. If
    // GetExtent fails, extent_ keeps its earlier value.
    if (SUCCEEDED(oleObject_->GetExtent(DVASPECT_CONTENT, &size)))
        extent_ = QSize(himetricToPixels(size.cx, dpiX), himetricToPixels(size.cy, dpiY));
}

// host_ is a QPointer, so it is null here if the parent widget has already deleted the host.
// Releasing again after an earlier releaseControlInterfaces does nothing, because the pointers are
// null by then.
AxHostSite::~AxHostSite()
{
    // The host widget shows only this site's control.
    delete host_.data();
    releaseControlInterfaces();
}

// Takes the pointer by reference so that the member itself becomes null and a repeated release has
// no effect.
template <class Interface>
void AxHostSite::releaseInto(Interface*& held)
{
    if (held)
        held->Release();
    held = nullptr;
}

void AxHostSite::releaseControlInterfaces()
{
    // The control is told to drop the site while its interfaces are still held; the references are
    // released only after that.
    if (oleObject_) {
        oleObject_->SetClientSite(nullptr);
        oleObject_->Unadvise(adviseCookie_);
    }
    // The view object and the site-aware control hold this site too.
    if (viewObject_)
        viewObject_->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
    if (objectWithSite_)
        objectWithSite_->SetSite(nullptr);
    releaseInto(oleObject_);
    releaseInto(oleControl_);
    releaseInto(inPlaceObject_);
    releaseInto(activeObject_);
    releaseInto(viewObject_);
    releaseInto(objectWithSite_);
}

void AxHostSite::ambientPropertyChanged(DISPID property)
{
    if (oleControl_)
        oleControl_->OnAmbientPropertyChange(property);
}

// The control normally answers by calling OnInPlaceDeactivate, which releases inPlaceObject_, so
// the member may be null once this returns.
void AxHostSite::leaveInPlace()
{
    if (inPlaceObject_)
        inPlaceObject_->InPlaceDeactivate();
}

void AxHostSite::frameActivationChanged()
{
    if (!activeObject_)
        return;
    if (QApplication::activeModalWidget() && modelessEnabled_) {
        activeObject_->EnableModeless(false);
        modelessEnabled_ = false;
    } else if (!modelessEnabled_) {
        activeObject_->EnableModeless(true);
        modelessEnabled_ = true;
    }
    // If the widget is already gone, the control is told that the frame is inactive.
    activeObject_->OnFrameWindowActivate(widget_ && widget_->isActiveWindow());
}

void AxHostSite::enableModeless(bool enable)
{
    if (activeObject_)
        activeObject_->EnableModeless(enable);
}

// IUnknown is answered with the same base as IDispatch each time, because COM compares IUnknown
// pointers to identify an object. The bases shared by several interfaces, IOleWindow and
// IOleInPlaceUIWindow, are each answered through one fixed derived interface.
HRESULT AxHostSite::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch)
        return answerFace(static_cast<IDispatch*>(this), object);
    if (iid == IID_IOleClientSite)
        return answerFace(static_cast<IOleClientSite*>(this), object);
    if (iid == IID_IOleControlSite)
        return answerFace(static_cast<IOleControlSite*>(this), object);
    if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        return answerFace(static_cast<IOleInPlaceSite*>(this), object);
    if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow)
        return answerFace(static_cast<IOleInPlaceFrame*>(this), object);
    if (iid == IID_IAdviseSink)
        return answerFace(static_cast<IAdviseSink*>(this), object);
    return noFace(object);
}

// The call is treated as a read of an ambient property whatever its flags are, so it needs
// somewhere to put the result.
HRESULT AxHostSite::Invoke(DISPID member, const IID&, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*)
{
    if (!result)
        return E_POINTER;
    if (!widget_)
        return E_UNEXPECTED;
    return ambientProperty(member, *widget_, result);
}

HRESULT AxHostSite::SaveObject()
{
    return E_NOTIMPL;
}

HRESULT AxHostSite::GetMoniker(DWORD, DWORD, IMoniker** moniker)
{
    if (!moniker)
        return E_POINTER;
    *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT AxHostSite::GetContainer(IOleContainer** container)
{
    if (!container)
        return E_POINTER;
    *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT AxHostSite::ShowObject()
{
    return S_OK;
}

HRESULT AxHostSite::OnShowWindow(BOOL)
{
    return S_OK;
}

HRESULT AxHostSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

// Fetches the control's keyboard information again, since the copy taken during setup is now out
// of date.
HRESULT AxHostSite::OnControlInfoChanged()
{
    if (oleControl_) {
        controlInfo_.cb = controlInfoSize;
        oleControl_->GetControlInfo(&controlInfo_);
    }
    return S_OK;
}

HRESULT AxHostSite::LockInPlaceActive(BOOL)
{
    return S_OK;
}

HRESULT AxHostSite::GetExtendedControl(IDispatch** control)
{
    if (!control)
        return E_POINTER;
    *control = nullptr;
    return E_NOTIMPL;
}

HRESULT AxHostSite::TransformCoords(POINT*, POINTF*, DWORD)
{
    return S_OK;
}

// The message goes synchronously to the host widget's window, and S_OK then tells the control that
// it has been handled.
HRESULT AxHostSite::TranslateAccelerator(MSG* message, DWORD)
{
    if (!message)
        return E_INVALIDARG;
    SendMessage(windowHandleOf(host_), message->message, message->wParam, message->lParam);
    return S_OK;
}

HRESULT AxHostSite::OnFocus(BOOL)
{
    return S_OK;
}

HRESULT AxHostSite::ShowPropertyFrame()
{
    return E_NOTIMPL;
}

HRESULT AxHostSite::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = windowHandleOf(host_);
    return S_OK;
}

HRESULT AxHostSite::ContextSensitiveHelp(BOOL enterMode)
{
    if (enterMode)
        QWhatsThis::enterWhatsThisMode();
    else
        QWhatsThis::leaveWhatsThisMode();
    return S_OK;
}

HRESULT AxHostSite::CanInPlaceActivate()
{
    return S_OK;
}

HRESULT AxHostSite::OnInPlaceActivate()
{
    OleLockRunning(oleObject_, true, false);
    // Fetched once per activation and kept until OnInPlaceDeactivate; the host widget passes on
    // new positions only while it is set.
    if (!inPlaceObject_)
        inPlaceObject_ = controlFace<IOleInPlaceObject>(widget_, IID_IOleInPlaceObject);
    return S_OK;
}

HRESULT AxHostSite::OnUIActivate()
{
    return S_OK;
}

// The site serves as both frame and document window, and each returned pointer carries its own
// reference for the control to release. No accelerator table is offered.
HRESULT AxHostSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                     RECT* clip, OLEINPLACEFRAMEINFO* frameInfo)
{
    if (!frame || !document || !position || !clip || !frameInfo)
        return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *document = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    // Without a host widget both rectangles come out as 0, 0, 0, 0.
    const QRect area = host_ ? host_->rect() : QRect();
    *position = rectangleOf(area);
    *clip = rectangleOf(area);
    *frameInfo = {frameInfoSize, false, windowHandleOf(widget_ ? widget_->window() : nullptr), nullptr, 0};
    return S_OK;
}

HRESULT AxHostSite::Scroll(SIZEL)
{
    return S_FALSE;
}

HRESULT AxHostSite::OnUIDeactivate(BOOL)
{
    return S_OK;
}

HRESULT AxHostSite::OnInPlaceDeactivate()
{
    releaseInto(inPlaceObject_);
    return S_OK;
}

HRESULT AxHostSite::DiscardUndoState()
{
    return S_OK;
}

HRESULT AxHostSite::DeactivateAndUndo()
{
    // Queries the control afresh rather than using inPlaceObject_, and ComPtr releases that
    // temporary reference at the end of the statement.
    if (ComPtr<IOleInPlaceObject> inPlace{controlFace<IOleInPlaceObject>(widget_, IID_IOleInPlaceObject)})
        inPlace->UIDeactivate();
    return S_OK;
}

HRESULT AxHostSite::OnPosRectChange(const RECT*)
{
    return S_OK;
}

HRESULT AxHostSite::GetBorder(RECT* border)
{
    if (!border)
        return E_INVALIDARG;
    *border = {0, 0, 100, 10};
    return S_OK;
}

HRESULT AxHostSite::RequestBorderSpace(const RECT*)
{
    return S_OK;
}

HRESULT AxHostSite::SetBorderSpace(const RECT*)
{
    return S_OK;
}

HRESULT AxHostSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name)
{
    if (name && widget_)
        widget_->setWindowTitle(QString::fromUtf16(name));
    // The new object gets its reference before the old one is released, so passing the current
    // object again cannot destroy it. A null object just clears the member.
    if (object)
        object->AddRef();
    releaseInto(activeObject_);
    activeObject_ = object;
    return S_OK;
}

HRESULT AxHostSite::InsertMenus(HMENU, OLEMENUGROUPWIDTHS* widths)
{
    return menus_.insertMenus(widths);
}

HRESULT AxHostSite::SetMenu(HMENU shared, HOLEMENU, HWND activeObject)
{
    return menus_.setMenu(shared, activeObject);
}

HRESULT AxHostSite::RemoveMenus(HMENU)
{
    return E_NOTIMPL;
}

HRESULT AxHostSite::SetStatusText(LPCOLESTR text)
{
    // The bar is looked up on first use and again if it has been destroyed, since the QPointer is
    // then null.
    if (!statusBar_)
        statusBar_ = statusBarAround(widget_);
    if (!statusBar_)
        return E_NOTIMPL;
    statusBar_->showMessage(text ? QString::fromUtf16(text) : QString());
    return S_OK;
}

// Called by the control to disable or enable its host, the opposite direction to enableModeless,
// which informs the control.
HRESULT AxHostSite::EnableModeless(BOOL enable)
{
    if (host_)
        host_->setEnabled(enable);
    return S_OK;
}

HRESULT AxHostSite::TranslateAccelerator(MSG* message, WORD command)
{
    // The cast selects the overload with a DWORD, which forwards the message to the host widget.
    return static_cast<IOleControlSite*>(this)->TranslateAccelerator(message, DWORD(command));
}
