#pragma once

#include <QDialog>

#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The form of the periodic table selector: one button per element from
// hydrogen to lawrencium in a periodic-table layout, a blank button after
// actinium, buttons for deuterium, tritium and helium-3, flat fillers in the
// empty cells, the hidden element properties and the OK and Cancel buttons.
// Its slots only report that they are not implemented;
// PeriodicTableSelectorImpl overrides them.
class PeriodicTableSelector : public QDialog {
    Q_OBJECT

public:
    // The blank button that follows actinium in the seventh period.
    static constexpr int kBlankAtomicNumber = 104;

    explicit PeriodicTableSelector(QWidget* parent = nullptr, const QString& name = QString(), bool modal = false,
                                   Qt::WindowFlags flags = {});

    QFrame* frame6;
    // m_buttonZ1 ... m_buttonZ104, indexed by atomic number (index 0 unused).
    std::vector<QPushButton*> m_elementButtons;
    QPushButton* m_buttonZ1_2;
    QPushButton* m_buttonZ1_3;
    QPushButton* m_buttonZ2_3;
    std::vector<QPushButton*> m_fillerButtons;
    QGroupBox* m_elementPropsGroupBox;
    QLineEdit* m_elementNameEdit;
    QLineEdit* m_elementSymbolEdit;
    QLineEdit* m_elementAtNumberEdit;
    QLineEdit* m_elementAtWeightEdit;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

public slots:
    // A click on the button of an element (isotope index -1) or isotope.
    virtual void OnElementButton(int atomicNumber, int isotopeIndex);
    virtual void OnOKButton();
    virtual void OnCancelButton();

protected slots:
    virtual void languageChange();

private:
    void BuildElementButtons();
    void BuildTable();
    void BuildPropertiesGroup();
    QPushButton* MakeFiller(bool enabled);
};
