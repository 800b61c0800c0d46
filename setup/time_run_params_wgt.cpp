/*
 * Builds the form of the times page as nested Qt layouts: two halves side by side above a row of
 * page buttons. The constructor runs the Build methods first, because languageChange and Connect
 * then use the widget members those methods fill. The slots are virtual and are connected through
 * pointers to members, so a click reaches the override of a derived class. The versions here do
 * nothing but report their own name.
 */
#include "setup/time_run_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/list_views.h"
#include "setup/page_frame.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the default object name and as the form name in the reports of the slots below.
constexpr const char* kForm = "TimeRunParamsWgt";

// A list of times, one row each, that the user checks but never selects.
QTreeWidget* MakeTimesList(QWidget* parent, const char* name)
{
    QTreeWidget* list = MakeListView(parent, name);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setColumnCount(2);
    // QHeaderView::Stretch gives the time column the width that the index column leaves; the
    // Interactive index column can be dragged by the user.
    SetListColumns(list, {{60, QHeaderView::Interactive, Qt::AlignLeft},
                          {120, QHeaderView::Stretch, Qt::AlignLeft}});
    return list;
}

}  // namespace

// The header leaves the widget pointers without initial values, so each must be assigned here
// before anything reads it. That is why the texts and connections come last.
TimeRunParamsWgt::TimeRunParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(561, 567);
    auto* column = new QVBoxLayout(this);
    auto* halves = new QHBoxLayout;
    // Equal stretch factors share the width evenly while both halves are visible. Qt layouts skip
    // hidden widgets, so when one group is hidden the other takes the whole width.
    halves->addWidget(BuildHydroTimesGroup(), 1);
    halves->addWidget(BuildSimulationTimesGroup(), 1);
    column->addLayout(halves, 1);
    // The frame is added without a stretch factor, unlike the halves above it, so extra window
    // height goes to the lists and not to the buttons.
    Frame24 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame24->setObjectName(QStringLiteral("Frame24"));
    column->addWidget(Frame24);
    // During construction a virtual call runs this class's version, so an override of
    // languageChange in a derived class is not reached from here.
    languageChange();
    Connect();
}

// Creates the left half and returns its group, leaving its place in the page to the constructor.
// The list has the only stretch factor, so it grows while the button row keeps its height.
QGroupBox* TimeRunParamsWgt::BuildHydroTimesGroup()
{
    groupBox5 = Named(new QGroupBox(this), "groupBox5");
    auto* layout = new QVBoxLayout(groupBox5);
    m_hydroTimesListView = MakeTimesList(groupBox5, "m_hydroTimesListView");
    layout->addWidget(m_hydroTimesListView, 1);
    m_hydroTimesSelectAll = Named(new QPushButton(groupBox5), "m_hydroTimesSelectAll");
    m_hydroTimesSelectNone = Named(new QPushButton(groupBox5), "m_hydroTimesSelectNone");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_hydroTimesSelectAll);
    buttons->addWidget(m_hydroTimesSelectNone);
    layout->addLayout(buttons);
    return groupBox5;
}

// Nests the run's list and the selection controls in one outer group. Hiding a Qt parent hides its
// children, so a single setVisible on the outer group switches this whole half on or off.
QGroupBox* TimeRunParamsWgt::BuildSimulationTimesGroup()
{
    m_didevodSimTimesGroupBox = Named(new QGroupBox(this), "m_didevodSimTimesGroupBox");
    auto* layout = new QVBoxLayout(m_didevodSimTimesGroupBox);
    groupBox6_2 = Named(new QGroupBox(m_didevodSimTimesGroupBox), "groupBox6_2");
    auto* listRow = new QHBoxLayout(groupBox6_2);
    m_tdepSimulationTimesListView = MakeTimesList(groupBox6_2, "m_tdepSimulationTimesListView");
    m_editTimesButton = Named(new QPushButton(groupBox6_2), "m_editTimesButton");
    listRow->addWidget(m_tdepSimulationTimesListView, 1);
    auto* editColumn = new QVBoxLayout;
    editColumn->addWidget(m_editTimesButton);
    // The stretch fills the space below the button and so keeps it at the top of the list instead
    // of centred beside it.
    editColumn->addStretch();
    listRow->addLayout(editColumn);
    layout->addWidget(groupBox6_2, 1);
    layout->addWidget(BuildSelectionGroup(m_didevodSimTimesGroupBox));
    return m_didevodSimTimesGroupBox;
}

