#pragma once

// The child of an AxClientWidget whose window is offered to the control as
// its parent window. It passes its size to the control, activates the control
// when it gets the focus, tells it when Qt blocks or activates its window, and
// when Qt renders it elsewhere (a grab into a pixmap) draws the control's
// picture of itself there.

#include <QWidget>

class AxClientWidget;
class AxHostSite;

class AxHostWidget final : public QWidget {
public:
    AxHostWidget(AxClientWidget* client, AxHostSite* site);
    ~AxHostWidget() override;

    AxHostSite* site() const { return site_; }
    void forgetSite() { site_ = nullptr; }
    bool activationPending() const { return activationTimer_ != 0; }

    // Never shown without a site or for a control invisible at run time.
    void setVisible(bool visible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void activateControl();
    void killActivationTimer();

    AxHostSite* site_;
    int activationTimer_ = 0;
};
