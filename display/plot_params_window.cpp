/*
 * Builds the widgets of the data window and wires their signals to virtual slots. The constructor
 * makes the quantities group, the times group and the button frame, places them in one grid, sets
 * the texts and connects the signals last. The slot bodies here are placeholders; an override in a
 * subclass gets its call through the same connection. The widgets live in Qt's parent tree, and
 * the member pointers to them own nothing.
 */
#include "display/plot_params_window.h"

#include "display/time_cycle_icons.h"
#include "setup/form_widgets.h"
#include "setup/list_views.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The two sizes bound what the layout may do to the button: equal ones fix it, as FixedTimeButton
// does, and a gap between them leaves that range open.
QPushButton* TimeButton(QWidget* parent, const char* name, TimeCycleGlyph glyph, QSize minimum, QSize maximum)
{
    QPushButton* button = Named(new QPushButton(parent), name);
    button->setMinimumSize(minimum);
    button->setMaximumSize(maximum);
    const QPixmap icon = TimeCycleIcon(glyph);
    button->setIcon(icon);
    // The icon is shown at its pixmap's own size, so that a style's smaller default size does not
    // shrink it.
    button->setIconSize(icon.size());
    return button;
}

QPushButton* FixedTimeButton(QWidget* parent, const char* name, TimeCycleGlyph glyph, QSize size)
{
    return TimeButton(parent, name, glyph, size, size);
}

}  // namespace

PlotParamsWindow::PlotParamsWindow(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("PlotParamsWindow"));
    setMinimumSize(485, 404);
    auto* central = Named(new QWidget(this), "qt_central_widget");
    auto* grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("PlotParamsWindowLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    // The groups are made without a parent; the grid hands them to the central widget, which then
    // deletes them with itself.
    grid->addWidget(MakeQuantitiesGroup(), 0, 0);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);
    grid->addWidget(MakeTimesGroup(), 0, 2);
    grid->addWidget(MakeButtonFrame(), 1, 0, 1, 3);
    setCentralWidget(central);
    statusBar();
    // A virtual call from a constructor runs this class's own version, so an override of
    // languageChange takes no part here. The texts come after the widgets exist and before
    // ConnectSlots, so that filling the lists reaches no slot.
    languageChange();
    ConnectSlots();
}

// Sets the list and x-variable fields, which languageChange and ConnectSlots use without a null
// check, so it has to run before both.
QWidget* PlotParamsWindow::MakeQuantitiesGroup()
{
    groupBox2 = Named(new QGroupBox, "groupBox2");
    auto* column = new QVBoxLayout(groupBox2);
    auto* variables = new QVBoxLayout;
    variables->setObjectName(QStringLiteral("layout36"));
    textLabel1 = Named(new QLabel(groupBox2), "textLabel1");
    m_variablesListBox = Named(new QListWidget(groupBox2), "m_variablesListBox");
    variables->addWidget(textLabel1);
    variables->addWidget(m_variablesListBox);
    auto* bins = new QVBoxLayout;
    bins->setObjectName(QStringLiteral("layout5"));
    m_enrgyBinBoxLabel = Named(new QLabel(groupBox2), "m_enrgyBinBoxLabel");
    m_energyBinListBox = Named(new QListWidget(groupBox2), "m_energyBinListBox");
    bins->addWidget(m_enrgyBinBoxLabel);
    bins->addWidget(m_energyBinListBox);
    m_xVariableBtnGrp = Named(new QGroupBox(groupBox2), "m_xVariableBtnGrp");
    auto* xGrid = new QGridLayout(m_xVariableBtnGrp);
    m_xDistanceButton = Named(new QRadioButton(m_xVariableBtnGrp), "m_xDistanceButton");
    m_xZoneButton = Named(new QRadioButton(m_xVariableBtnGrp), "m_xZoneButton");
    m_xDistanceButton->setChecked(true);
    xGrid->addWidget(m_xDistanceButton, 0, 0);
    xGrid->addWidget(m_xZoneButton, 0, 1);
    // The ids are what idClicked hands to OnXVariableBtn. PlotParamsWindowImpl takes x mode 0 as
    // the zone's centre and mode 1 as its place in the sorted order, so the numbers must not be
    // swapped.
    m_xVariableButtons = new QButtonGroup(m_xVariableBtnGrp);
    m_xVariableButtons->addButton(m_xDistanceButton, 0);
    m_xVariableButtons->addButton(m_xZoneButton, 1);
    column->addLayout(variables);
    column->addLayout(bins);
    column->addWidget(m_xVariableBtnGrp);
    return groupBox2;
}