// Takes its parent as an argument because it sits inside the outer group and not directly on the
// page, which makes it hide along with that group.
QGroupBox* TimeRunParamsWgt::BuildSelectionGroup(QWidget* parent)
{
    m_selectTimesGrpBox = Named(new QGroupBox(parent), "m_selectTimesGrpBox");
    auto* layout = new QVBoxLayout(m_selectTimesGrpBox);
    m_selectAllBtn = Named(new QPushButton(m_selectTimesGrpBox), "m_selectAllBtn");
    m_selectNoneBtn = Named(new QPushButton(m_selectTimesGrpBox), "m_selectNoneBtn");
    m_selectLastTimeBtn = Named(new QPushButton(m_selectTimesGrpBox), "m_selectLastTimeBtn");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAllBtn);
    buttons->addWidget(m_selectNoneBtn);
    buttons->addWidget(m_selectLastTimeBtn);
    layout->addLayout(buttons);

    groupBox3 = Named(new QGroupBox(m_selectTimesGrpBox), "groupBox3");
    auto* interval = new QGridLayout(groupBox3);
    textLabel2 = Named(new QLabel(groupBox3), "textLabel2");
    m_nthTimeEdit = Named(new QLineEdit(groupBox3), "m_nthTimeEdit");
    textLabel3 = Named(new QLabel(groupBox3), "textLabel3");
    m_startIndexEdit = Named(new QLineEdit(groupBox3), "m_startIndexEdit");
    m_selectBtn = Named(new QPushButton(groupBox3), "m_selectBtn");
    for (QLineEdit* edit : {m_nthTimeEdit, m_startIndexEdit})
        edit->setMaximumWidth(50);
    interval->addWidget(textLabel2, 0, 0);
    interval->addWidget(m_nthTimeEdit, 0, 1);
    interval->addWidget(textLabel3, 0, 2);
    interval->addWidget(m_startIndexEdit, 0, 3);
    // The button spans the first two columns, so it lines up with the label and field above it
    // instead of widening one column.
    interval->addWidget(m_selectBtn, 1, 0, 1, 2);
    // Column 4 holds no widget. It absorbs the spare width, which keeps the labels and the narrow
    // fields together at the left.
    interval->setColumnStretch(4, 1);
    layout->addWidget(groupBox3);
    return m_selectTimesGrpBox;
}

void TimeRunParamsWgt::Connect()
{
    ConnectPageButtons(this);
    // One row for each button outside the page-button frame. A button added to the form does
    // nothing until it has a row here, and its slot must take no arguments to fit the pointer
    // type.
    const struct {
        QPushButton* sender;
        void (TimeRunParamsWgt::*slot)();
    } clicks[] = {
        {m_editTimesButton, &TimeRunParamsWgt::OnEditTimesButton},
        {m_selectAllBtn, &TimeRunParamsWgt::OnSelectAllButton},
        {m_selectBtn, &TimeRunParamsWgt::OnSelectButton},
        {m_selectLastTimeBtn, &TimeRunParamsWgt::OnSelectLastButton},
        {m_selectNoneBtn, &TimeRunParamsWgt::OnSelectNoneButton},
        {m_hydroTimesSelectAll, &TimeRunParamsWgt::OnHydroTimesSelectAllButton},
        {m_hydroTimesSelectNone, &TimeRunParamsWgt::OnHydroTimesSelectNoneButton},
    };
    // QPushButton::clicked carries a bool, which Qt drops when the slot takes no arguments.
    for (const auto& click : clicks)
        connect(click.sender, &QPushButton::clicked, this, click.slot);
}

// Sets texts only, so it can be run again without changing the layout or the rows. It writes
// through the widget members without testing them, so a widget created later than this call would
// break it. The two header labels match the column count set in MakeTimesList.
void TimeRunParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Time Parameters"));
    groupBox5->setTitle(QStringLiteral("Simulation times in hydro output file"));
    m_hydroTimesListView->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Time (sec)")});
    m_hydroTimesSelectAll->setText(QStringLiteral("Select All"));
    m_hydroTimesSelectNone->setText(QStringLiteral("Clear All"));
    m_didevodSimTimesGroupBox->setTitle(QStringLiteral("DIDEVOD simulation times"));
    groupBox6_2->setTitle(QStringLiteral("Simulation times for computing time-dependent populations"));
    m_tdepSimulationTimesListView->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Simulation time (sec)")});
    m_editTimesButton->setText(QStringLiteral("Setup..."));
    m_selectTimesGrpBox->setTitle(QStringLiteral("Set simulation times for computing spectra/images"));
    m_selectAllBtn->setText(QStringLiteral("Select All"));
    m_selectNoneBtn->setText(QStringLiteral("Clear All"));
    m_selectLastTimeBtn->setText(QStringLiteral("Add Last Time"));
    groupBox3->setTitle(QStringLiteral("Add times at regular intervals"));
    textLabel2->setText(QStringLiteral("Every"));
    textLabel3->setText(QStringLiteral("times starting at index"));
    m_selectBtn->setText(QStringLiteral("Add"));
}

// The slot names are plain strings, so renaming a slot means changing its text here as well; the
// compiler will not notice a mismatch.
void TimeRunParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void TimeRunParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void TimeRunParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void TimeRunParamsWgt::OnEditTimesButton() { ReportNotImplemented(kForm, "OnEditTimesButton()"); }
void TimeRunParamsWgt::OnSelectAllButton() { ReportNotImplemented(kForm, "OnSelectAllButton()"); }
void TimeRunParamsWgt::OnSelectButton() { ReportNotImplemented(kForm, "OnSelectButton()"); }
void TimeRunParamsWgt::OnSelectLastButton() { ReportNotImplemented(kForm, "OnSelectLastButton()"); }
void TimeRunParamsWgt::OnSelectNoneButton() { ReportNotImplemented(kForm, "OnSelectNoneButton()"); }
void TimeRunParamsWgt::OnHydroTimesSelectAllButton() { ReportNotImplemented(kForm, "OnHydroTimesSelectAllButton()"); }
void TimeRunParamsWgt::OnHydroTimesSelectNoneButton()
{
    ReportNotImplemented(kForm, "OnHydroTimesSelectNoneButton()");
}
