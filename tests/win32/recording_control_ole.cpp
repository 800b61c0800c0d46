// The stand-in as an embedded object: what its container asks of it is
// recorded a line per call; it keeps the site, sinks and size it is given.

#include "tests/win32/recording_control.h"

#include "win32/com_memory.h"
#include "win32/ole_objects.h"

#include <QPainter>

#include <cstring>

namespace didevod::test {

namespace {

// Holds a reference to the new value instead of the old one.
template <class Interface>
void hold(Interface*& slot, Interface* value)
{
    // The new reference is taken before the old one is dropped. If both are the same object with a
    // count of 1, it goes to 2 and back to 1; the other order would destroy it before it is
    // stored.
    if (value)
        value->AddRef();
    if (slot)
        slot->Release();
    slot = value;
}

QString rectangleText(const RECT* rectangle)
{
    return rectangle ? QStringLiteral("%1 %2 %3 %4")
                           .arg(rectangle->left)
                           .arg(rectangle->top)
                           .arg(rectangle->right)
                           .arg(rectangle->bottom)
                     : QStringLiteral("null");
}

}  // namespace

HRESULT RecordingControl::SetClientSite(IOleClientSite* site)
{
    record(site ? QStringLiteral("SetClientSite") : QStringLiteral("SetClientSite null"));
    hold(clientSite_, site);
    return S_OK;
}

HRESULT RecordingControl::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    // The caller's variable may hold garbage, so it is cleared first; hold then finds no old value
    // to release and just adds the reference the caller will own.
    hold(*site = nullptr, clientSite_);
    return S_OK;
}

HRESULT RecordingControl::SetHostNames(LPCOLESTR container, LPCOLESTR object)
{
    record(QStringLiteral("SetHostNames %1 %2")
               .arg(container ? QString::fromUtf16(container) : QStringLiteral("null"),
                    object ? QString::fromUtf16(object) : QStringLiteral("null")));
    return S_OK;
}

HRESULT RecordingControl::Close(DWORD)
{
    record(QStringLiteral("Close"));
    return S_OK;
}

HRESULT RecordingControl::DoVerb(LONG verb, MSG*, IOleClientSite*, LONG index, HWND, const RECT* position)
{
    // The verb is only written down: no activation follows and the site is not called back.
    // Showing at a 100 by 50 rectangle gives "DoVerb -1 0 0 0 100 50".
    record(QStringLiteral("DoVerb %1 %2 %3").arg(verb).arg(index).arg(rectangleText(position)));
    return S_OK;
}

HRESULT RecordingControl::GetUserClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = classId_;
    return S_OK;
}

HRESULT RecordingControl::GetUserType(DWORD form, LPOLESTR* name)
{
    if (!name)
        return E_POINTER;
    record(QStringLiteral("GetUserType %1").arg(form));
    // One more character than the text, for the terminating null that utf16() supplies: "Recording
    // Graph" has 15 characters, so 16 are copied, 32 bytes. The caller frees them with
    // CoTaskMemFree.
    const qsizetype bytes = (behaviour_.shortUserType.size() + 1) * qsizetype(sizeof(OLECHAR));
    *name = static_cast<LPOLESTR>(CoTaskMemAlloc(std::size_t(bytes)));
    std::memcpy(*name, behaviour_.shortUserType.utf16(), std::size_t(bytes));
    return S_OK;
}

HRESULT RecordingControl::SetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    record(QStringLiteral("SetExtent %1 %2x%3").arg(aspect).arg(size->cx).arg(size->cy));
    // One size serves all aspects; it is accepted as given and comes back from GetExtent unless an
    // answer is configured.
    extent_ = *size;
    return S_OK;
}

HRESULT RecordingControl::GetExtent(DWORD, SIZEL* size)
{
    // The configured width alone decides: an answer of 5080 by 2540 wins over any SetExtent, while
    // one of 0 by 500 is ignored. With neither set, the size is 0 by 0.
    if (!size)
        return E_POINTER;
    *size = behaviour_.extentAnswer.cx > 0 ? behaviour_.extentAnswer : extent_;
    return S_OK;
}

HRESULT RecordingControl::Advise(IAdviseSink* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    record(QStringLiteral("Advise"));
    // There is a single slot, so a second Advise releases the first sink and takes its place under
    // the same cookie, 7.
    hold(adviseSink_, sink);
    *cookie = 7;
    return S_OK;
}

HRESULT RecordingControl::Unadvise(DWORD cookie)
{
    record(QStringLiteral("Unadvise %1").arg(cookie));
    // The slot is checked as well as the cookie, so a second Unadvise with 7 fails, though its
    // line is still recorded.
    if (cookie != 7 || !adviseSink_)
        return CONNECT_E_NOCONNECTION;
    // The cast is needed because a bare nullptr has no interface type from which the template
    // could deduce its parameter.
    hold(adviseSink_, static_cast<IAdviseSink*>(nullptr));
    return S_OK;
}

HRESULT RecordingControl::GetMiscStatus(DWORD, DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = behaviour_.miscStatus;
    return S_OK;
}

