#pragma once

// The ActiveX client as a widget: the control lives in an OLE site of the
// widget and is shown in its AxHostWidget child. The widget's caption is the
// control's short name, its size hint the control's size, and it tells the
// control when its enabled state, font, palette or activation change. A
// hidden widget without a parent (as Copy Graph makes one) sets its control
// up without ever activating it.

#include "win32/ax_client_carrier.h"
#include "win32/message_queue.h"

#include <QWidget>

class AxHostSite;
struct STGMEDIUM;
using CLIPFORMAT = WORD;

class AxClientWidget : public AxClientCarrier<QWidget> {
public:
    explicit AxClientWidget(QWidget* parent = nullptr, const QString& name = {}, Qt::WindowFlags flags = {});
    ~AxClientWidget() override;

    const char* className() const override { return "AxClientWidget"; }
    bool instantiateControl(IUnknown** control) override;
    void releaseControl() override;

    // The site of the current control; null without one.
    AxHostSite* site() const { return site_; }
    // Makes the site of a newly instantiated control.
    virtual bool createSite();
    // Whether a key message goes to the control's accelerator handling,
    // given the keys held now.
    virtual bool wantsKeyMessage(UINT message, WPARAM key) const;

    // The media of the control that a clipboard is given (ole_clipboard.h).
    // They touch the control and no clipboard, so they may be made off the
    // window's thread while nothing else uses the widget.
    // The control saved into a new document on global memory; false (the
    // medium empty) without a control that saves itself into a storage, or
    // when the conversion stop (setConversionStop) is set during the save:
    // the document's writes then fail.
    bool createEmbeddedObjectMedium(STGMEDIUM* medium);
    // The control's metafile picture; false (the medium empty) when it
    // gives none, or a picture without a readable metafile.
    bool createMetafileMedium(STGMEDIUM* medium);
    // The control's data of a format in global memory; false (the medium
    // empty) when it gives none.
    bool createGlobalMedium(CLIPFORMAT format, STGMEDIUM* medium);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void windowActivationChanged();

    AxHostSite* site_ = nullptr;
};
