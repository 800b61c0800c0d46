/*
 * Builds the Materials form in code: a list of materials above, the properties of one material in
 * the middle and the page buttons below. The constructor calls the builders from the outside in,
 * each making its widgets under a parent that must exist already and storing them in the public
 * members. Only then are the texts set, the tab order chained and the signals connected, since
 * these three steps use the stored pointers. User actions end in virtual slots, so a derived page
 * receives them without connecting anything again.
 */
#include "setup/material_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/list_views.h"
#include "setup/page_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the object name when the caller gives none and as the form's name in the reports
// of the slots.
constexpr const char* kForm = "MaterialParamsWgt";

// Pairs a button's object name with a reference to the form's pointer member, so that
// ListWithButtons can store the button it makes straight into that member.
struct NamedButton {
    QPushButton*& button;
    const char* name;
};

// A list with a column of buttons at its right, filling `owner`.
QTreeWidget* ListWithButtons(QWidget* owner, const char* listName, std::initializer_list<NamedButton> buttons)
{
    // A layout constructed with a widget installs itself on it, so `owner` must not have a layout
    // yet.
    auto* row = new QHBoxLayout(owner);
    QTreeWidget* list = MakeListView(owner, listName);
    // The list alone has a stretch factor, so it takes the spare width while the buttons keep
    // theirs.
    row->addWidget(list, 1);
    auto* column = new QVBoxLayout();
    for (const NamedButton& entry : buttons) {
        // The entry is const, but the pointer its reference leads to is not, so this assignment
        // sets the form's member.
        entry.button = Named(new QPushButton(owner), entry.name);
        column->addWidget(entry.button);
    }
    // The stretch below the last button keeps the buttons together at the top, in the order of the
    // braced list.
    column->addStretch();
    row->addLayout(column);
    return list;
}

}  // namespace

MaterialParamsWgt::MaterialParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Style sheets and findChild go by the object name, so an unnamed form still gets a fixed one.
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(624, 511);
    auto* column = new QVBoxLayout(this);
    // Each builder must run before the addWidget that follows it, because it is the builder that
    // sets the pointer being added.
    BuildMaterialsFrame();
    // The stretch factors 1 here and 2 for the properties share the height: of 450 pixels for
    // both, the list gets about 150 and the properties about 300, as far as their minimum sizes
    // allow. The button frame has factor 0 and keeps its own height.
    column->addWidget(Frame4, 1);
    BuildPropertiesGroup();
    column->addWidget(m_materialPropsGroupBox, 2);
    // The three button members get their values in this call; SetTabOrder relies on them.
    Frame24 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame24->setObjectName(QStringLiteral("Frame24"));
    column->addWidget(Frame24);
    // Called from a constructor, this runs the version of this class even when a derived class
    // overrides languageChange(). It must follow the builders, as it writes to their widgets.
    languageChange();
    SetTabOrder();
    // Connecting comes last, so the initial states and texts set above do not reach the slots.
    ConnectWidgets();
}

void MaterialParamsWgt::BuildMaterialsFrame()
{
    Frame4 = Named(new QFrame(this), "Frame4");
    // The members are still unset here; they are passed by reference and filled inside the call.
    m_materialsListView = ListWithButtons(Frame4, "m_materialsListView",
                                          {{m_newMaterialButton, "m_newMaterialButton"},
                                           {m_deleteMaterialButton, "m_deleteMaterialButton"},
                                           {m_duplicateMaterialButton, "m_duplicateMaterialButton"}});
}

