#pragma once

#include <QDialog>

// The element selection dialog that the plasma pages borrow from the main
// window (object name "pts", modal). Its element buttons are not built yet;
// their enabled state is kept for them.
class PeriodicTableSelectorImpl : public QDialog {
public:
    PeriodicTableSelectorImpl(QWidget* mainWindow, const QPixmap& icon);

    void EnableElementButtons(bool enable) { elementButtonsEnabled_ = enable; }
    bool ElementButtonsEnabled() const { return elementButtonsEnabled_; }

private:
    bool elementButtonsEnabled_ = false;
};
