/*
 * Lays out the line-of-sight form and routes its signals to virtual slots. The constructor builds
 * the parts from helpers that create the widgets, then sets the texts, sizes the window and
 * connects the signals last. Two button groups turn clicks into ids: one for the five push buttons
 * that choose a set of lines, one for the nine toggles that stand for single lines. The slots here
 * only report, so a derived class supplies the behaviour by overriding them.
 */
#include "display/view_los_window.h"

#include "setup/form_widgets.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Serves as the default object name and as the form name in the reports of the slots.
constexpr const char* kForm = "ViewLOSWindow";
constexpr int kSingleButtonSize = 30;

const QColor kCentreColor(255, 0, 0);
const QColor kEdgeCentreColor(0, 170, 0);
const QColor kCornerColor(0, 0, 255);

}  // namespace

// The helpers must run before languageChange() and ConnectSlots(), because both dereference the
// widgets the helpers create.
ViewLOSWindow::ViewLOSWindow(QWidget* parent, const char* name, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QString::fromLatin1(kForm));
    auto* central = Named(new QWidget(this), "qt_central_widget");
    auto* grid = Named(new QGridLayout(central), "ViewLOSWindowLayout");
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    m_plotFrame = Named(new QFrame(central), "m_plotFrame");
    m_plotFrame->setFrameShape(QFrame::StyledPanel);
    m_plotFrame->setFrameShadow(QFrame::Raised);
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With these stretch factors the plot frame takes the spare room when the window grows.
    expanding.setHorizontalStretch(1);
    expanding.setVerticalStretch(1);
    m_plotFrame->setSizePolicy(expanding);

    grid->addLayout(MakeListsColumn(central), 0, 0);
    // The frame covers columns 1 and 2, so that the line-of-sight group in column 2 of the next
    // row sits under its right part.
    grid->addWidget(m_plotFrame, 0, 1, 1, 2);
    // The spacer pushes the group to the right; it may shrink, so that the
    // window fits a screen 800 pixels wide.
    grid->addItem(new QSpacerItem(445, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0, 1, 2);
    grid->addWidget(MakeLosGroup(central), 1, 2);
    grid->addWidget(MakeButtonFrame(central), 2, 0, 1, 3);
    setCentralWidget(central);
    statusBar();
    // A virtual call inside a constructor reaches this class's version, even while a derived
    // object is being built.
    languageChange();
    // Done after the texts are set, because they affect the minimum size. A minimum of 700 x 600,
    // for example, would open the window at 700 x 645.
    resize(QSize(684, 645).expandedTo(minimumSizeHint()));
    ConnectSlots();
}

// The column layout is made without a parent; the grid adopts it when the constructor adds it. The
// widgets belong to the central widget from the start.
QLayout* ViewLOSWindow::MakeListsColumn(QWidget* central)
{
    auto* column = Named(new QVBoxLayout, "layout2");
    textLabel1 = Named(new QLabel(central), "textLabel1");
    textLabel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_variablesListBox = Named(new QListWidget(central), "m_variablesListBox");
    m_variablesListBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_variablesListBox->setMinimumSize(0, 75);
    m_timesListView = Named(new QTreeWidget(central), "m_timesListView");
    QSizePolicy times(QSizePolicy::Preferred, QSizePolicy::Expanding);
    times.setHorizontalStretch(1);
    m_timesListView->setSizePolicy(times);
    m_timesListView->setMinimumSize(150, 0);
    m_timesListView->setColumnCount(2);
    m_timesListView->setRootIsDecorated(false);
    m_timesListView->setAllColumnsShowFocus(true);
    // Rows keep the order in which they were added, so the first row stays the first time that was
    // filled in.
    m_timesListView->setSortingEnabled(false);
    m_timesListView->header()->setStretchLastSection(true);
    column->addWidget(textLabel1);
    column->addWidget(m_variablesListBox);
    column->addWidget(m_timesListView);
    return column;
}