void MaterialParamsWgt::BuildPropertiesGroup()
{
    m_materialPropsGroupBox = Named(new QGroupBox(this), "m_materialPropsGroupBox");
    auto* column = new QVBoxLayout(m_materialPropsGroupBox);
    auto* nameRow = new QHBoxLayout();
    TextLabel2 = Named(new QLabel(m_materialPropsGroupBox), "TextLabel2");
    m_materialNameEdit = Named(new QLineEdit(m_materialPropsGroupBox), "m_materialNameEdit");
    m_materialNameEdit->setMinimumWidth(150);
    m_opaqueEmCheckBox = Named(new QCheckBox(m_materialPropsGroupBox), "m_opaqueEmCheckBox");
    m_ssNumberFractionLabel = Named(new QLabel(m_materialPropsGroupBox), "m_ssNumberFractionLabel");
    m_ssNumberFractionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_ssNumberFractionEdit = Named(new QLineEdit(m_materialPropsGroupBox), "m_ssNumberFractionEdit");
    // The list's type is spelled out because the widgets have different pointer types, from which
    // a common one could not be deduced. The order here is the order from left to right.
    for (QWidget* widget : std::initializer_list<QWidget*>{TextLabel2, m_materialNameEdit, m_opaqueEmCheckBox,
                                                            m_ssNumberFractionLabel, m_ssNumberFractionEdit})
        nameRow->addWidget(widget);
    column->addLayout(nameRow);
    auto* variableRow = new QHBoxLayout();
    m_initDensityLabel = Named(new QLabel(m_materialPropsGroupBox), "m_initDensityLabel");
    m_hydrofileVariableIDCombo = Named(new QComboBox(m_materialPropsGroupBox), "m_hydrofileVariableIDCombo");
    // The user can pick a listed variable but cannot type one.
    m_hydrofileVariableIDCombo->setEditable(false);
    m_meanAtomicWeightLabel = Named(new QLabel(m_materialPropsGroupBox), "m_meanAtomicWeightLabel");
    m_meanAtomicWeightEdit = Named(new QLineEdit(m_materialPropsGroupBox), "m_meanAtomicWeightEdit");
    // The cap of 70 pixels, with the stretch given to the combo box below, leaves the spare width
    // of the row to the variable names.
    m_meanAtomicWeightEdit->setMaximumWidth(70);
    variableRow->addWidget(m_initDensityLabel);
    variableRow->addWidget(m_hydrofileVariableIDCombo, 1);
    variableRow->addWidget(m_meanAtomicWeightLabel);
    variableRow->addWidget(m_meanAtomicWeightEdit);
    column->addLayout(variableRow);
    // Needs m_materialPropsGroupBox as parent and sets buttonGroup7, so it belongs between the
    // two.
    BuildTypeGroup();
    column->addWidget(buttonGroup7, 1);
}

void MaterialParamsWgt::BuildTypeGroup()
{
    // Radio buttons with the same parent exclude each other. This box is the parent of the DCA and
    // non-DCA pair; the default and custom pair has a parent of its own, so a choice in one pair
    // leaves the other alone.
    buttonGroup7 = Named(new QGroupBox(m_materialPropsGroupBox), "buttonGroup7");
    auto* column = new QVBoxLayout(buttonGroup7);
    auto* radios = new QHBoxLayout();
    m_DCAOpacityModelRadio = Named(new QRadioButton(buttonGroup7), "m_DCAOpacityModelRadio");
    // One button of the pair starts checked, so the form does not open without a material type.
    m_DCAOpacityModelRadio->setChecked(true);
    m_nonDCAOpacityModelRadio = Named(new QRadioButton(buttonGroup7), "m_nonDCAOpacityModelRadio");
    radios->addWidget(m_DCAOpacityModelRadio);
    radios->addWidget(m_nonDCAOpacityModelRadio);
    column->addLayout(radios);
    m_opacModelTabWidget = Named(new QTabWidget(buttonGroup7), "m_opacModelTabWidget");
    // The order of these two calls fixes the tab indexes, DCA 0 and non-DCA 1, which
    // languageChange() uses to set the titles. Swapping them would swap the titles too.
    BuildDcaTab();
    BuildNonDcaTab();
    column->addWidget(m_opacModelTabWidget, 1);
    textLabel2 = Named(new QLabel(buttonGroup7), "textLabel2");
    column->addWidget(textLabel2);
}

