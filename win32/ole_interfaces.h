/*
 * Fixes the calls between the two sides as abstract interfaces, with the ids they are asked for by
 * and the records they pass. The container gives IOleObject its client site and starts activation
 * with DoVerb; the control calls back into the site interfaces for its window, frame and position,
 * and the container moves or ends it through IOleInPlaceObject. IViewObject draws the control into
 * a device context. Lifetime goes by IUnknown's reference count: the destructors are protected so
 * that no one deletes an object through an interface pointer.
 */
#pragma once

// The interfaces between an embedded control and its container in our
// component-object layer: the control's object, control, in-place and view
// faces, and the container's client site, control site, in-place site and
// frame, and advise sink. Windows, menus and messages are those of the
// layer's window stand-in (window_handles.h, layer_menus.h).

#include "win32/com_interfaces.h"
#include "win32/layer_menus.h"
#include "win32/message_queue.h"
#include "win32/window_handles.h"

// Declared only, since the interfaces here pass these types by pointer and need no layout.
struct FORMATETC;        // the clipboard's format records
struct STGMEDIUM;
struct DVTARGETDEVICE;   // a target device; the container never passes one
struct IMoniker;         // the container names no objects
struct IOleContainer;    // nor offers a container object
// Named ahead because IOleInPlaceSite and IOleInPlaceUIWindow mention interfaces that are defined
// after them.
struct IOleInPlaceActiveObject;
struct IOleInPlaceFrame;
struct IOleInPlaceUIWindow;