// Builds the outer group: push buttons on the left, the grid of single lines on the right. The
// group box has to exist first, since the inner helper uses it as the parent of its own box.
QGroupBox* ViewLOSWindow::MakeLosGroup(QWidget* central)
{
    m_losButtonGroup = Named(new QGroupBox(central), "m_losButtonGroup");
    auto* outer = new QHBoxLayout(m_losButtonGroup);
    outer->setContentsMargins(11, 11, 11, 11);
    outer->setSpacing(0);
    auto* pushButtons = Named(new QGridLayout, "layout3");
    pushButtons->setAlignment(Qt::AlignTop);
    m_losAllButton = Named(new QPushButton(m_losButtonGroup), "m_losAllButton");
    m_losCenterButton = Named(new QPushButton(m_losButtonGroup), "m_losCenterButton");
    m_losNoneButton = Named(new QPushButton(m_losButtonGroup), "m_losNoneButton");
    m_losCornersButton = Named(new QPushButton(m_losButtonGroup), "m_losCornersButton");
    m_losEdgesButton = Named(new QPushButton(m_losButtonGroup), "m_losEdgesButton");
    pushButtons->addWidget(m_losAllButton, 0, 0);
    pushButtons->addWidget(m_losCenterButton, 0, 1);
    pushButtons->addWidget(m_losNoneButton, 1, 0);
    pushButtons->addWidget(m_losCornersButton, 1, 1);
    pushButtons->addWidget(m_losEdgesButton, 2, 1);
    // This group is no widget and draws nothing; it only maps a click on one of its buttons to an
    // id. The ids are the LosGroupButton values, so the slot can tell the buttons apart without
    // comparing pointers.
    m_losButtons = new QButtonGroup(m_losButtonGroup);
    m_losButtons->addButton(m_losAllButton, kAll);
    m_losButtons->addButton(m_losNoneButton, kNone);
    m_losButtons->addButton(m_losCenterButton, kCenter);
    m_losButtons->addButton(m_losCornersButton, kCorners);
    m_losButtons->addButton(m_losEdgesButton, kEdgeCenters);
    outer->addLayout(pushButtons);
    outer->addWidget(MakeSingleLosGroup(), 0, Qt::AlignTop);
    return m_losButtonGroup;
}

// Makes the toggle for one line of sight. Both m_cycleLOSButtonGroup and m_cycleLOSButtons must be
// set before the call, as the button joins them. The number goes into the object name and the
// group id: 7 gives "m_LOSButton7" with id 7.
QToolButton* ViewLOSWindow::MakeSingleLosButton(int number, const QColor& background)
{
    const QByteArray name = "m_LOSButton" + QByteArray::number(number);
    QToolButton* button = Named(new QToolButton(m_cycleLOSButtonGroup), name.constData());
    button->setFixedSize(kSingleButtonSize, kSingleButtonSize);
    button->setCheckable(true);
    button->setAutoFillBackground(true);
    QPalette palette = button->palette();
    // The colour is set for both the button face and the filled background, so it shows whichever
    // of the two the style paints.
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::Window, background);
    // Button 1 keeps the text colour of the default palette; the other eight get black.
    if (number != 1)
        palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    m_cycleLOSButtons->addButton(button, number);
    return button;
}

// Creates the box and its button group before any toggle, because MakeSingleLosButton() uses both.
QGroupBox* ViewLOSWindow::MakeSingleLosGroup()
{
    m_cycleLOSButtonGroup = Named(new QGroupBox(m_losButtonGroup), "m_cycleLOSButtonGroup");
    m_cycleLOSButtonGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_cycleLOSButtons = new QButtonGroup(m_cycleLOSButtonGroup);
    // Several lines can be pressed together, as when all corners are chosen; an exclusive group
    // would release one toggle when another is checked.
    m_cycleLOSButtons->setExclusive(false);
    auto* cells = new QGridLayout(m_cycleLOSButtonGroup);
    cells->setContentsMargins(11, 11, 11, 11);
    cells->setSpacing(1);
    // The buttons sit where their lines of sight meet the detector.
    m_LOSButton9 = MakeSingleLosButton(9, kCornerColor);
    m_LOSButton2 = MakeSingleLosButton(2, kEdgeCentreColor);
    m_LOSButton3 = MakeSingleLosButton(3, kCornerColor);
    m_LOSButton8 = MakeSingleLosButton(8, kEdgeCentreColor);
    m_LOSButton1 = MakeSingleLosButton(1, kCentreColor);
    m_LOSButton4 = MakeSingleLosButton(4, kEdgeCentreColor);
    m_LOSButton7 = MakeSingleLosButton(7, kCornerColor);
    m_LOSButton6 = MakeSingleLosButton(6, kEdgeCentreColor);
    m_LOSButton5 = MakeSingleLosButton(5, kCornerColor);
    QToolButton* const layout[3][3] = {{m_LOSButton9, m_LOSButton2, m_LOSButton3},
                                             {m_LOSButton8, m_LOSButton1, m_LOSButton4},
                                             {m_LOSButton7, m_LOSButton6, m_LOSButton5}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            cells->addWidget(layout[row][column], row, column);
    }
    return m_cycleLOSButtonGroup;
}

