/*
 * Builds the form of a progress monitor in code: an image frame beside the time step fields, a log
 * below both and a row of buttons at the bottom. The constructor runs one builder for each of
 * these areas, and each builder stores the widgets in members and hands its outermost piece back
 * to be placed in a grid. Widgets are created without visible text; languageChange() fills in the
 * captions afterwards, so it needs every builder to have run. Size limits and click connections
 * come last, once the widgets and their texts exist.
 */
#include "app/progress_wgt.h"

#include "app/form_widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Pixels each way the detector image's frame takes at least.
constexpr int kLeastImageFrameSide = 250;

// Left alignment keeps the unit close to the edit before it, even when the label's grid column is
// wider than its text.
QLabel* UnitLabel(QWidget* parent, const char* name)
{
    QLabel* label = Named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A read-only line edit whose text is drawn in black.
QLineEdit* TimeListEdit(QWidget* parent, const char* name)
{
    QLineEdit* edit = NamedReadOnlyEdit(parent, name);
    // This is a copy, so the colour change has no effect on the edit until setPalette() hands the
    // copy back.
    QPalette palette = edit->palette();
    // Without a colour group argument the colour applies to the active, inactive and disabled
    // groups alike, so the text stays black in each state.
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
    return edit;
}

// MinimumExpanding makes the size hint the least width and lets the edit grow when the row has
// room to spare; the height stays at the hint.
QLineEdit* IntensityEdit(QWidget* parent, const char* name)
{
    QLineEdit* edit = NamedReadOnlyEdit(parent, name);
    edit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    return edit;
}

// Shared by the constructor and FitMinimumWithin(), so a fit is measured from the usual size and
// not from the result of an earlier fit.
constexpr QSize kUsualMinimumSize(661, 660);

}  // namespace

// Takes the smaller of the usual and the available size, separately for width and height. On a
// first show with 1280 by 632 pixels available, the caller subtracts 32 for the title bar and
// passes 1280 by 600, which gives a minimum of 661 by 600. A later call with more room raises the
// minimum again, up to 661 by 660.
void ProgressWgt::FitMinimumWithin(const QSize& room)
{
    setMinimumSize(kUsualMinimumSize.boundedTo(room));
}

ProgressWgt::ProgressWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("ProgressWgt") : name);
    auto* layout = Named(new QGridLayout(this), "ProgressWgtLayout");
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(BuildImageGroup(), 0, 0);
    layout->addWidget(BuildTimeStepsGroup(), 0, 1);
    // Row 1, column 0, spanning one row and two columns: the log lies under both group boxes, as
    // the button row does in row 2.
    layout->addWidget(BuildLogFrame(), 1, 0, 1, 2);
    layout->addWidget(BuildButtonFrame(), 2, 0, 1, 2);

    // Must precede the resize below, because the size hint depends on the texts of the labels and
    // buttons.
    languageChange();
    setMinimumSize(kUsualMinimumSize);
    // The larger value wins in each direction: a size hint of 700 by 500 would open the form at
    // 700 by 660.
    resize(minimumSize().expandedTo(sizeHint()));
    connect(m_abortAllBtn, &QPushButton::clicked, this, &ProgressWgt::OnAbortAllBtn);
    connect(m_abortCurrentBtn, &QPushButton::clicked, this, &ProgressWgt::OnAbortCurrentBtn);
    connect(m_helpButton, &QPushButton::clicked, this, &ProgressWgt::OnHelpBtn);
    connect(m_doneButton, &QPushButton::clicked, this, &ProgressWgt::OnDoneBtn);
}

QGroupBox* ProgressWgt::BuildImageGroup()
{
    m_imageGroupBox = Named(new QGroupBox(this), "m_imageGroupBox");
    auto* grid = new QGridLayout(m_imageGroupBox);
    m_LOSImageFrame = Named(new QFrame(m_imageGroupBox), "m_LOSImageFrame");
    m_LOSImageFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    expanding.setHorizontalStretch(1);
    expanding.setVerticalStretch(4);
    m_LOSImageFrame->setSizePolicy(expanding);
    // Room for a square image beside its colour scale.
    m_LOSImageFrame->setMinimumSize(kLeastImageFrameSide, kLeastImageFrameSide);
    grid->addWidget(m_LOSImageFrame, 0, 0);
    return m_imageGroupBox;
}