void MaterialParamsWgt::BuildDcaTab()
{
    tab = Named(new QWidget(m_opacModelTabWidget), "tab");
    m_dcaElementsListView = ListWithButtons(tab, "m_dcaElementsListView",
                                            {{m_addDCAElementButton, "m_addDCAElementButton"},
                                             {m_setDCANumFractionButton, "m_setDCANumFractionButton"},
                                             {m_deleteDCAElementButton, "m_deleteDCAElementButton"}});
    // The title stays empty until languageChange() sets it by index.
    m_opacModelTabWidget->addTab(tab, QString());
}

void MaterialParamsWgt::BuildNonDcaTab()
{
    tab_2 = Named(new QWidget(m_opacModelTabWidget), "tab_2");
    auto* column = new QVBoxLayout(tab_2);
    m_nondcaWidgetStack = Named(new QStackedWidget(tab_2), "m_nondcaWidgetStack");
    // The opacity file page gets index 0 and the opaque emitter page index 1. A stacked widget
    // shows the first page added until told otherwise, so the form starts with the opacity file.
    m_nondcaWidgetStack->addWidget(BuildOpacityFilePage());
    m_nondcaWidgetStack->addWidget(BuildOpaqueEmitterPage());
    column->addWidget(m_nondcaWidgetStack);
    m_opacModelTabWidget->addTab(tab_2, QString());
}

// Makes the page under the stack but leaves adding it to BuildNonDcaTab, which thereby decides the
// page's index. The page is also kept in OpacFile_Page.
QWidget* MaterialParamsWgt::BuildOpacityFilePage()
{
    OpacFile_Page = Named(new QWidget(m_nondcaWidgetStack), "OpacFile_Page");
    auto* column = new QVBoxLayout(OpacFile_Page);
    groupBox3 = Named(new QGroupBox(OpacFile_Page), "groupBox3");
    auto* groupRow = new QHBoxLayout(groupBox3);
    // This inner box, drawn flat inside groupBox3, holds the default and custom radio buttons,
    // which makes them one exclusive pair.
    buttonGroup7_2 = Named(new QGroupBox(groupBox3), "buttonGroup7_2");
    buttonGroup7_2->setFlat(true);
    auto* grid = new QGridLayout(buttonGroup7_2);
    m_defOpacRadioBtn = Named(new QRadioButton(buttonGroup7_2), "m_defOpacRadioBtn");
    m_defOpacRadioBtn->setChecked(true);
    m_opacFilesCombo = Named(new QComboBox(buttonGroup7_2), "m_opacFilesCombo");
    m_opacFilesCombo->setEditable(false);
    m_customOpacRadioBtn = Named(new QRadioButton(buttonGroup7_2), "m_customOpacRadioBtn");
    m_customOpacFileEdit = Named(new QLineEdit(buttonGroup7_2), "m_customOpacFileEdit");
    // Each row puts a choice beside its input: the default with the combo box in row 0, the custom
    // one with the file name in row 1.
    grid->addWidget(m_defOpacRadioBtn, 0, 0);
    grid->addWidget(m_opacFilesCombo, 0, 1);
    grid->addWidget(m_customOpacRadioBtn, 1, 0);
    grid->addWidget(m_customOpacFileEdit, 1, 1);
    groupRow->addWidget(buttonGroup7_2, 1);
    m_nonDCAOpacBrowseButton = Named(new QPushButton(groupBox3), "m_nonDCAOpacBrowseButton");
    // Aligned to the bottom, the browse button stands near the custom file row, the lower of the
    // two.
    groupRow->addWidget(m_nonDCAOpacBrowseButton, 0, Qt::AlignBottom);
    column->addWidget(groupBox3);
    column->addStretch();
    return OpacFile_Page;
}