QWidget* PlotParamsWindow::MakeTimesGroup()
{
    groupBox1 = Named(new QGroupBox, "groupBox1");
    auto* grid = new QGridLayout(groupBox1);
    m_timesListView = MakeListView(groupBox1, "m_timesListView");
    // Column 0 holds the time's number, counted from 1, and column 1 the time.
    // PlotParamsWindowImpl finds items by the text of column 0 and turns it into a time index, so
    // that column must stay first and hold a plain number.
    m_timesListView->setColumnCount(2);
    SetListColumns(m_timesListView, {{50, QHeaderView::Interactive, Qt::AlignLeft},
                                     {100, QHeaderView::Stretch, Qt::AlignLeft}});
    grid->addWidget(m_timesListView, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("layout10"));
    row->addStretch();
    row->addWidget(MakeTimeCycleButtons());
    row->addStretch();
    grid->addLayout(row, 1, 0);
    return groupBox1;
}

QWidget* PlotParamsWindow::MakeTimeCycleButtons()
{
    m_timeCycleButtonGrp = Named(new QGroupBox, "m_timeCycleButtonGrp");
    // The seven buttons take 23 + 20 + 18 + 20 + 18 + 20 + 23 = 142 pixels with no spacing between
    // them, which leaves 33 of the 175 for the margins and the frame.
    m_timeCycleButtonGrp->setFixedWidth(175);
    auto* outer = new QHBoxLayout(m_timeCycleButtonGrp);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout27"));
    buttons->setSpacing(0);
    QWidget* box = m_timeCycleButtonGrp;
    m_firstTimeButton = FixedTimeButton(box, "m_firstTimeButton", TimeCycleGlyph::First, {23, 20});
    m_previousTimeButton = FixedTimeButton(box, "m_previousTimeButton", TimeCycleGlyph::Previous, {20, 20});
    m_playBackwardsButton = FixedTimeButton(box, "m_playBackwardsButton", TimeCycleGlyph::PlayBackwards, {18, 20});
    // Stop alone may shrink in height, to 18 pixels, while its width stays at 20.
    m_stopButton = TimeButton(box, "m_stopButton", TimeCycleGlyph::Stop, {20, 18}, {20, 20});
    m_playForwardsButton = FixedTimeButton(box, "m_playForwardsButton", TimeCycleGlyph::PlayForwards, {18, 20});
    m_nextTimeButton = FixedTimeButton(box, "m_nextTimeButton", TimeCycleGlyph::Next, {20, 20});
    m_lastTimeButton = FixedTimeButton(box, "m_lastTimeButton", TimeCycleGlyph::Last, {23, 20});
    for (QPushButton* button : {m_firstTimeButton, m_previousTimeButton, m_playBackwardsButton, m_stopButton,
                                m_playForwardsButton, m_nextTimeButton, m_lastTimeButton})
        buttons->addWidget(button);
    outer->addLayout(buttons);
    return m_timeCycleButtonGrp;
}

QWidget* PlotParamsWindow::MakeButtonFrame()
{
    auto* frame = Named(new QFrame, "frame8");
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("frame8Layout"));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("Layout32"));
    m_helpButton = Named(new QPushButton(frame), "m_helpButton");
    m_okButton = Named(new QPushButton(frame), "m_okButton");
    m_okButton->setAutoDefault(false);
    m_okButton->setDefault(false);
    row->addWidget(m_helpButton);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_okButton);
    grid->addLayout(row, 0, 0);
    return frame;
}

// The connections name virtual members, so Qt calls the most derived override and a subclass need
// not connect these signals again. Some signals carry more arguments than their slot takes, and
// the lambdas drop them.
void PlotParamsWindow::ConnectSlots()
{
    connect(m_helpButton, &QPushButton::clicked, this, &PlotParamsWindow::OnHelpButton);
    // For each of the three lists both signals are needed. A click on the current item changes
    // nothing and comes only as itemClicked; a move by keyboard or by setCurrentItem comes only as
    // currentItemChanged. A click on another item sends both, so a slot can run twice for one
    // choice. The item is null when the list loses its current one, for instance as it is cleared.
    connect(m_timesListView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { OnTimeSelection(item); });
    connect(m_timesListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OnTimeSelection(item); });
    connect(m_variablesListBox, &QListWidget::itemClicked, this, &PlotParamsWindow::OnVariableSelection);
    connect(m_variablesListBox, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { OnVariableSelection(item); });
    connect(m_energyBinListBox, &QListWidget::itemClicked, this, &PlotParamsWindow::OnEnergyBinSelection);
    connect(m_energyBinListBox, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { OnEnergyBinSelection(item); });
    connect(m_firstTimeButton, &QPushButton::clicked, this, &PlotParamsWindow::OnFirstTimeButton);
    connect(m_previousTimeButton, &QPushButton::clicked, this, &PlotParamsWindow::OnPreviousTimeButton);
    connect(m_playBackwardsButton, &QPushButton::clicked, this, &PlotParamsWindow::OnPlayBackwardsButton);
    connect(m_stopButton, &QPushButton::clicked, this, &PlotParamsWindow::OnStopButton);
    connect(m_playForwardsButton, &QPushButton::clicked, this, &PlotParamsWindow::OnPlayForwardsButton);
    connect(m_nextTimeButton, &QPushButton::clicked, this, &PlotParamsWindow::OnNextTimeButton);
    connect(m_lastTimeButton, &QPushButton::clicked, this, &PlotParamsWindow::OnLastTimeButton);
    connect(m_okButton, &QPushButton::clicked, this, &PlotParamsWindow::OnOKButton);
    // idClicked follows a click and not setChecked, so a button set by code does not call the
    // slot.
    connect(m_xVariableButtons, &QButtonGroup::idClicked, this, &PlotParamsWindow::OnXVariableBtn);
}