// groupBox3 has to be assigned before the nested builders are called, since they use it as the
// parent of their own widgets.
QGroupBox* ProgressWgt::BuildTimeStepsGroup()
{
    groupBox3 = Named(new QGroupBox(this), "groupBox3");
    auto* rows = new QGridLayout(groupBox3);

    // The three row layouts start without a parent. The addLayout() calls below give them one, and
    // with it an owner that deletes them.
    auto* times = Named(new QHBoxLayout, "layout38");
    auto* pending = Named(new QHBoxLayout, "layout27");
    textLabel7 = Named(new QLabel(groupBox3), "textLabel7");
    m_pendingTimesEdit = TimeListEdit(groupBox3, "m_pendingTimesEdit");
    pending->addWidget(textLabel7);
    pending->addWidget(m_pendingTimesEdit);
    auto* completed = Named(new QHBoxLayout, "layout28");
    textLabel8 = Named(new QLabel(groupBox3), "textLabel8");
    m_completedTimesEdit = TimeListEdit(groupBox3, "m_completedTimesEdit");
    completed->addWidget(textLabel8);
    completed->addWidget(m_completedTimesEdit);
    times->addLayout(pending);
    times->addLayout(completed);
    rows->addLayout(times, 0, 0);

    m_currentTimeLabel = Named(new QLabel(groupBox3), "m_currentTimeLabel");
    rows->addWidget(m_currentTimeLabel, 1, 0);
    rows->addWidget(BuildPopulationsGroup(), 2, 0);
    rows->addWidget(BuildLinesOfSightGroup(), 3, 0);
    rows->addLayout(BuildIntensityFields(), 4, 0);
    return groupBox3;
}

QGroupBox* ProgressWgt::BuildPopulationsGroup()
{
    groupBox3_2 = Named(new QGroupBox(groupBox3), "groupBox3_2");
    auto* grid = new QGridLayout(groupBox3_2);
    textLabel1 = NamedRowLabel(groupBox3_2, "textLabel1");
    m_popsCycleProgress = Named(new QProgressBar(groupBox3_2), "m_popsCycleProgress");
    // A new QProgressBar stands below its minimum and shows no percentage. Setting 0 makes this
    // bar start at 0%, while the cell, line of sight and depth bars stay blank until they get a
    // value.
    m_popsCycleProgress->setValue(0);
    textLabel2 = NamedRowLabel(groupBox3_2, "textLabel2");
    m_popsCellProgress = Named(new QProgressBar(groupBox3_2), "m_popsCellProgress");
    grid->addWidget(textLabel1, 0, 0);
    grid->addWidget(m_popsCycleProgress, 0, 1);
    grid->addWidget(textLabel2, 1, 0);
    grid->addWidget(m_popsCellProgress, 1, 1);
    return groupBox3_2;
}

QGroupBox* ProgressWgt::BuildLinesOfSightGroup()
{
    groupBox4 = Named(new QGroupBox(groupBox3), "groupBox4");
    auto* grid = new QGridLayout(groupBox4);
    m_losLabel1 = NamedRowLabel(groupBox4, "m_losLabel1");
    m_LOSProgress = Named(new QProgressBar(groupBox4), "m_LOSProgress");
    m_losLabel2 = NamedRowLabel(groupBox4, "m_losLabel2");
    m_depthProgress = Named(new QProgressBar(groupBox4), "m_depthProgress");
    grid->addWidget(m_losLabel1, 0, 0);
    grid->addWidget(m_LOSProgress, 0, 1);
    grid->addWidget(m_losLabel2, 1, 0);
    grid->addWidget(m_depthProgress, 1, 1);
    return groupBox4;
}