HRESULT RecordingControl::GetControlInfo(CONTROLINFO* info)
{
    if (!info)
        return E_POINTER;
    // The structure's size field is an input set by the caller; it is recorded as received and
    // left untouched.
    record(QStringLiteral("GetControlInfo %1").arg(info->cb));
    // No accelerator table and no flags: the container learns of no mnemonics to pass on.
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT RecordingControl::OnMnemonic(MSG*)
{
    return S_OK;
}

HRESULT RecordingControl::OnAmbientPropertyChange(DISPID property)
{
    record(QStringLiteral("OnAmbientPropertyChange %1").arg(property));
    return S_OK;
}

HRESULT RecordingControl::FreezeEvents(BOOL)
{
    return S_OK;
}

HRESULT RecordingControl::GetWindow(HWND* window)
{
    // The control has no window of its own, so even a valid request gets a null handle and E_FAIL.
    if (!window)
        return E_POINTER;
    *window = nullptr;
    return E_FAIL;
}

HRESULT RecordingControl::ContextSensitiveHelp(BOOL)
{
    return S_OK;
}

HRESULT RecordingControl::InPlaceDeactivate()
{
    record(QStringLiteral("InPlaceDeactivate"));
    return S_OK;
}

HRESULT RecordingControl::UIDeactivate()
{
    record(QStringLiteral("UIDeactivate"));
    return S_OK;
}

HRESULT RecordingControl::SetObjectRects(const RECT* position, const RECT* clip)
{
    record(QStringLiteral("SetObjectRects %1 / %2").arg(rectangleText(position), rectangleText(clip)));
    return S_OK;
}

HRESULT RecordingControl::ReactivateAndUndo()
{
    return E_NOTIMPL;
}

HRESULT RecordingControl::TranslateAccelerator(MSG* message)
{
    if (!message)
        return E_POINTER;
    record(QStringLiteral("TranslateAccelerator %1 %2").arg(message->message).arg(message->wParam));
    // S_OK says the keystroke was used up, so a container that heeds it does not process the
    // message further.
    return S_OK;
}

HRESULT RecordingControl::OnFrameWindowActivate(BOOL active)
{
    record(QStringLiteral("OnFrameWindowActivate %1").arg(active));
    return S_OK;
}

HRESULT RecordingControl::OnDocWindowActivate(BOOL)
{
    return S_OK;
}

HRESULT RecordingControl::ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL)
{
    return S_OK;
}

HRESULT RecordingControl::EnableModeless(BOOL enable)
{
    record(QStringLiteral("EnableModeless %1").arg(enable));
    return S_OK;
}

HRESULT RecordingControl::Draw(DWORD aspect, LONG index, void*, DVTARGETDEVICE*, HDC, HDC drawDevice,
                               const RECTL* bounds, const RECTL*, DrawContinue, std::uintptr_t)
{
    // Drawing goes through the QPainter behind the device context, so a context without one is
    // refused, and such a call leaves no line.
    if (!drawDevice || !drawDevice->painter || !bounds)
        return E_INVALIDARG;
    record(QStringLiteral("Draw %1 %2 %3").arg(aspect).arg(index).arg(rectangleText(bounds)));
    // The division drops the remainder: bounds from 10 to 31 are 21 wide, and the fill covers 10
    // columns, 10 to 19. The rest is not painted, so whatever was there before stays visible.
    const int width = bounds->right - bounds->left;
    drawDevice->painter->fillRect(bounds->left, bounds->top, width / 2, bounds->bottom - bounds->top,
                                  behaviour_.drawColour);
    return S_OK;
}

HRESULT RecordingControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink)
{
    record(QStringLiteral("SetAdvise %1 %2 %3").arg(aspects).arg(flags).arg(sink ? "sink" : "null"));
    // Only the sink is kept; aspects and flags live on just in the recorded line. A null sink ends
    // the connection and releases the old one.
    hold(viewSink_, sink);
    return S_OK;
}

HRESULT RecordingControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink)
{
    // Each output may be null and is then skipped. Aspect and flags are fixed answers, whatever
    // SetAdvise received.
    if (aspects)
        *aspects = DVASPECT_CONTENT;
    if (flags)
        *flags = 0;
    // Cleared first for the same reason as in GetClientSite; the caller gets its own reference, or
    // null when no sink is set.
    if (sink)
        hold(*sink = nullptr, viewSink_);
    return S_OK;
}

HRESULT RecordingControl::SetSite(IUnknown* site)
{
    record(site ? QStringLiteral("SetSite") : QStringLiteral("SetSite null"));
    hold(site_, site);
    return S_OK;
}

HRESULT RecordingControl::GetSite(const IID& iid, void** site)
{
    if (!site)
        return E_POINTER;
    *site = nullptr;
    // The site itself decides whether it has the interface asked for, and its result code is
    // passed on. Without a site the caller gets E_FAIL and the null set above.
    return site_ ? site_->QueryInterface(iid, site) : E_FAIL;
}

}  // namespace didevod::test