// Works like BuildOpacityFilePage: the caller adds the returned page to the stack.
QWidget* MaterialParamsWgt::BuildOpaqueEmitterPage()
{
    OpaqueEm_Page = Named(new QWidget(m_nondcaWidgetStack), "OpaqueEm_Page");
    auto* column = new QVBoxLayout(OpaqueEm_Page);
    auto* row = new QHBoxLayout();
    textLabel1 = Named(new QLabel(OpaqueEm_Page), "textLabel1");
    m_opaqueEmLineEdit = Named(new QLineEdit(OpaqueEm_Page), "m_opaqueEmLineEdit");
    m_opaqueEmFileBrowseButton = Named(new QPushButton(OpaqueEm_Page), "m_opaqueEmFileBrowseButton");
    row->addWidget(textLabel1);
    row->addWidget(m_opaqueEmLineEdit, 1);
    row->addWidget(m_opaqueEmFileBrowseButton);
    column->addLayout(row);
    textLabel1_2 = Named(new QLabel(OpaqueEm_Page), "textLabel1_2");
    column->addWidget(textLabel1_2);
    // Takes up the spare height, so the row and the units note stay at the top of the page.
    column->addStretch();
    return OpaqueEm_Page;
}

// Chains the widgets pair by pair. All of them must exist and share one window, so this runs after
// the builders and the page button frame.
void MaterialParamsWgt::SetTabOrder()
{
    // The order differs from the layout: the name and the other inputs come first, then the
    // buttons, and the lists and radio buttons last.
    QWidget* const order[] = {m_materialNameEdit,       m_ssNumberFractionEdit,     m_hydrofileVariableIDCombo,
                              m_meanAtomicWeightEdit,   m_opacFilesCombo,           m_customOpacFileEdit,
                              m_nonDCAOpacBrowseButton, m_addDCAElementButton,      m_setDCANumFractionButton,
                              m_deleteDCAElementButton, m_newMaterialButton,        m_deleteMaterialButton,
                              m_duplicateMaterialButton, m_backButton,              m_nextButton,
                              m_helpButton,             m_materialsListView,        m_opacModelTabWidget,
                              m_dcaElementsListView,    m_DCAOpacityModelRadio,     m_nonDCAOpacityModelRadio,
                              m_customOpacRadioBtn,     m_defOpacRadioBtn};
    // Starts at 1 because each step links a widget to the one before it: i = 1 puts the number
    // fraction after the name, and the 23 entries give 22 links.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void MaterialParamsWgt::ConnectWidgets()
{
    using Form = MaterialParamsWgt;
    ConnectPageButtons(this);
    // A pointer to a virtual member calls the override of the object's real class, so connecting
    // the slots of this class is enough for a derived page. The slots take no argument, and Qt
    // drops the checked flag of clicked.
    const struct {
        QPushButton* button;
        void (Form::*slot)();
    } buttons[] = {{m_newMaterialButton, &Form::OnAddMaterialButton},
                   {m_deleteMaterialButton, &Form::OnDeleteMaterialButton},
                   {m_duplicateMaterialButton, &Form::OnDuplicateMaterialButton},
                   {m_addDCAElementButton, &Form::OnAddDCAElementButton},
                   {m_deleteDCAElementButton, &Form::OnDeleteDCAElementButton},
                   {m_setDCANumFractionButton, &Form::OnSetDCANumFractionButton},
                   {m_nonDCAOpacBrowseButton, &Form::OnBrowseNonDCAOpacFileButton},
                   {m_opaqueEmFileBrowseButton, &Form::OnOpaqueEmitterFileButton}};
    for (const auto& entry : buttons)
        connect(entry.button, &QPushButton::clicked, this, entry.slot);
    // The clicked signal comes from the user, not from setChecked(), so code can set the four
    // radio buttons below without entering these slots.
    connect(m_nonDCAOpacityModelRadio, &QRadioButton::clicked, this, &Form::OnNonDCAOpacModelRadio);
    connect(m_DCAOpacityModelRadio, &QRadioButton::clicked, this, &Form::OnDCAOpacModelRadio);
    connect(m_defOpacRadioBtn, &QRadioButton::clicked, this, &Form::OnDefaultOpacRadio);
    connect(m_customOpacRadioBtn, &QRadioButton::clicked, this, &Form::OnCustomOpacRadio);
    // The lambda drops the column, which the slot does not take. With `this` as context, the
    // connection ends when the form is destroyed.
    connect(m_dcaElementsListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnDoubleClickDCAElementsListView(item); });
    connect(m_materialsListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnDoubleClickMaterialListView(item); });
    // itemPressed comes with the mouse press, so a double click on a row enters this slot before
    // the double-click slot. Moving through the rows by keyboard does not enter it.
    connect(m_materialsListView, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item, int) { OnSingleClickMaterialListView(item); });
    // activated comes when the user picks an entry, even the current one again, and not when code
    // sets the index.
    connect(m_hydrofileVariableIDCombo, &QComboBox::activated, this, &Form::OnSingleClickHydroVariableCombo);
    // itemChanged also comes when code changes a row, in whichever column; an override that writes
    // to rows in this slot enters it again unless it blocks the signals.
    connect(m_dcaElementsListView, &QTreeWidget::itemChanged, this, &Form::OnDCANumberFractionChanged);
    // Unlike clicked, toggled also comes when code changes the state of the box, but not when the
    // state stays the same.
    connect(m_opaqueEmCheckBox, &QCheckBox::toggled, this, &Form::OnOpaqueEmitterCheckBox);
}