// Returns a bare layout, not a widget. Its fields are children of groupBox3 already, so the caller
// must add the layout to the one installed on that group box, which then owns it.
QLayout* ProgressWgt::BuildIntensityFields()
{
    auto* grid = Named(new QGridLayout, "layout7");
    grid->setSpacing(6);
    textLabel1_2 = NamedRowLabel(groupBox3, "textLabel1_2");
    m_maxIntensityEdit = IntensityEdit(groupBox3, "m_maxIntensityEdit");
    textLabel3 = UnitLabel(groupBox3, "textLabel3");
    textLabel3->setWordWrap(true);
    textLabel2_2 = NamedRowLabel(groupBox3, "textLabel2_2");
    m_minIntensityEdit = IntensityEdit(groupBox3, "m_minIntensityEdit");
    textLabel4 = UnitLabel(groupBox3, "textLabel4");
    grid->addWidget(textLabel1_2, 0, 0);
    grid->addWidget(m_maxIntensityEdit, 0, 1);
    grid->addWidget(textLabel3, 0, 2);
    grid->addWidget(textLabel2_2, 1, 0);
    grid->addWidget(m_minIntensityEdit, 1, 1);
    grid->addWidget(textLabel4, 1, 2);
    // Column 3 across both rows: the spacer takes up part of the spare width, so that the edits do
    // not get all of it.
    grid->addItem(new QSpacerItem(16, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3, 2, 1);
    return grid;
}

QFrame* ProgressWgt::BuildLogFrame()
{
    frame15 = Named(new QFrame(this), "frame15");
    frame15->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* grid = new QGridLayout(frame15);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    m_logTextEdit = Named(new QTextEdit(frame15), "m_logTextEdit");
    // Read-only bars typing only; the program can still append text, and the user can select and
    // copy it.
    m_logTextEdit->setReadOnly(true);
    m_logTextEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    grid->addWidget(m_logTextEdit, 0, 0);
    return frame15;
}

QFrame* ProgressWgt::BuildButtonFrame()
{
    Frame24 = Named(new QFrame(this), "Frame24");
    Frame24->setFrameStyle(QFrame::Box | QFrame::Raised);
    auto* row = new QHBoxLayout(Frame24);
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(6);
    // Qt's default tab order follows creation, so the buttons are created in the order in which
    // they stand from left to right.
    m_helpButton = Named(new QPushButton(Frame24), "m_helpButton");
    m_abortAllBtn = Named(new QPushButton(Frame24), "m_abortAllBtn");
    m_abortCurrentBtn = Named(new QPushButton(Frame24), "m_abortCurrentBtn");
    m_doneButton = Named(new QPushButton(Frame24), "m_doneButton");
    auto* abortButtons = Named(new QHBoxLayout, "layout37");
    abortButtons->addWidget(m_abortAllBtn);
    abortButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    abortButtons->addWidget(m_abortCurrentBtn);
    row->addWidget(m_helpButton);
    // The expanding spacers on either side of the abort pair keep Help at the left edge and Done
    // at the right one when the window widens.
    row->addItem(new QSpacerItem(120, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(abortButtons);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_doneButton);
    return Frame24;
}

// Texts go through tr() here and nowhere else in the form, so another call after a change of
// translator renews all captions. A new captioned widget needs its line here, or it stays blank.
void ProgressWgt::languageChange()
{
    setWindowTitle(tr("Progress Monitor"));
    m_imageGroupBox->setTitle(tr("Unfiltered Detector Image"));
    groupBox3->setTitle(tr("Time Steps"));
    textLabel7->setText(tr("Pending:"));
    textLabel8->setText(tr("Completed:"));
    m_currentTimeLabel->setText(tr("Progress for current time step:"));
    groupBox3_2->setTitle(tr("Populations"));
    textLabel1->setText(tr("Cycle:"));
    textLabel2->setText(tr("Cell:"));
    groupBox4->setTitle(tr("Lines of Sight"));
    m_losLabel1->setText(tr("LOS:"));
    m_losLabel2->setText(tr("Depth:"));
    textLabel1_2->setText(tr("Maximum intensity:"));
    textLabel3->setText(tr("erg/cm2/s/ster"));
    textLabel2_2->setText(tr("Minimum intensity:"));
    textLabel4->setText(tr("erg/cm2/s/ster"));
    m_helpButton->setText(tr("Help"));
    m_abortAllBtn->setText(tr("Abort All"));
    m_abortCurrentBtn->setText(tr("Abort Current"));
    m_doneButton->setText(tr("Done"));
    // Besides setting captions, this empties the log and both time lists, so a call while a run is
    // on display discards what they show.
    m_logTextEdit->clear();
    m_pendingTimesEdit->clear();
    m_completedTimesEdit->clear();
}

void ProgressWgt::OnAbortCurrentBtn()
{
    qWarning("ProgressWgt::OnAbortCurrentBtn(): Not implemented yet");
}

void ProgressWgt::OnAbortAllBtn()
{
    qWarning("ProgressWgt::OnAbortAllBtn(): Not implemented yet");
}

void ProgressWgt::OnHelpBtn()
{
    qWarning("ProgressWgt::OnHelpBtn(): Not implemented yet");
}

void ProgressWgt::OnDoneBtn()
{
    qWarning("ProgressWgt::OnDoneBtn(): Not implemented yet");
}