QFrame* ViewLOSWindow::MakeButtonFrame(QWidget* central)
{
    Frame19 = Named(new QFrame(central), "Frame19");
    Frame19->setFrameShape(QFrame::Box);
    Frame19->setFrameShadow(QFrame::Raised);
    auto* row = Named(new QHBoxLayout(Frame19), "Layout32");
    m_helpButton = Named(new QPushButton(Frame19), "m_helpButton");
    m_updateButton = Named(new QPushButton(Frame19), "m_updateButton");
    m_closeButton = Named(new QPushButton(Frame19), "m_closeButton");
    row->addWidget(m_helpButton);
    // The stretch keeps Help at the left edge and pushes Update and Close to the right.
    row->addStretch();
    row->addWidget(m_updateButton);
    row->addWidget(m_closeButton);
    return Frame19;
}

// Connections to virtual slots reach the override in a derived class, which therefore must not
// connect the same signals again or its slots would run twice.
void ViewLOSWindow::ConnectSlots()
{
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_helpButton, &QPushButton::clicked, this, &ViewLOSWindow::OnHelpButton);
    connect(m_updateButton, &QPushButton::clicked, this, &ViewLOSWindow::OnUpdateButton);
    // The previous item is dropped. The new item is null when the list loses its current row, for
    // example on clearing, so the slots must accept null.
    connect(m_timesListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OnTimeSelection(item); });
    connect(m_variablesListBox, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { OnVariableSelection(item); });
    // idClicked comes from clicks and not from setChecked(), so code can set the toggles without
    // coming back into these slots.
    connect(m_losButtons, &QButtonGroup::idClicked, this, &ViewLOSWindow::OnSelectLOSButtonClicked);
    connect(m_cycleLOSButtons, &QButtonGroup::idClicked, this, &ViewLOSWindow::OnCycleLOSButtonClicked);
}

// Sets texts only and creates nothing, so it can run again at any time after construction.
void ViewLOSWindow::languageChange()
{
    setWindowTitle(QStringLiteral("Detector-Target Orientation"));
    textLabel1->setText(QStringLiteral("Variables:"));
    // The Index column is column 0; ViewLOSWindowImpl reads the selected time back from its text.
    m_timesListView->setHeaderLabels({QStringLiteral("Index"), QStringLiteral("Times")});
    m_losButtonGroup->setTitle(QStringLiteral("Select LOS"));
    m_losAllButton->setText(QStringLiteral("All"));
    m_losCenterButton->setText(QStringLiteral("Center"));
    m_losNoneButton->setText(QStringLiteral("None"));
    m_losCornersButton->setText(QStringLiteral("Corners"));
    m_losEdgesButton->setText(QStringLiteral("Edge Centers"));
    m_cycleLOSButtonGroup->setTitle(QStringLiteral("Select Single LOS"));
    m_helpButton->setText(QStringLiteral("Help"));
    m_updateButton->setText(QStringLiteral("Update"));
    m_closeButton->setText(QStringLiteral("Close"));
}

void ViewLOSWindow::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void ViewLOSWindow::OnTimeSelection(QTreeWidgetItem*) { ReportNotImplemented(kForm, "OnTimeSelection(QTreeWidgetItem*)"); }
void ViewLOSWindow::OnUpdateButton() { ReportNotImplemented(kForm, "OnUpdateButton()"); }
void ViewLOSWindow::OnVariableSelection(QListWidgetItem*)
{
    ReportNotImplemented(kForm, "OnVariableSelection(QListWidgetItem*)");
}
void ViewLOSWindow::OnSelectLOSButtonClicked(int) { ReportNotImplemented(kForm, "OnSelectLOSButtonClicked(int)"); }
void ViewLOSWindow::OnCycleLOSButtonClicked(int) { ReportNotImplemented(kForm, "OnCycleLOSButtonClicked(int)"); }
