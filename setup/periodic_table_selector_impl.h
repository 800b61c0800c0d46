#pragma once

#include "setup/periodic_table_selector.h"
#include "workspace/element_table.h"

#include <QString>

class QPixmap;

// The element selection dialog that the Materials page borrows from the main
// window (object name "pts", modal). A click on an element or isotope
// selects it and accepts the dialog at once; Cancel or closing the window
// rejects it. The caller resets the selection before each use and reads it
// after an accepted run.
class PeriodicTableSelectorImpl : public PeriodicTableSelector {
    Q_OBJECT

public:
    PeriodicTableSelectorImpl(QWidget* mainWindow, const QPixmap& icon);

    // Prepares one use: nothing selected (atomic number 0), empty property
    // boxes, the dialog placed and sized for its table.
    void ResetSelection();
    // Selects the element (isotope index -1) or isotope and accepts the
    // dialog. An atomic number beyond the element table is refused with a
    // warning; the selection stays and the dialog stays open.
    void SetSelectedElement(int atomicNumber, int isotopeIndex);

    // The 103 element buttons and the three isotope buttons.
    void EnableElementButtons(bool enable);
    bool ElementButtonsEnabled() const;

    int GetAtomicNumber() const { return atomicNumber_; }
    int GetIsotopeIndex() const { return isotopeIndex_; }
    QString GetName() const { return name_; }
    QString GetSymbol() const { return symbol_; }
    double GetAtomicWeight() const { return atomicWeight_; }

public slots:
    void OnElementButton(int atomicNumber, int isotopeIndex) override;
    void OnOKButton() override;
    void OnCancelButton() override;

private:
    std::vector<QPushButton*> SelectableButtons() const;
    void ClearSelection();

    ElementTable table_;
    QString name_;
    QString symbol_;
    int atomicNumber_ = 0;
    int isotopeIndex_ = -1;
    double atomicWeight_ = 0.0;
};
