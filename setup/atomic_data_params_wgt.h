#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the Atomic Data page: the list of the run's atomic elements
// and, for the element shown, its identity and its atomic model (a
// preconfigured model of the library or a custom file). Its slots only
// report that they are not implemented; AtomicDataParamsWgtImpl overrides
// them.
class AtomicDataParamsWgt : public QWidget {
    Q_OBJECT

public:
    explicit AtomicDataParamsWgt(QWidget* parent = nullptr, const QString& name = QString(),
                                 Qt::WindowFlags flags = {});

    QFrame* Frame4;
    QTreeWidget* m_elementsListView;
    QGroupBox* m_elementPropGroupBox;
    QLabel* m_elementIDLable;
    QLineEdit* m_elementIDEdit;
    QLabel* m_atomicNumberLabel;
    QLineEdit* m_atomicNumberEdit;
    QLabel* textLabel1_2;
    QLineEdit* m_elemNameEdit;
    QLabel* textLabel1;
    QLineEdit* m_elemAtWeightEdit;
    QGroupBox* buttonGroup8;
    QRadioButton* m_defaultATModelRadio;
    QLabel* m_initDensityLabel;
    QComboBox* m_defaultATModelCombo;
    QPushButton* m_viewDefaultATMButton;
    QRadioButton* m_customATModelRadio;
    QLabel* m_customATMFileLabel;
    QLineEdit* m_customATMFileEdit;
    QPushButton* m_customATMBrowseButton;
    QPushButton* m_customATMEditButton;
    QFrame* Frame24;
    QPushButton* m_helpButton;
    QPushButton* m_backButton;
    QPushButton* m_nextButton;

public slots:
    virtual void OnHelpButton();
    virtual void OnBackButton();
    virtual void OnNextButton();
    virtual void OnATModelDefaultRadio();
    virtual void OnATModelCustomRadio();
    virtual void OnViewDefaultATModelButton();
    virtual void OnBrowseCustomATModelButton();
    virtual void OnEditCustomATModelButton();
    virtual void OnAtModelDefComboChanged(const QString& text);

protected slots:
    virtual void languageChange();

private:
    void BuildElementList();
    void BuildPropertiesGroup();
    void BuildModelGroup();
    void ConnectWidgets();
};