// Every call overwrites the same texts, so it can be repeated at will once the widgets exist.
void MaterialParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Setup Materials"));
    m_materialsListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Material Fraction ID"),
                                          QStringLiteral("Weight"), QStringLiteral("Elements")});
    m_newMaterialButton->setText(QStringLiteral("New material..."));
    m_deleteMaterialButton->setText(QStringLiteral("Delete material"));
    m_duplicateMaterialButton->setText(QStringLiteral("Duplicate material"));
    m_materialPropsGroupBox->setTitle(QStringLiteral("Material Properties"));
    TextLabel2->setText(QStringLiteral("Material Name:"));
    m_opaqueEmCheckBox->setText(QStringLiteral("Opaque emitter"));
    m_ssNumberFractionLabel->setText(QStringLiteral("Number Fraction:"));
    m_initDensityLabel->setText(QStringLiteral("Hydro variable:"));
    m_meanAtomicWeightLabel->setText(QStringLiteral("Mean atomic wt (amu):"));
    buttonGroup7->setTitle(QStringLiteral("Material Type"));
    m_DCAOpacityModelRadio->setText(QStringLiteral("DCA (detailed atomic modeling)"));
    m_nonDCAOpacityModelRadio->setText(QStringLiteral("Non-DCA (table look-up)"));
    // The indexes follow from the order in which BuildTypeGroup adds the tabs.
    m_opacModelTabWidget->setTabText(0, QStringLiteral("DCA"));
    m_opacModelTabWidget->setTabText(1, QStringLiteral("Non-DCA"));
    // The labels also fix the column numbers: the number fraction is column 2, the value that
    // OnDCANumberFractionChanged receives when a fraction changes.
    m_dcaElementsListView->setHeaderLabels(
        {QStringLiteral("Atomic Number"), QStringLiteral("Symbol"), QStringLiteral("Number Fraction")});
    m_addDCAElementButton->setText(QStringLiteral("Add"));
    m_setDCANumFractionButton->setText(QStringLiteral("Set Fraction..."));
    m_deleteDCAElementButton->setText(QStringLiteral("Delete"));
    groupBox3->setTitle(QStringLiteral("Tabulated Opacities File"));
    m_defOpacRadioBtn->setText(QStringLiteral("Default"));
    m_customOpacRadioBtn->setText(QStringLiteral("Custom"));
    m_nonDCAOpacBrowseButton->setText(QStringLiteral("Browse..."));
    textLabel1->setText(QStringLiteral("Emitter file:"));
    m_opaqueEmFileBrowseButton->setText(QStringLiteral("Browse..."));
    textLabel1_2->setText(QStringLiteral("(Units: Angstroms vs. erg/s/cm2/A)"));
    textLabel2->setText(QStringLiteral("Number fractions will be normalized to 1."));
}