// An interface that derives from another still has its own id. An object with the frame face must
// answer IOleInPlaceFrame, IOleInPlaceUIWindow and IOleWindow separately in QueryInterface.
inline constexpr IID IID_IOleObject{0x00000112, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleInPlaceObject{0x00000113, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleWindow{0x00000114, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleInPlaceUIWindow{0x00000115, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleInPlaceFrame{0x00000116, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleInPlaceActiveObject{0x00000117, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleClientSite{0x00000118, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleInPlaceSite{0x00000119, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IViewObject{0x0000010D, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IAdviseSink{0x0000010F, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline constexpr IID IID_IOleControl{0xB196B288, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07};
inline constexpr IID IID_IOleControlSite{0xB196B289, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07};
inline constexpr IID IID_IObjectWithSite{0xFC4801A3, 0x2BA9, 0x11CF, 0xA2, 0x29, 0x00, 0xAA, 0x00, 0x3D, 0x73, 0x52};

inline constexpr DWORD DVASPECT_CONTENT = 1;
// Status values are bits of one DWORD, so test them with a mask: a control with both this and the
// next has 0x4400 set.
inline constexpr DWORD OLEMISC_INVISIBLEATRUNTIME = 0x00000400;
inline constexpr DWORD OLEMISC_NOUIACTIVATE = 0x00004000;
// Negative verbs are predefined by OLE; a control's own verbs count from 0 up.
inline constexpr LONG OLEIVERB_UIACTIVATE = -4;
inline constexpr DWORD USERCLASSTYPE_SHORT = 2;

// Sizes and rectangles of the container and control: HIMETRIC (1/100 mm)
// where extents are meant, device pixels for rectangles.
struct SIZEL {
    // As an extent, 2540 units are one inch, which is 96 pixels at 96 dots per inch.
    LONG cx;
    LONG cy;
};
using RECTL = RECT;

// A position in the container's own units, which may be fractions, unlike the whole HIMETRIC
// numbers of POINT in TransformCoords.
struct POINTF {
    float x;
    float y;
};

// What a control tells about its keyboard handling.
struct CONTROLINFO {
    // Not sizeof(CONTROLINFO): where pointers take eight bytes the record is larger than 16.
    ULONG cb;  // 16, the record's size as controls know it
    void* hAccel;
    // Number of entries in hAccel.
    USHORT cAccel;
    DWORD dwFlags;
};

// The frame a control is active in.
struct OLEINPLACEFRAMEINFO {
    // As with CONTROLINFO, sizeof would give a larger number where pointers take eight bytes.
    UINT cb;  // 20, the record's size as controls know it
    BOOL fMDIApp;
    HWND hwndFrame;
    void* haccel;
    UINT cAccelEntries;
};

// How many menus of a shared menu fall into each of the six groups (File,
// Edit, Container, Object, Window, Help); the container fills 0, 2 and 4.
struct OLEMENUGROUPWIDTHS {
    // A group starts where the widths before it end: with File 2 and Edit 1, the Container group
    // begins at menu position 3. The object fills 1, 3 and 5.
    LONG width[6];
};

struct OleMenuDescriptor;
using HOLEMENU = OleMenuDescriptor*;

// Base of the in-place interfaces on both sides, so a window can be asked for through any of them.
struct IOleWindow : IUnknown {
    virtual HRESULT GetWindow(HWND* window) = 0;
    virtual HRESULT ContextSensitiveHelp(BOOL enterMode) = 0;

protected:
    ~IOleWindow() = default;
};

// The methods return nothing, so a sink cannot report a failure to the object that calls it.
struct IAdviseSink : IUnknown {
    virtual void OnDataChange(FORMATETC* format, STGMEDIUM* medium) = 0;
    virtual void OnViewChange(DWORD aspect, LONG index) = 0;
    virtual void OnRename(IMoniker* moniker) = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;

protected:
    ~IAdviseSink() = default;
};

// The container's side of one embedded object, handed over through IOleObject::SetClientSite.
struct IOleClientSite : IUnknown {
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) = 0;
    virtual HRESULT GetContainer(IOleContainer** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

struct IOleControlSite : IUnknown {
    // Tells the container that what it got from GetControlInfo is out of date and must be fetched
    // again.
    virtual HRESULT OnControlInfoChanged() = 0;
    // A call with true needs a matching one with false, or the control stays locked active.
    virtual HRESULT LockInPlaceActive(BOOL lock) = 0;
    virtual HRESULT GetExtendedControl(IDispatch** control) = 0;
    // The flags choose the direction, so either point can be the input and the other the result.
    virtual HRESULT TransformCoords(POINT* himetric, POINTF* container, DWORD flags) = 0;
    // The result tells whether the container used the key; if not, the control handles it itself.
    virtual HRESULT TranslateAccelerator(MSG* message, DWORD modifiers) = 0;
    virtual HRESULT OnFocus(BOOL gotFocus) = 0;
    virtual HRESULT ShowPropertyFrame() = 0;

protected:
    ~IOleControlSite() = default;
};

// Activation runs CanInPlaceActivate, OnInPlaceActivate, then OnUIActivate; the way back is
// OnUIDeactivate, then OnInPlaceDeactivate.
struct IOleInPlaceSite : IOleWindow {
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    // The frame and document pointers come back with references the caller must release. The
    // document is null when the frame is also the document window.
    virtual HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position,
                                     RECT* clip, OLEINPLACEFRAMEINFO* frameInfo) = 0;
    virtual HRESULT Scroll(SIZEL extent) = 0;
    virtual HRESULT OnUIDeactivate(BOOL undoable) = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    virtual HRESULT DiscardUndoState() = 0;
    virtual HRESULT DeactivateAndUndo() = 0;
    // The control asks for a new rectangle here; the container answers by calling SetObjectRects,
    // and the control moves only then.
    virtual HRESULT OnPosRectChange(const RECT* position) = 0;

protected:
    ~IOleInPlaceSite() = default;
};

struct IOleInPlaceUIWindow : IOleWindow {
    virtual HRESULT GetBorder(RECT* border) = 0;
    // The RECT holds a width for each side, not coordinates: left 0, top 30, right 0, bottom 0
    // asks for a strip 30 pixels high at the top.
    virtual HRESULT RequestBorderSpace(const RECT* widths) = 0;
    virtual HRESULT SetBorderSpace(const RECT* widths) = 0;
    // A null object says that none is active any more.
    virtual HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) = 0;

protected:
    ~IOleInPlaceUIWindow() = default;
};

struct IOleInPlaceFrame : IOleInPlaceUIWindow {
    // The menu calls go in order: InsertMenus fills the container's groups, SetMenu shows the
    // combined menu, and RemoveMenus takes the container's entries out before the shared menu is
    // destroyed.
    virtual HRESULT InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) = 0;
    virtual HRESULT SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) = 0;
    virtual HRESULT RemoveMenus(HMENU shared) = 0;
    virtual HRESULT SetStatusText(LPCOLESTR text) = 0;
    virtual HRESULT EnableModeless(BOOL enable) = 0;
    virtual HRESULT TranslateAccelerator(MSG* message, WORD command) = 0;

protected:
    ~IOleInPlaceFrame() = default;
};

struct IOleObject : IUnknown {
    // Null detaches the object from its container.
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    virtual HRESULT SetHostNames(LPCOLESTR container, LPCOLESTR object) = 0;
    virtual HRESULT Close(DWORD saveOption) = 0;
    // The position is in pixels relative to the parent window.
    virtual HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent,
                           const RECT* position) = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    // The name is task memory the caller frees.
    virtual HRESULT GetUserType(DWORD form, LPOLESTR* name) = 0;
    // The size is in HIMETRIC, unlike the pixel rectangles of DoVerb and SetObjectRects.
    virtual HRESULT SetExtent(DWORD aspect, SIZEL* size) = 0;
    virtual HRESULT GetExtent(DWORD aspect, SIZEL* size) = 0;
    // The cookie is the only way to end the connection: keep it for Unadvise.
    virtual HRESULT Advise(IAdviseSink* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;

protected:
    ~IOleObject() = default;
};

struct IOleControl : IUnknown {
    virtual HRESULT GetControlInfo(CONTROLINFO* info) = 0;
    virtual HRESULT OnMnemonic(MSG* message) = 0;
    virtual HRESULT OnAmbientPropertyChange(DISPID property) = 0;
    // Freezes nest, so events resume once each call with true has had its call with false.
    virtual HRESULT FreezeEvents(BOOL freeze) = 0;

protected:
    ~IOleControl() = default;
};

struct IOleInPlaceObject : IOleWindow {
    // Ends the whole in-place state, user interface included; UIDeactivate gives up only the
    // menus, tools and focus.
    virtual HRESULT InPlaceDeactivate() = 0;
    virtual HRESULT UIDeactivate() = 0;
    // The clip rectangle limits what shows of the position rectangle; the control is not scaled to
    // it.
    virtual HRESULT SetObjectRects(const RECT* position, const RECT* clip) = 0;
    virtual HRESULT ReactivateAndUndo() = 0;

protected:
    ~IOleInPlaceObject() = default;
};

// The face the frame and document windows call while the control is UI active, received through
// SetActiveObject.
struct IOleInPlaceActiveObject : IOleWindow {
    virtual HRESULT TranslateAccelerator(MSG* message) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL active) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL active) = 0;
    virtual HRESULT ResizeBorder(const RECT* border, IOleInPlaceUIWindow* window, BOOL isFrame) = 0;
    virtual HRESULT EnableModeless(BOOL enable) = 0;

protected:
    ~IOleInPlaceActiveObject() = default;
};

// Asked whether to go on drawing; the container never passes one.
using DrawContinue = BOOL (*)(std::uintptr_t argument);

struct IViewObject : IUnknown {
    // Draws the aspect into drawDevice within bounds (device pixels).
    virtual HRESULT Draw(DWORD aspect, LONG index, void* aspectData, DVTARGETDEVICE* target, HDC targetDevice,
                         HDC drawDevice, const RECTL* bounds, const RECTL* windowBounds, DrawContinue keepDrawing,
                         std::uintptr_t argument) = 0;
    // Holds a single sink: a new one replaces the last, and null ends the notices.
    virtual HRESULT SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) = 0;
    virtual HRESULT GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) = 0;

protected:
    ~IViewObject() = default;
};

struct IObjectWithSite : IUnknown {
    // The object keeps a reference to the site until another site or null replaces it, so the
    // container passes null before it goes.
    virtual HRESULT SetSite(IUnknown* site) = 0;
    virtual HRESULT GetSite(const IID& iid, void** site) = 0;

protected:
    ~IObjectWithSite() = default;
};

// DISPIDs of the ambient properties a container answers.
inline constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
// A control reads these from the container's dispatch face; a change is announced by passing the
// id to OnAmbientPropertyChange.
inline constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
inline constexpr DISPID DISPID_AMBIENT_FONT = -703;
inline constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
inline constexpr DISPID DISPID_AMBIENT_MESSAGEREFLECT = -706;
// True while the container runs the control, false while it is being designed.
inline constexpr DISPID DISPID_AMBIENT_USERMODE = -709;
inline constexpr DISPID DISPID_AMBIENT_UIDEAD = -710;
inline constexpr DISPID DISPID_AMBIENT_SHOWGRABHANDLES = -711;
inline constexpr DISPID DISPID_AMBIENT_SHOWHATCHING = -712;
inline constexpr DISPID DISPID_AMBIENT_DISPLAYASDEFAULT = -713;
inline constexpr DISPID DISPID_AMBIENT_SUPPORTSMNEMONICS = -714;
inline constexpr DISPID DISPID_AMBIENT_AUTOCLIP = -715;
