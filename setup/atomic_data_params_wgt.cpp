/*
 * Builds the widgets of the atomic data page and wires their signals to virtual slots, so a
 * derived page supplies the behaviour by overriding them. The constructor creates the element
 * list, the properties group with the model group inside it, and the page buttons; only then does
 * it set the texts, the tab order and the connections, all of which use the finished widgets. The
 * texts and the items of the model box are set in languageChange, apart from the layout code.
 */
#include "setup/atomic_data_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/list_views.h"
#include "setup/page_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "AtomicDataParamsWgt";

// A read-only box still lets its text be selected and copied, unlike a disabled one; only code can
// change it.
QLineEdit* ReadOnlyBox(QWidget* parent, const char* name)
{
    QLineEdit* box = Named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

}  // namespace

AtomicDataParamsWgt::AtomicDataParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(520, 485);
    auto* column = new QVBoxLayout(this);
    BuildElementList();
    // The stretch of 1 gives extra height to the list, while the properties group and the button
    // frame below have no stretch of their own.
    column->addWidget(Frame4, 1);
    BuildPropertiesGroup();
    column->addWidget(m_elementPropGroupBox);
    // The three page buttons are used from setTabOrder on, so this frame has to be made before the
    // tab order and the connections.
    Frame24 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame24->setObjectName(QStringLiteral("Frame24"));
    column->addWidget(Frame24);
    // Has to follow the building of all widgets, since it uses their pointers unchecked. Called
    // from this constructor it runs this class's version, even when a derived page is being built.
    languageChange();
    // The three calls form one chain: Back, Next, Help, then the element list.
    setTabOrder(m_backButton, m_nextButton);
    setTabOrder(m_nextButton, m_helpButton);
    setTabOrder(m_helpButton, m_elementsListView);
    ConnectWidgets();
}

void AtomicDataParamsWgt::BuildElementList()
{
    Frame4 = Named(new QFrame(this), "Frame4");
    auto* layout = new QVBoxLayout(Frame4);
    m_elementsListView = MakeListView(Frame4, "m_elementsListView");
    layout->addWidget(m_elementsListView);
}

// Creates the boxes that identify the element, then the model group as a child of the same group
// box. Because of that nesting, disabling m_elementPropGroupBox disables the model widgets as
// well.
void AtomicDataParamsWgt::BuildPropertiesGroup()
{
    m_elementPropGroupBox = Named(new QGroupBox(this), "m_elementPropGroupBox");
    auto* column = new QVBoxLayout(m_elementPropGroupBox);
    auto* boxes = new QGridLayout();
    m_elementIDLable = Named(new QLabel(m_elementPropGroupBox), "m_elementIDLable");
    m_elementIDEdit = ReadOnlyBox(m_elementPropGroupBox, "m_elementIDEdit");
    m_atomicNumberLabel = Named(new QLabel(m_elementPropGroupBox), "m_atomicNumberLabel");
    m_atomicNumberEdit = ReadOnlyBox(m_elementPropGroupBox, "m_atomicNumberEdit");
    textLabel1_2 = Named(new QLabel(m_elementPropGroupBox), "textLabel1_2");
    m_elemNameEdit = ReadOnlyBox(m_elementPropGroupBox, "m_elemNameEdit");
    textLabel1 = Named(new QLabel(m_elementPropGroupBox), "textLabel1");
    m_elemAtWeightEdit = ReadOnlyBox(m_elementPropGroupBox, "m_elemAtWeightEdit");
    // Each grid row holds two pairs of label and box: columns 0 and 1 take the element and its
    // number, columns 2 and 3 its name and weight.
    boxes->addWidget(m_elementIDLable, 0, 0);
    boxes->addWidget(m_elementIDEdit, 0, 1);
    boxes->addWidget(m_atomicNumberLabel, 1, 0);
    boxes->addWidget(m_atomicNumberEdit, 1, 1);
    boxes->addWidget(textLabel1_2, 0, 2);
    boxes->addWidget(m_elemNameEdit, 0, 3);
    boxes->addWidget(textLabel1, 1, 2);
    boxes->addWidget(m_elemAtWeightEdit, 1, 3);
    column->addLayout(boxes);
    BuildModelGroup();
    column->addWidget(buttonGroup8);
}

// Lays out the two ways to choose a model, each as a radio button with its own widgets in the row
// below. Both radio buttons have the same parent, so Qt keeps them exclusive: checking one
// unchecks the other.
void AtomicDataParamsWgt::BuildModelGroup()
{
    buttonGroup8 = Named(new QGroupBox(m_elementPropGroupBox), "buttonGroup8");
    auto* grid = new QGridLayout(buttonGroup8);
    m_defaultATModelRadio = Named(new QRadioButton(buttonGroup8), "m_defaultATModelRadio");
    m_defaultATModelRadio->setChecked(true);
    m_initDensityLabel = Named(new QLabel(buttonGroup8), "m_initDensityLabel");
    m_defaultATModelCombo = Named(new QComboBox(buttonGroup8), "m_defaultATModelCombo");
    // Without free text the box can show only a listed model, or nothing at index -1, the state
    // the page uses for an element whose model is not listed.
    m_defaultATModelCombo->setEditable(false);
    m_viewDefaultATMButton = Named(new QPushButton(buttonGroup8), "m_viewDefaultATMButton");
    m_customATModelRadio = Named(new QRadioButton(buttonGroup8), "m_customATModelRadio");
    m_customATMFileLabel = Named(new QLabel(buttonGroup8), "m_customATMFileLabel");
    m_customATMFileEdit = Named(new QLineEdit(buttonGroup8), "m_customATMFileEdit");
    m_customATMBrowseButton = Named(new QPushButton(buttonGroup8), "m_customATMBrowseButton");
    m_customATMEditButton = Named(new QPushButton(buttonGroup8), "m_customATMEditButton");
    grid->addWidget(m_defaultATModelRadio, 0, 0, 1, 4);
    grid->addWidget(m_initDensityLabel, 1, 0);
    grid->addWidget(m_defaultATModelCombo, 1, 1, 1, 2);
    grid->addWidget(m_viewDefaultATMButton, 1, 3);
    grid->addWidget(m_customATModelRadio, 2, 0, 1, 4);
    grid->addWidget(m_customATMFileLabel, 3, 0);
    grid->addWidget(m_customATMFileEdit, 3, 1);
    grid->addWidget(m_customATMBrowseButton, 3, 2);
    grid->addWidget(m_customATMEditButton, 3, 3);
    // Column 1 takes the spare width, so the file path field grows and the buttons keep their
    // size.
    grid->setColumnStretch(1, 1);
}