// Each default slot passes the form's name and its own signature as text, so a report tells which
// slot a derived page has left without an override.
void MaterialParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void MaterialParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void MaterialParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void MaterialParamsWgt::OnAddMaterialButton() { ReportNotImplemented(kForm, "OnAddMaterialButton()"); }
void MaterialParamsWgt::OnDeleteMaterialButton() { ReportNotImplemented(kForm, "OnDeleteMaterialButton()"); }
void MaterialParamsWgt::OnDuplicateMaterialButton() { ReportNotImplemented(kForm, "OnDuplicateMaterialButton()"); }
void MaterialParamsWgt::OnAddDCAElementButton() { ReportNotImplemented(kForm, "OnAddDCAElementButton()"); }
void MaterialParamsWgt::OnDeleteDCAElementButton() { ReportNotImplemented(kForm, "OnDeleteDCAElementButton()"); }
void MaterialParamsWgt::OnSetDCANumFractionButton() { ReportNotImplemented(kForm, "OnSetDCANumFractionButton()"); }
void MaterialParamsWgt::OnNonDCAOpacModelRadio() { ReportNotImplemented(kForm, "OnNonDCAOpacModelRadio()"); }
void MaterialParamsWgt::OnDCAOpacModelRadio() { ReportNotImplemented(kForm, "OnDCAOpacModelRadio()"); }
void MaterialParamsWgt::OnDefaultOpacRadio() { ReportNotImplemented(kForm, "OnDefaultOpacRadio()"); }
void MaterialParamsWgt::OnCustomOpacRadio() { ReportNotImplemented(kForm, "OnCustomOpacRadio()"); }
void MaterialParamsWgt::OnOpaqueEmitterFileButton() { ReportNotImplemented(kForm, "OnOpaqueEmitterFileButton()"); }

void MaterialParamsWgt::OnBrowseNonDCAOpacFileButton()
{
    ReportNotImplemented(kForm, "OnBrowseNonDCAOpacFileButton()");
}

// The text names QListViewItem although the parameter is a QTreeWidgetItem; it is a plain string
// that the compiler does not compare with the signature.
void MaterialParamsWgt::OnDoubleClickDCAElementsListView(QTreeWidgetItem*)
{
    ReportNotImplemented(kForm, "OnDoubleClickDCAElementsListView(QListViewItem*)");
}

void MaterialParamsWgt::OnDoubleClickMaterialListView(QTreeWidgetItem*)
{
    ReportNotImplemented(kForm, "OnDoubleClickMaterialListView(QListViewItem*)");
}

void MaterialParamsWgt::OnSingleClickMaterialListView(QTreeWidgetItem*)
{
    ReportNotImplemented(kForm, "OnSingleClickMaterialListView(QListViewItem*)");
}

// The index is that of the entry picked in the combo box, counted from 0.
void MaterialParamsWgt::OnSingleClickHydroVariableCombo(int)
{
    ReportNotImplemented(kForm, "OnSingleClickHydroVariableCombo(int)");
}

// Receives the row and the column that changed, for changes by the user and by code alike.
void MaterialParamsWgt::OnDCANumberFractionChanged(QTreeWidgetItem*, int)
{
    ReportNotImplemented(kForm, "OnDCANumberFractionChanged(QListViewItem*,int)");
}

void MaterialParamsWgt::OnOpaqueEmitterCheckBox(bool) { ReportNotImplemented(kForm, "OnOpaqueEmitterCheckBox(bool)"); }
