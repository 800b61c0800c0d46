/*
 * Gives the control a native window inside the client widget and turns Qt's show, resize, focus
 * and modality events into calls on the control. Taking focus starts a zero timer whose event
 * activates the control, and losing focus cancels the timer or deactivates the control's user
 * interface. The site supplies the control's interfaces, and the handlers do without the control
 * when the site or an interface is absent.
 */
#include "win32/ax_host_widget.h"

#include "win32/ax_client_widget.h"
#include "win32/ax_host_site.h"
#include "win32/com_object.h"
#include "win32/ole_objects.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimerEvent>

AxHostWidget::AxHostWidget(AxClientWidget* client, AxHostSite* site) : QWidget(client), site_(site)
{
    setObjectName(QStringLiteral("AxHostWidget"));
    // Qt is kept from erasing the background, which would flicker beneath the control's own
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

AxHostWidget::~AxHostWidget() = default;

void AxHostWidget::setVisible(bool visible)
{
    // Only showing is refused; hiding always goes through.
    if (visible && (!site_ || site_->invisibleAtRunTime()))
        return;
    QWidget::setVisible(visible);
    if (!visible)
        return;
    // Pending layouts are carried out now, so that the size read below is the final one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The control learns its size from a resize.
    const QSize size = this->size();
    // Resizing to the current size would have no effect, so the widget shrinks by one pixel and
    // then returns to its size.
    resize(size.width() - 1, size.height() - 1);
    resize(size);
}

QSize AxHostWidget::sizeHint() const
{
    return site_ ? site_->sizeHint() : QWidget::sizeHint();
}

QSize AxHostWidget::minimumSizeHint() const
{
    const QSize hint = site_ ? site_->minimumSizeHint() : QSize(-1, -1);
    // An unknown extent of -1 × -1 falls back to Qt's own hint, while 0 × 0 is kept.
    return hint.width() >= 0 && hint.height() >= 0 ? hint : QWidget::minimumSizeHint();
}

void AxHostWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!site_)
        return;
    if (IOleObject* object = site_->oleObject()) {
        // The extent is in HIMETRIC, whereas the rectangles for an in-place active control are in
        // pixels.
        SIZEL extent{pixelsToHimetric(width(), logicalDpiX()), pixelsToHimetric(height(), logicalDpiY())};
        object->SetExtent(DVASPECT_CONTENT, &extent);
    }
    if (IOleInPlaceObject* inPlace = site_->inPlaceObject()) {
        const RECT area{x(), y(), x() + width(), y() + height()};
        inPlace->SetObjectRects(&area, &area);
    }
}

bool AxHostWidget::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Timer:
        if (static_cast<QTimerEvent*>(event)->timerId() == activationTimer_) {
            // A Qt timer repeats, so it is stopped before the activation, which may process
            // further events.
            killActivationTimer();
            activateControl();
        }
        break;
    case QEvent::WindowBlocked:
        // The check lets only a change of state through, so a repeated block does not tell the
        // control twice.
        if (isEnabled()) {
            setEnabled(false);
            if (site_)
                site_->enableModeless(false);
        }
        break;
    case QEvent::WindowUnblocked:
        if (!isEnabled()) {
            setEnabled(true);
            if (site_)
                site_->enableModeless(true);
        }
        break;
    default: break;
    }
    return QWidget::event(event);
}

// User-interface activation in place, within this widget.
void AxHostWidget::activateControl()
{
    IOleObject* object = site_ ? site_->oleObject() : nullptr;
    if (!object)
        return;
    const RECT area{x(), y(), x() + width(), y() + height()};
    object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(site_), 0, windowHandleOf(this), &area);
}

void AxHostWidget::killActivationTimer()
{
    if (activationTimer_)
        killTimer(activationTimer_);
    // Zero means that no activation is pending, which focusInEvent relies on.
    activationTimer_ = 0;
}

void AxHostWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && site_)
        site_->frameActivationChanged();
}

void AxHostWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Activation waits for the event loop, so it runs after the focus change has finished. No
    // timer is started when the control is already active or one is pending.
    if (site_ && site_->oleObject() && !site_->activeObject() && !activationTimer_)
        activationTimer_ = startTimer(0);
}

void AxHostWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    killActivationTimer();
    // A popup such as a menu takes the focus only for a while, so the control stays active.
    if (event->reason() == Qt::PopupFocusReason || !site_)
        return;
    if (site_->activeObject() && site_->inPlaceObject())
        site_->inPlaceObject()->UIDeactivate();
}

// Only where Qt renders the widget elsewhere: the control has no window here
// that would paint it.
void AxHostWidget::paintEvent(QPaintEvent*)
{
    if (!site_ || !redirected(nullptr))
        return;
    void* face = nullptr;
    // The cast relies on the parent being the client widget passed to the constructor.
    static_cast<AxClientWidget*>(parentWidget())->queryControlInterface(IID_IViewObject, &face);
    ComPtr<IViewObject> view(static_cast<IViewObject*>(face));
    if (!view)
        return;
    QPixmap picture(size());
    // White shows wherever the control leaves its area unpainted.
    picture.fill(Qt::white);
    {
        // The scope ends the painter before the pixmap is drawn onto the widget.
        QPainter painter(&picture);
        DeviceContext device{&painter};
        const RECTL bounds{0, 0, width(), height()};
        view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, &device, &bounds, nullptr, nullptr, 0);
    }
    QPainter(this).drawPixmap(0, 0, picture);
}
