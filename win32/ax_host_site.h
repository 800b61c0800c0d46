#pragma once

// The OLE site of a control in an AxClientWidget: the client site, control
// site, in-place site and frame, advise sink and the dispatch object that
// answers ambient properties. Made when a control is instantiated, it sets
// the control up (site, advise, host names, size, ambient properties, caption)
// without activating it, and keeps the control's interfaces until the widget
// lets the control go. The control is shown in the site's AxHostWidget.

#include "win32/ax_host_widget.h"
#include "win32/com_object.h"
#include "win32/menu_merging.h"
#include "win32/ole_interfaces.h"

#include <QPointer>
#include <QSize>

class AxClientWidget;

// Lengths in HIMETRIC (1/100 mm) and device pixels at a resolution, rounded.
LONG pixelsToHimetric(int pixels, int dotsPerInch);
int himetricToPixels(LONG himetric, int dotsPerInch);

class AxHostSite final : public ComObject<DispatchWithoutTypeInfo, IOleClientSite, IOleControlSite,
                                          IOleInPlaceSite, IOleInPlaceFrame, IAdviseSink> {
public:
    explicit AxHostSite(AxClientWidget* widget);

    AxHostWidget* hostWidget() const { return host_; }
    IOleObject* oleObject() const { return oleObject_; }
    IOleInPlaceObject* inPlaceObject() const { return inPlaceObject_; }
    IOleInPlaceActiveObject* activeObject() const { return activeObject_; }
    bool invisibleAtRunTime() const { return miscStatus_ & OLEMISC_INVISIBLEATRUNTIME; }
    // The control's size in pixels; -1 × -1 when it gave none.
    QSize sizeHint() const { return extent_; }
    QSize minimumSizeHint() const { return extent_; }

    // Tells the control an ambient property changed.
    void ambientPropertyChanged(DISPID property);
    // Asks an in-place active control to leave that state.
    void leaveInPlace();
    // Tells the control the site goes and lets go of its interfaces.
    void releaseControlInterfaces();
    // The frame window was activated or deactivated.
    void frameActivationChanged();
    // Lets the control work modelessly or not while Qt blocks or unblocks its window.
    void enableModeless(bool enable);
    bool chooseMenuItem(QAction* item) { return menus_.chooseItem(item); }

    HRESULT QueryInterface(const IID& iid, void** object) override;

    // IDispatch: the ambient properties.
    HRESULT Invoke(DISPID member, const IID& iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                   EXCEPINFO* exception, UINT* argumentError) override;

    // IOleClientSite
    HRESULT SaveObject() override;
    HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT GetContainer(IOleContainer** container) override;
    HRESULT ShowObject() override;
    HRESULT OnShowWindow(BOOL show) override;
    HRESULT RequestNewObjectLayout() override;

    // IOleControlSite
    HRESULT OnControlInfoChanged() override;
    HRESULT LockInPlaceActive(BOOL lock) override;
    HRESULT GetExtendedControl(IDispatch** control) override;
    HRESULT TransformCoords(POINT* himetric, POINTF* container, DWORD flags) override;
    HRESULT TranslateAccelerator(MSG* message, DWORD modifiers) override;
    HRESULT OnFocus(BOOL gotFocus) override;
    HRESULT ShowPropertyFrame() override;

    // IOleWindow, of both the in-place site and the frame
    HRESULT GetWindow(HWND* window) override;
    HRESULT ContextSensitiveHelp(BOOL enterMode) override;

    // IOleInPlaceSite
    HRESULT CanInPlaceActivate() override;
    HRESULT OnInPlaceActivate() override;
    HRESULT OnUIActivate() override;
    HRESULT GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, RECT* position, RECT* clip,
                             OLEINPLACEFRAMEINFO* frameInfo) override;
    HRESULT Scroll(SIZEL extent) override;
    HRESULT OnUIDeactivate(BOOL undoable) override;
    HRESULT OnInPlaceDeactivate() override;
    HRESULT DiscardUndoState() override;
    HRESULT DeactivateAndUndo() override;
    HRESULT OnPosRectChange(const RECT* position) override;

    // IOleInPlaceUIWindow
    HRESULT GetBorder(RECT* border) override;
    HRESULT RequestBorderSpace(const RECT* widths) override;
    HRESULT SetBorderSpace(const RECT* widths) override;
    HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR name) override;

    // IOleInPlaceFrame
    HRESULT InsertMenus(HMENU shared, OLEMENUGROUPWIDTHS* widths) override;
    HRESULT SetMenu(HMENU shared, HOLEMENU descriptor, HWND activeObject) override;
    HRESULT RemoveMenus(HMENU shared) override;
    HRESULT SetStatusText(LPCOLESTR text) override;
    HRESULT EnableModeless(BOOL enable) override;
    HRESULT TranslateAccelerator(MSG* message, WORD command) override;

    // IAdviseSink: the container keeps no picture of the control, so nothing to do.
    void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
    void OnViewChange(DWORD, LONG) override {}
    void OnRename(IMoniker*) override {}
    void OnSave() override {}
    void OnClose() override {}

private:
    ~AxHostSite() override;

    void setUpControl();
    void sizeControl();
    template <class Interface>
    static void releaseInto(Interface*& held);

    QPointer<AxClientWidget> widget_;
    QPointer<AxHostWidget> host_;
    QPointer<QStatusBar> statusBar_;
    IOleObject* oleObject_ = nullptr;
    IOleControl* oleControl_ = nullptr;
    IOleInPlaceObject* inPlaceObject_ = nullptr;
    IOleInPlaceActiveObject* activeObject_ = nullptr;
    IViewObject* viewObject_ = nullptr;
    IObjectWithSite* objectWithSite_ = nullptr;
    bool modelessEnabled_ = true;
    DWORD adviseCookie_ = 0;
    DWORD miscStatus_ = 0;
    CONTROLINFO controlInfo_{};
    QSize extent_{-1, -1};
    MenuMerger menus_;
};
