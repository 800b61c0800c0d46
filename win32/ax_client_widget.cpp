/*
 * Ties the control's lifetime to an OLE site that shows it in a child widget. Instantiation makes
 * the control first and then its site; release leaves the in-place state, releases the control and
 * only then drops the site. Between the two, a non-null site_ lets size hints, resizes and state
 * changes reach the control, so those handlers test it first.
 */
#include "win32/ax_client_widget.h"

#include "win32/assert_warning.h"
#include "win32/ax_host_site.h"
#include "win32/ax_host_widget.h"
#include "win32/host_message_hook.h"

#include <QApplication>
#include <QResizeEvent>

namespace {

constexpr const char* widgetSource = "src/win32/vuv_qaxwidget";

bool isUsable(const QSize& hint)
{
    // A default QSize is -1 by -1 and is refused; 0 by 0 passes.
    return hint.width() >= 0 && hint.height() >= 0;
}

}  // namespace

AxClientWidget::AxClientWidget(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : AxClientCarrier<QWidget>(nullptr, parent, flags)
{
    setObjectName(name);
}

AxClientWidget::~AxClientWidget()
{
    // Once this destructor ends, the carrier's own call reaches only the base release, which would
    // leave the site and the message hook behind.
    releaseControl();
}

bool AxClientWidget::instantiateControl(IUnknown** control)
{
    // A failed creation stops here, so no site is made without a control.
    return AxClientBase::instantiateControl(control) && createSite();
}

bool AxClientWidget::createSite()
{
    site_ = new AxHostSite(this);
    useHostMessageHook();
    AxHostWidget* host = site_->hostWidget();
    host->resize(size());
    host->show();
    if (host->focusPolicy() != Qt::NoFocus) {
        setFocusProxy(host);
        setFocusPolicy(host->focusPolicy());
    }
    // The new control changes the size hints, so the parent's layout has to measure again.
    if (parentWidget())
        QApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
    return true;
}

void AxClientWidget::releaseControl()
{
    if (!hasControl() && !site_)
        return;
    if (site_) {
        // Pairs with the useHostMessageHook call made in createSite.
        releaseHostMessageHook();
        site_->leaveInPlace();
        checkCondition(!site_->inPlaceObject(), "m_spInPlaceObject == 0", widgetSource, __LINE__);
    }
    AxClientBase::releaseControl();
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(nullptr);
    if (site_) {
        // The site is reference counted and may outlive this Release in other hands, so it gives
        // up the control's interfaces first.
        site_->releaseControlInterfaces();
        site_->Release();
        site_ = nullptr;
    }
}

bool AxClientWidget::wantsKeyMessage(UINT message, WPARAM key) const
{
    Qt::KeyboardModifiers held;
    // GetKeyState sets the top bit while a key is down, so a held key reads as negative: 0xFF80 is
    // -128, while a merely toggled key gives 1.
    held.setFlag(Qt::ShiftModifier, GetKeyState(VK_SHIFT) < 0);
    held.setFlag(Qt::ControlModifier, GetKeyState(VK_CONTROL) < 0);
    held.setFlag(Qt::AltModifier, GetKeyState(VK_MENU) < 0);
    return ::wantsKeyMessage(message, key, held);
}

QSize AxClientWidget::sizeHint() const
{
    return site_ && isUsable(site_->sizeHint()) ? site_->sizeHint() : QWidget::sizeHint();
}

QSize AxClientWidget::minimumSizeHint() const
{
    return site_ && isUsable(site_->minimumSizeHint()) ? site_->minimumSizeHint() : QWidget::minimumSizeHint();
}

void AxClientWidget::resizeEvent(QResizeEvent* event)
{
    if (site_ && site_->hostWidget())
        site_->hostWidget()->resize(event->size());
    QWidget::resizeEvent(event);
}

void AxClientWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (!site_ || !hasControl())
        return;
    switch (event->type()) {
    case QEvent::EnabledChange: site_->ambientPropertyChanged(DISPID_AMBIENT_UIDEAD); break;
    case QEvent::FontChange: site_->ambientPropertyChanged(DISPID_AMBIENT_FONT); break;
    case QEvent::PaletteChange:
        site_->ambientPropertyChanged(DISPID_AMBIENT_BACKCOLOR);
        site_->ambientPropertyChanged(DISPID_AMBIENT_FORECOLOR);
        break;
    case QEvent::ActivationChange: windowActivationChanged(); break;
    default: break;
    }
}

void AxClientWidget::windowActivationChanged()
{
    void* face = nullptr;
    queryControlInterface(IID_IOleInPlaceActiveObject, &face);
    ComPtr<IOleInPlaceActiveObject> active(static_cast<IOleInPlaceActiveObject*>(face));
    if (active)
        active->OnFrameWindowActivate(isActiveWindow());
}