// Can run more than once: the two lists are cleared first, so the entries are not added twice.
// That also removes what a subclass has put in them, so the lists have to be filled after this
// call.
void PlotParamsWindow::languageChange()
{
    setWindowTitle(QStringLiteral("Display Hydro/PIC File Data"));
    groupBox2->setTitle(QStringLiteral("Hydro/PIC File Quantities"));
    textLabel1->setText(QStringLiteral("Variables:"));
    m_variablesListBox->clear();
    // These entries come from no file. PlotParamsWindowImpl calls the subclass's FillLists once a
    // file is read.
    m_variablesListBox->addItems({QStringLiteral("Ion 1 (12.01) density"), QStringLiteral("Ion 1 (12.01) temperature"),
                                  QStringLiteral("Aluminum (26.9) density"),
                                  QStringLiteral("Aluminum (26.9) temperature"),
                                  QStringLiteral("Thermal electron density"), QStringLiteral("Hot electron density")});
    m_enrgyBinBoxLabel->setText(QStringLiteral("Mean value of the energy bins (eV)"));
    m_energyBinListBox->clear();
    m_energyBinListBox->addItems({QStringLiteral("250"), QStringLiteral("927"), QStringLiteral("2300")});
    m_xVariableBtnGrp->setTitle(QStringLiteral("X variable:"));
    m_xDistanceButton->setText(QStringLiteral("Distance"));
    m_xZoneButton->setText(QStringLiteral("Zone"));
    groupBox1->setTitle(QStringLiteral("Hydro/PIC File Simulation Times"));
    m_timesListView->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Times")});
    m_timeCycleButtonGrp->setTitle(QStringLiteral("Time Cycle Controls"));
    m_firstTimeButton->setToolTip(QStringLiteral("Move to first time"));
    m_previousTimeButton->setToolTip(QStringLiteral("Move to previous time"));
    m_playBackwardsButton->setToolTip(QStringLiteral("Step time backward"));
    m_stopButton->setToolTip(QStringLiteral("Stop stepping"));
    m_playForwardsButton->setToolTip(QStringLiteral("Step time forward"));
    m_nextTimeButton->setToolTip(QStringLiteral("Move to next time"));
    m_lastTimeButton->setToolTip(QStringLiteral("Move to last time"));
    m_helpButton->setText(QStringLiteral("&Help"));
    // setText with an ampersand replaces the button's shortcut, so setShortcut has to follow it.
    m_helpButton->setShortcut(QKeySequence(QStringLiteral("Alt+H")));
    m_okButton->setText(QStringLiteral("&Close"));
    m_okButton->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
}

// This slot and those below stand for actions the form cannot carry out, since it holds no
// simulation data. The class and the slot's signature are passed on as plain strings, so they have
// to be changed by hand along with the slot.
void PlotParamsWindow::OnEnergyBinSelection(QListWidgetItem*)
{
    ReportNotImplemented("PlotParamsWindow", "OnEnergyBinSelection(QListWidgetItem*)");
}

void PlotParamsWindow::OnFirstTimeButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnFirstTimeButton()");
}

void PlotParamsWindow::OnHelpButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnHelpButton()");
}

void PlotParamsWindow::OnLastTimeButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnLastTimeButton()");
}

void PlotParamsWindow::OnNextTimeButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnNextTimeButton()");
}

void PlotParamsWindow::OnPlayBackwardsButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnPlayBackwardsButton()");
}

void PlotParamsWindow::OnPlayForwardsButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnPlayForwardsButton()");
}

void PlotParamsWindow::OnPreviousTimeButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnPreviousTimeButton()");
}

void PlotParamsWindow::OnStopButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnStopButton()");
}

void PlotParamsWindow::OnTimeSelection(QTreeWidgetItem*)
{
    ReportNotImplemented("PlotParamsWindow", "OnTimeSelection(QTreeWidgetItem*)");
}

void PlotParamsWindow::OnVariableSelection(QListWidgetItem*)
{
    ReportNotImplemented("PlotParamsWindow", "OnVariableSelection(QListWidgetItem*)");
}

void PlotParamsWindow::OnOKButton()
{
    ReportNotImplemented("PlotParamsWindow", "OnOKButton()");
}

void PlotParamsWindow::OnXVariableBtn(int)
{
    ReportNotImplemented("PlotParamsWindow", "OnXVariableBtn(int)");
}

void PlotParamsWindow::OnViewDetectorOrientationBtn()
{
    ReportNotImplemented("PlotParamsWindow", "OnViewDetectorOrientationBtn()");
}
