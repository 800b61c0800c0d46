/*
 * Builds the page for radiation entering at X(min) and X(max): one check box per side and, for
 * each side, a group with three models to choose from. BuildModelGroup makes both groups with the
 * same code and stores the widgets through references into the page's members. Texts and
 * connections follow once the widgets exist, so building the page triggers no slot. The slots are
 * virtual and only report here; enabling a group or opening a table is left to a subclass.
 */
#include "setup/rad_source_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr const char* kForm = "RadSourceParamsWgt";

// Joins the two parts into an object name equal to the member's name, such as "m_rMin" and
// "1TRadio" to "m_rMin1TRadio". The joined string is a temporary that lives until the call of
// Named returns. The template keeps the widget's own type, so the result can be assigned without a
// cast.
template <typename Widget>
Widget* NamedWithPrefix(Widget* widget, const char* prefix, const char* suffix)
{
    return Named(widget, (std::string(prefix) + suffix).c_str());
}

}  // namespace

RadSourceParamsWgt::RadSourceParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(427, 432);
    auto* column = new QVBoxLayout(this);
    column->addWidget(BuildSwitchGroup());
    // The members must stand in the field order of ModelGroup. Swapping two of the same type, such
    // as the 1-T and 2-T radio buttons, still compiles but gives them each other's names, places
    // and texts.
    column->addWidget(BuildModelGroup("m_rMin", {m_rMinButtonGroup, m_rMin1TRadio, m_rMinSetup1TTableBtn, m_rMin2TRadio,
                                                 m_rMinSetup2TTableBtn, m_rMinVovuroRadio, m_rMinVovuroFileEdit,
                                                 m_rMinVovuroBrowseButton}));
    column->addWidget(BuildModelGroup("m_rMax", {m_rMaxButtonGroup, m_rMax1TRadio, m_rMaxSetup1TTableBtn, m_rMax2TRadio,
                                                 m_rMaxSetup2TTableBtn, m_rMaxVovuroRadio, m_rMaxVovuroFileEdit,
                                                 m_rMaxVovuroBrowseButton}));
    AddPageButtonFrame(this, column);
    // The captions need the widgets of both groups, so this can't move above the build calls.
    languageChange();
    Connect();
}

QGroupBox* RadSourceParamsWgt::BuildSwitchGroup()
{
    GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
    auto* row = new QHBoxLayout(GroupBox1);
    m_rMinCheckBox = Named(new QCheckBox(GroupBox1), "m_rMinCheckBox");
    m_rMaxCheckBox = Named(new QCheckBox(GroupBox1), "m_rMaxCheckBox");
    row->addWidget(m_rMinCheckBox);
    row->addWidget(m_rMaxCheckBox);
    // Takes the spare width, so the two check boxes stay together on the left.
    row->addStretch();
    return GroupBox1;
}

// Creates one side's group and returns it for the caller to place. The fields of ModelGroup refer
// to the page's member pointers, which is why they can be assigned through a const reference and
// why the members are valid afterwards.
QGroupBox* RadSourceParamsWgt::BuildModelGroup(const char* prefix, const ModelGroup& widgets)
{
    // The radio buttons get this box as their parent. Qt makes radio buttons with the same parent
    // exclusive, so the choice at X(min) doesn't disturb the one at X(max).
    QGroupBox* group = NamedWithPrefix(new QGroupBox(this), prefix, "ButtonGroup");
    widgets.group = group;
    widgets.radio1T = NamedWithPrefix(new QRadioButton(group), prefix, "1TRadio");
    widgets.setup1T = NamedWithPrefix(new QPushButton(group), prefix, "Setup1TTableBtn");
    widgets.radio2T = NamedWithPrefix(new QRadioButton(group), prefix, "2TRadio");
    widgets.setup2T = NamedWithPrefix(new QPushButton(group), prefix, "Setup2TTableBtn");
    widgets.vovuroRadio = NamedWithPrefix(new QRadioButton(group), prefix, "VovuroRadio");
    widgets.vovuroFileEdit = NamedWithPrefix(new QLineEdit(group), prefix, "VovuroFileEdit");
    widgets.vovuroBrowse = NamedWithPrefix(new QPushButton(group), prefix, "VovuroBrowseButton");
    // Gives the group a definite model from the start; a click can then move the choice to another
    // button but not clear it.
    widgets.radio1T->setChecked(true);
    // Matches the side's check box, which starts unchecked. Disabling the box also disables the
    // widgets inside it.
    group->setEnabled(false);

    auto* grid = new QGridLayout(group);
    grid->addWidget(widgets.radio1T, 0, 0);
    grid->addWidget(widgets.setup1T, 0, 1);
    grid->addWidget(widgets.radio2T, 1, 0);
    grid->addWidget(widgets.setup2T, 1, 1);
    grid->addWidget(widgets.vovuroRadio, 2, 0);
    // The edit spans columns 1 and 2, and only column 2 stretches. A wider page therefore
    // lengthens the file name box, while the Setup buttons in column 1 gain nothing from it.
    grid->addWidget(widgets.vovuroFileEdit, 2, 1, 1, 2);
    grid->addWidget(widgets.vovuroBrowse, 2, 3);
    grid->setColumnStretch(2, 1);
    return group;
}

