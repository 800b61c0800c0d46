#pragma once

#include "setup/simple_add_items_dlg.h"

class MainWindowServices;

// Asks for one value under a label its caller sets and, for a real value,
// refuses to close until the entry is a number within the caller's bounds
// (both allowed). The caller sets the kind, label and bounds before each
// use and reads the value after the dialog was accepted.
class SimpleAddItemsDlgImpl : public SimpleAddItemsDlg {
    Q_OBJECT

public:
    // What OK does with the entry.
    enum ValueKind {
        kNotRead = 0,      // closes at once; the value is left as it was
        kRealInRange = 1,  // reads a real number within the bounds
    };

    SimpleAddItemsDlgImpl(QWidget* parent, MainWindowServices& mainWindow, const QString& name = QString(),
                          bool modal = false, Qt::WindowFlags flags = {});

    void SetValueKind(int kind) { valueKind_ = kind; }
    void SetBounds(double lower, double upper);
    void SetLabelText(const QString& text);
    // Empties the entry and gives it the keyboard focus.
    void ResetEntry();
    // The number read by the last OK that accepted one.
    double Value() const { return value_; }

    // 1 after the reader's warning when the entry is refused; 0 otherwise,
    // with the value read when the kind asks for one.
    int CheckEntry();

public slots:
    void OnOKButton() override;
    void OnCancelButton() override;
    void OnHelpButton() override;

private:
    int valueKind_ = kNotRead;
    double value_ = 0.0;
    double lowerBound_ = -1e30;
    double upperBound_ = 1e30;
};
