/*
 * Turns the table form into a modal picker where one click both chooses and closes. Clicks arrive
 * through the base class's connections in OnElementButton, and SetSelectedElement copies the
 * element's data into the members and boxes before it accepts. The getters read those members, so
 * ResetSelection has to run before a new use, or the previous choice is still there.
 */
#include "setup/periodic_table_selector_impl.h"

#include "workspace/workspace_messages.h"

#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

PeriodicTableSelectorImpl::PeriodicTableSelectorImpl(QWidget* mainWindow, const QPixmap& icon)
    : PeriodicTableSelector(mainWindow, QStringLiteral("pts"), true)
{
    setWindowIcon(QIcon(icon));
    // Hidden widgets take no room in the layout, so adjustSize comes after both are hidden.
    m_elementPropsGroupBox->hide();
    m_okButton->hide();
    adjustSize();
}

void PeriodicTableSelectorImpl::ClearSelection()
{
    name_.clear();
    symbol_.clear();
    // 0 means nothing is selected, as the buttons' atomic numbers start at 1.
    atomicNumber_ = 0;
    atomicWeight_ = 0.0;
}

void PeriodicTableSelectorImpl::ResetSelection()
{
    setGeometry(20, 20, 600, 470);
    ClearSelection();
    for (QLineEdit* box : {m_elementNameEdit, m_elementSymbolEdit, m_elementAtNumberEdit, m_elementAtWeightEdit})
        box->clear();
    move(300, 100);
    adjustSize();
}

void PeriodicTableSelectorImpl::SetSelectedElement(int atomicNumber, int isotopeIndex)
{
    // Checked before any member changes; the blank button, number 104, ends up here.
    if (atomicNumber > ElementTable::kMaxAtomicNumber) {
        workspace_messages::ShowWarning(
            QStringLiteral("Atomic Number exceeds data arrays in SetSelectedElement.\n\nSelect another element.\n"));
        return;
    }
    name_ = table_.GetName(atomicNumber, isotopeIndex);
    symbol_ = table_.GetSymbol(atomicNumber, isotopeIndex);
    atomicWeight_ = table_.GetAtomicWeight(atomicNumber, isotopeIndex);
    atomicNumber_ = atomicNumber;
    isotopeIndex_ = isotopeIndex;
    m_elementNameEdit->setText(name_);
    m_elementSymbolEdit->setText(symbol_);
    m_elementAtNumberEdit->setText(QString::number(atomicNumber_));
    // Six significant digits, for display only: 238.02891 shows as 238.029, while GetAtomicWeight
    // returns the full value.
    m_elementAtWeightEdit->setText(QString::number(atomicWeight_, 'g', 6));
    accept();
}

std::vector<QPushButton*> PeriodicTableSelectorImpl::SelectableButtons() const
{
    // Covers slots 1 to kMaxAtomicNumber, which skips the null slot 0 and the blank button.
    std::vector<QPushButton*> buttons(m_elementButtons.begin() + 1,
                                      m_elementButtons.begin() + 1 + ElementTable::kMaxAtomicNumber);
    buttons.insert(buttons.end(), {m_buttonZ1_2, m_buttonZ1_3, m_buttonZ2_3});
    return buttons;
}

void PeriodicTableSelectorImpl::EnableElementButtons(bool enable)
{
    for (QPushButton* button : SelectableButtons())
        button->setEnabled(enable);
}

bool PeriodicTableSelectorImpl::ElementButtonsEnabled() const
{
    for (const QPushButton* button : SelectableButtons()) {
        if (!button->isEnabled())
            return false;
    }
    return true;
}

void PeriodicTableSelectorImpl::OnElementButton(int atomicNumber, int isotopeIndex)
{
    SetSelectedElement(atomicNumber, isotopeIndex);
}

void PeriodicTableSelectorImpl::OnOKButton()
{
    accept();
}

void PeriodicTableSelectorImpl::OnCancelButton()
{
    reject();
}