// Connects pointers to virtual slots, so the signals reach the overrides of a derived page
// although they are connected in this base class.
void AtomicDataParamsWgt::ConnectWidgets()
{
    ConnectPageButtons(this);
    // clicked comes from the user's click, not from setChecked. Code that checks a radio button
    // must therefore call the matching slot itself to switch the dependent widgets.
    connect(m_defaultATModelRadio, &QRadioButton::clicked, this, &AtomicDataParamsWgt::OnATModelDefaultRadio);
    connect(m_customATModelRadio, &QRadioButton::clicked, this, &AtomicDataParamsWgt::OnATModelCustomRadio);
    connect(m_viewDefaultATMButton, &QPushButton::clicked, this, &AtomicDataParamsWgt::OnViewDefaultATModelButton);
    connect(m_customATMBrowseButton, &QPushButton::clicked, this,
            &AtomicDataParamsWgt::OnBrowseCustomATModelButton);
    connect(m_customATMEditButton, &QPushButton::clicked, this, &AtomicDataParamsWgt::OnEditCustomATModelButton);
    // textActivated is sent when the user picks an item, not when code sets the index, so loading
    // an element into the box does not look like an edit.
    connect(m_defaultATModelCombo, &QComboBox::textActivated, this, &AtomicDataParamsWgt::OnAtModelDefComboChanged);
}

void AtomicDataParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set Atomic Data Parameters"));
    // These four headings must match, in number and order, the column texts and column settings
    // that AtomicDataParamsWgtImpl supplies.
    m_elementsListView->setHeaderLabels(
        {QStringLiteral("At. #"), QStringLiteral("Symbol"), QStringLiteral("At. Weight"),
         QStringLiteral("Atomic Model File")});
    m_elementPropGroupBox->setTitle(QStringLiteral("Atomic Element Properties"));
    m_elementIDLable->setText(QStringLiteral("Element:"));
    m_atomicNumberLabel->setText(QStringLiteral("Atomic Number:"));
    textLabel1_2->setText(QStringLiteral("Name:"));
    textLabel1->setText(QStringLiteral("At. Weight:"));
    buttonGroup8->setTitle(QStringLiteral("Atomic Model"));
    m_defaultATModelRadio->setText(QStringLiteral("Preconfigured"));
    m_initDensityLabel->setText(QStringLiteral("Model:"));
    m_viewDefaultATMButton->setText(QStringLiteral("View..."));
    m_customATModelRadio->setText(QStringLiteral("Custom"));
    m_customATMFileLabel->setText(QStringLiteral("File:"));
    m_customATMBrowseButton->setText(QStringLiteral("Browse..."));
    m_customATMEditButton->setText(QStringLiteral("Edit..."));
    // Clearing first keeps a repeated call from doubling the items, but it also drops the current
    // choice.
    m_defaultATModelCombo->clear();
    // AtomicDataParamsWgtImpl takes item n as model ID n + 1 and finds the ID again by exact text,
    // so order and spelling must agree with its kDefaultModels. Model 4, for example, is item 3,
    // "Emission K-Shell Spectroscopy".
    m_defaultATModelCombo->addItems({QStringLiteral("Backlighter Imaging"),
                                     QStringLiteral("Backlighter K-Shell Spectroscopy"),
                                     QStringLiteral("Emission Imaging"), QStringLiteral("Emission K-Shell Spectroscopy"),
                                     QStringLiteral("Emission Visible/UV/EUV Spectroscopy"),
                                     QStringLiteral("Low Temperature")});
}

// Each slot passes its own signature, so the report can tell which one was reached without an
// override.
void AtomicDataParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void AtomicDataParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void AtomicDataParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void AtomicDataParamsWgt::OnATModelDefaultRadio() { ReportNotImplemented(kForm, "OnATModelDefaultRadio()"); }
void AtomicDataParamsWgt::OnATModelCustomRadio() { ReportNotImplemented(kForm, "OnATModelCustomRadio()"); }

void AtomicDataParamsWgt::OnViewDefaultATModelButton()
{
    ReportNotImplemented(kForm, "OnViewDefaultATModelButton()");
}

void AtomicDataParamsWgt::OnBrowseCustomATModelButton()
{
    ReportNotImplemented(kForm, "OnBrowseCustomATModelButton()");
}

void AtomicDataParamsWgt::OnEditCustomATModelButton()
{
    ReportNotImplemented(kForm, "OnEditCustomATModelButton()");
}

void AtomicDataParamsWgt::OnAtModelDefComboChanged(const QString&)
{
    ReportNotImplemented(kForm, "OnAtModelDefComboChanged(const QString&)");
}