void RadSourceParamsWgt::Connect()
{
    ConnectPageButtons(this);
    // The toggled signal also fires when code changes the box with setChecked, so loading a new
    // state into it runs the slot too. It doesn't fire when the state stays the same.
    connect(m_rMinCheckBox, &QCheckBox::toggled, this, &RadSourceParamsWgt::OnRminCheckBox);
    connect(m_rMaxCheckBox, &QCheckBox::toggled, this, &RadSourceParamsWgt::OnRmaxCheckBox);
    // These buttons use clicked, which setChecked doesn't emit: code that selects a radio button
    // must update dependent widgets itself. A click on the radio button already chosen does emit
    // it, so a slot can run with no change of model.
    const struct {
        QAbstractButton* sender;
        // A pointer to a virtual method calls the override of the object's real class, so
        // subclasses need no connections of their own; connecting again would run the slot twice
        // per click.
        void (RadSourceParamsWgt::*slot)();
    } clicks[] = {
        {m_rMin1TRadio, &RadSourceParamsWgt::OnRMin1TRadioButton},
        {m_rMin2TRadio, &RadSourceParamsWgt::OnRMin2TRadioButton},
        {m_rMinVovuroRadio, &RadSourceParamsWgt::OnRMinVovuroRadioButton},
        {m_rMinSetup1TTableBtn, &RadSourceParamsWgt::OnRMin1TSetupButton},
        {m_rMinSetup2TTableBtn, &RadSourceParamsWgt::OnRMin2TSetupButton},
        {m_rMinVovuroBrowseButton, &RadSourceParamsWgt::OnRMinVovuroBrowseButton},
        {m_rMax1TRadio, &RadSourceParamsWgt::OnRMax1TRadioButton},
        {m_rMax2TRadio, &RadSourceParamsWgt::OnRMax2TRadioButton},
        {m_rMaxVovuroRadio, &RadSourceParamsWgt::OnRMaxVovuroRadioButton},
        {m_rMaxSetup1TTableBtn, &RadSourceParamsWgt::OnRMax1TSetupButton},
        {m_rMaxSetup2TTableBtn, &RadSourceParamsWgt::OnRMax2TSetupButton},
        {m_rMaxVovuroBrowseButton, &RadSourceParamsWgt::OnRMaxVovuroBrowseButton},
    };
    for (const auto& click : clicks)
        connect(click.sender, &QAbstractButton::clicked, this, click.slot);
}

void RadSourceParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set External Radiation Source Parameters (0-D or 1-D only)"));
    GroupBox1->setTitle(QStringLiteral("Include incident radiation field at:"));
    m_rMinCheckBox->setText(QStringLiteral("X(min)"));
    m_rMaxCheckBox->setText(QStringLiteral("X(max)"));
    m_rMinButtonGroup->setTitle(QStringLiteral("Radiation model at X(min)"));
    m_rMaxButtonGroup->setTitle(QStringLiteral("Radiation model at X(max)"));
    // Both sides share their captions, so each text is set in one place for the pair. The file
    // name boxes are left out, and a call at a later time keeps what was typed in them.
    for (QRadioButton* radio : {m_rMin1TRadio, m_rMax1TRadio})
        radio->setText(QStringLiteral("1-T Table"));
    for (QRadioButton* radio : {m_rMin2TRadio, m_rMax2TRadio})
        radio->setText(QStringLiteral("2-T Table"));
    for (QRadioButton* radio : {m_rMinVovuroRadio, m_rMaxVovuroRadio})
        radio->setText(QStringLiteral("Vovuro file"));
    for (QPushButton* button : {m_rMinSetup1TTableBtn, m_rMinSetup2TTableBtn, m_rMaxSetup1TTableBtn,
                                m_rMaxSetup2TTableBtn})
        button->setText(QStringLiteral("Setup..."));
    for (QPushButton* button : {m_rMinVovuroBrowseButton, m_rMaxVovuroBrowseButton})
        button->setText(QStringLiteral("Browse..."));
}

// These versions run only where a subclass has no override. The signature is passed as plain text,
// which the compiler doesn't check, so renaming a slot means changing its string as well.
void RadSourceParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void RadSourceParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void RadSourceParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void RadSourceParamsWgt::OnRminCheckBox(bool) { ReportNotImplemented(kForm, "OnRminCheckBox(bool)"); }
void RadSourceParamsWgt::OnRmaxCheckBox(bool) { ReportNotImplemented(kForm, "OnRmaxCheckBox(bool)"); }
void RadSourceParamsWgt::OnRMin1TRadioButton() { ReportNotImplemented(kForm, "OnRMin1TRadioButton()"); }
void RadSourceParamsWgt::OnRMin2TRadioButton() { ReportNotImplemented(kForm, "OnRMin2TRadioButton()"); }
void RadSourceParamsWgt::OnRMinVovuroRadioButton() { ReportNotImplemented(kForm, "OnRMinVovuroRadioButton()"); }
void RadSourceParamsWgt::OnRMax1TRadioButton() { ReportNotImplemented(kForm, "OnRMax1TRadioButton()"); }
void RadSourceParamsWgt::OnRMax2TRadioButton() { ReportNotImplemented(kForm, "OnRMax2TRadioButton()"); }
void RadSourceParamsWgt::OnRMaxVovuroRadioButton() { ReportNotImplemented(kForm, "OnRMaxVovuroRadioButton()"); }
void RadSourceParamsWgt::OnRMin1TSetupButton() { ReportNotImplemented(kForm, "OnRMin1TSetupButton()"); }
void RadSourceParamsWgt::OnRMin2TSetupButton() { ReportNotImplemented(kForm, "OnRMin2TSetupButton()"); }
void RadSourceParamsWgt::OnRMax1TSetupButton() { ReportNotImplemented(kForm, "OnRMax1TSetupButton()"); }
void RadSourceParamsWgt::OnRMax2TSetupButton() { ReportNotImplemented(kForm, "OnRMax2TSetupButton()"); }
void RadSourceParamsWgt::OnRMinVovuroBrowseButton() { ReportNotImplemented(kForm, "OnRMinVovuroBrowseButton()"); }
void RadSourceParamsWgt::OnRMaxVovuroBrowseButton() { ReportNotImplemented(kForm, "OnRMaxVovuroBrowseButton()"); }
