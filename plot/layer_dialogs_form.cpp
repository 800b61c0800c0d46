/*
 * Builds the widgets, layout, texts and signal connections of the two layer dialogs and leaves the
 * behaviour to subclasses. Each constructor first makes the controls, then arranges them, fills in
 * their texts, sizes the window and connects signals last, because each of these steps uses the
 * pointers set before it. The connections name base-class slots, but those are virtual, so a click
 * in a finished DlgLayers or DlgLayerSelect runs the subclass override. A slot that is not
 * overridden ends in a stub that only warns. Widgets belong to their Qt parent, so nothing is
 * deleted by hand.
 */
#include "plot/layer_dialogs.h"

#include "plot/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QSizeGrip>
#include <QVBoxLayout>

namespace {

// A grey arrow, 22 x 22 pixels, pointing up or down.
QPixmap ArrowPicture(bool up)
{
    QPixmap picture(22, 22);
    // A new pixmap holds undefined pixels, so it is cleared before the arrow is drawn; the button
    // shows through around the shape.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::gray);
    // Seven corners: the tip, the two ends of the head, and a shaft from x = 8 to x = 14. The down
    // arrow is the up arrow with y replaced by 22 - y, so the tip moves from (11, 3) to (11, 19)
    // and the base of the head from y = 12 to y = 10. A change to one shape needs the same change
    // in the other.
    const QPolygon arrow = up ? QPolygon({{11, 3}, {19, 12}, {14, 12}, {14, 19}, {8, 19}, {8, 12}, {3, 12}})
                              : QPolygon({{11, 19}, {19, 10}, {14, 10}, {14, 3}, {8, 3}, {8, 10}, {3, 10}});
    painter.drawPolygon(arrow);
    return picture;
}

}  // namespace

// The order of the steps matters: BuildLayout, languageChange and Wire use all the controls
// without checking them for null. Calls made from here reach only the versions of this class,
// since a subclass part does not exist yet. An override of languageChange would therefore not run
// during construction.
DlgLayersBase::DlgLayersBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    textLabel1 = Named(new QLabel(this), "textLabel1");
    lstBoxPlots = Named(new QListWidget(this), "lstBoxPlots");
    btnAddPlot = Named(new QPushButton(this), "btnAddPlot");
    btnRemPlot = Named(new QPushButton(this), "btnRemPlot");
    btnUp = Named(new QPushButton(this), "btnUp");
    btnDown = Named(new QPushButton(this), "btnDown");
    btnNew = Named(new QPushButton(this), "btnNew");
    textLabel5 = Named(new QLabel(this), "textLabel5");
    cmbBoxLayers = Named(new QComboBox(this), "cmbBoxLayers");
    lstBoxLayerPlots = Named(new QListWidget(this), "lstBoxLayerPlots");
    lblXOffset = Named(new QLabel(this), "lblXOffset");
    lnEditXOffset = Named(new QLineEdit(this), "lnEditXOffset");
    lblYOffset = Named(new QLabel(this), "lblYOffset");
    lnEditYOffset = Named(new QLineEdit(this), "lnEditYOffset");
    lblXDataOffset = Named(new QLabel(this), "lblXDataOffset");
    lnEditXDataOffset = Named(new QLineEdit(this), "lnEditXDataOffset");
    lblYDataOffset = Named(new QLabel(this), "lblYDataOffset");
    lnEditYDataOffset = Named(new QLineEdit(this), "lnEditYDataOffset");
    lblXShare = Named(new QLabel(this), "lblXShare");
    cmbBoxXShare = Named(new QComboBox(this), "cmbBoxXShare");
    lblYShare = Named(new QLabel(this), "lblYShare");
    cmbBoxYShare = Named(new QComboBox(this), "cmbBoxYShare");
    grpBoxShow = Named(new QGroupBox(this), "grpBoxShow");
    // The check boxes are children of the group box, not of the dialog, because the grid installed
    // on the group box in BuildLayout places them; disabling or hiding the group box would take
    // them along.
    chkBoxXAxis = Named(new QCheckBox(grpBoxShow), "chkBoxXAxis");
    chkBoxXTicks = Named(new QCheckBox(grpBoxShow), "chkBoxXTicks");
    chkBoxXLabels = Named(new QCheckBox(grpBoxShow), "chkBoxXLabels");
    chkBoxXTitle = Named(new QCheckBox(grpBoxShow), "chkBoxXTitle");
    chkBoxYAxis = Named(new QCheckBox(grpBoxShow), "chkBoxYAxis");
    chkBoxYTicks = Named(new QCheckBox(grpBoxShow), "chkBoxYTicks");
    chkBoxYLabels = Named(new QCheckBox(grpBoxShow), "chkBoxYLabels");
    chkBoxYTitle = Named(new QCheckBox(grpBoxShow), "chkBoxYTitle");
    buttonHelp = Named(new QPushButton(this), "buttonHelp");
    buttonApply = Named(new QPushButton(this), "buttonApply");
    buttonOk = Named(new QPushButton(this), "buttonOk");
    buttonCancel = Named(new QPushButton(this), "buttonCancel");

    // Extended selection lets the user mark several plots with Shift or Ctrl and move them in one
    // step.
    for (QListWidget* list : {lstBoxPlots, lstBoxLayerPlots}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumWidth(125);
    }
    cmbBoxXShare->setMinimumWidth(100);
    cmbBoxYShare->setMinimumWidth(100);
    btnUp->setIcon(ArrowPicture(true));
    btnDown->setIcon(ArrowPicture(false));
    btnUp->setIconSize(QSize(22, 22));
    btnDown->setIconSize(QSize(22, 22));
    // Enter pressed in one of the line edits clicks OK, which leads to GetDlgValues.
    buttonOk->setDefault(true);
    buttonOk->setAutoDefault(true);
    BuildLayout();
    languageChange();
    // The size hint depends on the layout and on the label texts, so this comes after both. If a
    // translation needs 450 pixels in width and 400 in height, the window opens at 450 x 462.
    resize(QSize(417, 462).expandedTo(minimumSizeHint()));
    Wire();
}

// Runs once, from the constructor. Only the outermost layout is given the dialog as parent; the
// inner ones are created without a parent and are adopted by addLayout, which also makes the
// dialog their owner.
void DlgLayersBase::BuildLayout()
{
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* available = new QVBoxLayout;
    available->addWidget(textLabel1);
    available->addWidget(lstBoxPlots);
    top->addLayout(available);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnAddPlot, btnRemPlot, btnUp, btnDown, btnNew}) {
        buttons->addWidget(button);
    }
    // The stretch takes up the spare height, so the buttons stay together at the top of their
    // column.
    buttons->addStretch();
    top->addLayout(buttons);
    auto* layerColumn = new QVBoxLayout;
    layerColumn->addWidget(textLabel5);
    layerColumn->addWidget(cmbBoxLayers);
    layerColumn->addWidget(lstBoxLayerPlots);
    top->addLayout(layerColumn);
    auto* offsets = new QGridLayout;
    offsets->addWidget(lblXOffset, 0, 0);
    offsets->addWidget(lnEditXOffset, 0, 1);
    offsets->addWidget(lblYOffset, 1, 0);
    offsets->addWidget(lnEditYOffset, 1, 1);
    // Row 2 is empty and takes all the spare height, which keeps the two offset rows at the top
    // beside the tall lists.
    offsets->setRowStretch(2, 1);
    top->addLayout(offsets);
    main->addLayout(top);

    auto* middle = new QGridLayout;
    middle->addWidget(lblXDataOffset, 0, 0);
    middle->addWidget(lnEditXDataOffset, 0, 1);
    middle->addWidget(lblYDataOffset, 1, 0);
    middle->addWidget(lnEditYDataOffset, 1, 1);
    middle->addWidget(lblXShare, 0, 2);
    middle->addWidget(cmbBoxXShare, 0, 3);
    middle->addWidget(lblYShare, 1, 2);
    middle->addWidget(cmbBoxYShare, 1, 3);
    main->addLayout(middle);

    auto* show = new QGridLayout(grpBoxShow);
    // Both lists must hold four boxes in the same order, as one row index picks from each: row 1
    // pairs the Ticks box of x with the Ticks box of y.
    const QList<QCheckBox*> xBoxes = {chkBoxXAxis, chkBoxXTicks, chkBoxXLabels, chkBoxXTitle};
    const QList<QCheckBox*> yBoxes = {chkBoxYAxis, chkBoxYTicks, chkBoxYLabels, chkBoxYTitle};
    for (int row = 0; row < 4; ++row) {
        show->addWidget(xBoxes[row], row, 0);
        show->addWidget(yBoxes[row], row, 1);
    }
    main->addWidget(grpBoxShow);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(buttonHelp);
    bottom->addStretch();
    bottom->addWidget(buttonApply);
    bottom->addWidget(buttonOk);
    bottom->addWidget(buttonCancel);
    main->addLayout(bottom);
    main->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);

    const QList<QWidget*> tabOrder = {lstBoxPlots,   btnAddPlot,    btnRemPlot,   btnNew,        cmbBoxLayers,
                                      lstBoxLayerPlots, lnEditXOffset, lnEditYOffset, cmbBoxXShare, cmbBoxYShare,
                                      chkBoxXAxis,   chkBoxXTicks,  chkBoxXLabels, chkBoxXTitle,  chkBoxYAxis,
                                      chkBoxYTicks,  chkBoxYLabels, chkBoxYTitle,  buttonOk,      buttonCancel,
                                      buttonHelp};
    // Each call places the second widget right after the first in the focus chain, so the pairs
    // must be worked through from front to back. The 21 widgets give 20 calls, and starting at 1
    // keeps i - 1 within the list.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

// Connected after all the setup, so that nothing set in the constructor reaches a stub. Which
// signal is used decides whether changes made by code count too: activated and clicked come from
// the user, while textChanged and toggled also fire when code sets a value.
void DlgLayersBase::Wire()
{
    // OK does not call accept, so closing the dialog is up to the override of GetDlgValues.
    connect(buttonOk, &QPushButton::clicked, this, &DlgLayersBase::GetDlgValues);
    // Cancel goes straight to reject: it asks nothing about unapplied edits and does not take back
    // what Apply has already stored.
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonApply, &QPushButton::clicked, this, &DlgLayersBase::ApplyDlgValues);
    connect(buttonHelp, &QPushButton::clicked, this, &DlgLayersBase::EditLayersHelp);
    // A double click hands over the row that was hit, while the button below uses the overload
    // without a row. The overloads share a name, so qOverload has to pick one.
    connect(lstBoxPlots, &QListWidget::itemDoubleClicked, this,
            qOverload<QListWidgetItem*>(&DlgLayersBase::AddPlotsToLayer));
    connect(btnAddPlot, &QPushButton::clicked, this, qOverload<>(&DlgLayersBase::AddPlotsToLayer));
    connect(btnRemPlot, &QPushButton::clicked, this, qOverload<>(&DlgLayersBase::RemovePlotsFromLayer));
    connect(lstBoxLayerPlots, &QListWidget::itemDoubleClicked, this,
            qOverload<QListWidgetItem*>(&DlgLayersBase::RemovePlotsFromLayer));
    connect(lstBoxLayerPlots, &QListWidget::itemSelectionChanged, this, &DlgLayersBase::CheckLayerSelection);
    connect(btnUp, &QPushButton::clicked, this, &DlgLayersBase::MoveUp);
    connect(btnDown, &QPushButton::clicked, this, &DlgLayersBase::MoveDown);
    connect(btnNew, &QPushButton::clicked, this, &DlgLayersBase::AddNewLayer);
    connect(cmbBoxLayers, &QComboBox::activated, this, &DlgLayersBase::SetDlgValues);
    for (QLineEdit* edit : {lnEditXOffset, lnEditYOffset}) {
        // Filling these fields from code also reports a change, so a subclass that loads a layer
        // has to clear its changed mark after setting the texts.
        connect(edit, &QLineEdit::textChanged, this, qOverload<const QString&>(&DlgLayersBase::SettingsChanged));
    }
    for (QComboBox* combo : {cmbBoxXShare, cmbBoxYShare}) {
        // Only a choice by the user arrives here; refilling the combos or setting their index does
        // not.
        connect(combo, &QComboBox::activated, this, qOverload<int>(&DlgLayersBase::SettingsChanged));
    }
    for (QCheckBox* box : {chkBoxXAxis, chkBoxXTicks, chkBoxXLabels, chkBoxXTitle, chkBoxYAxis, chkBoxYTicks,
                           chkBoxYLabels, chkBoxYTitle}) {
        // The checked state sent by clicked is dropped, as the chosen overload takes no argument.
        connect(box, &QCheckBox::clicked, this, qOverload<>(&DlgLayersBase::SettingsChanged));
    }
    // Follows toggled rather than clicked, so the dependent boxes also adapt when code changes the
    // axis box. The signal comes only when the state really changes, and a disabled box keeps its
    // check mark.
    for (QCheckBox* dependent : {chkBoxXLabels, chkBoxXTicks, chkBoxXTitle}) {
        connect(chkBoxXAxis, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
    }
    // Tick labels follow the ticks as well: clearing Ticks greys out Tick Labels.
    connect(chkBoxXTicks, &QCheckBox::toggled, chkBoxXLabels, &QWidget::setEnabled);
    for (QCheckBox* dependent : {chkBoxYTicks, chkBoxYLabels, chkBoxYTitle}) {
        connect(chkBoxYAxis, &QCheckBox::toggled, dependent, &QWidget::setEnabled);
    }
    connect(chkBoxYTicks, &QCheckBox::toggled, chkBoxYLabels, &QWidget::setEnabled);
}

// This stub and those below are reached only when a subclass leaves the slot alone; DlgLayers
// overrides each of them.
void DlgLayersBase::AddPlotsToLayer(QListWidgetItem*)
{
    WarnNotImplemented("DlgLayersBase::AddPlotsToLayer(QListBoxItem*)");
}

void DlgLayersBase::AddPlotsToLayer()
{
    WarnNotImplemented("DlgLayersBase::AddPlotsToLayer()");
}

void DlgLayersBase::RemovePlotsFromLayer(QListWidgetItem*)
{
    WarnNotImplemented("DlgLayersBase::RemovePlotsFromLayer(QListBoxItem*)");
}

void DlgLayersBase::RemovePlotsFromLayer()
{
    WarnNotImplemented("DlgLayersBase::RemovePlotsFromLayer()");
}

// The combo passes its index counted from 0, whereas GetLayerNumber in DlgLayers counts from 1.
void DlgLayersBase::SetDlgValues(int)
{
    WarnNotImplemented("DlgLayersBase::SetDlgValues(int)");
}

void DlgLayersBase::AddNewLayer()
{
    WarnNotImplemented("DlgLayersBase::AddNewLayer()");
}

void DlgLayersBase::GetDlgValues()
{
    WarnNotImplemented("DlgLayersBase::GetDlgValues()");
}

void DlgLayersBase::ApplyDlgValues()
{
    WarnNotImplemented("DlgLayersBase::ApplyDlgValues()");
}

void DlgLayersBase::EditLayersHelp()
{
    WarnNotImplemented("DlgLayersBase::EditLayersHelp()");
}

// The three overloads exist to match the signals wired to them: no argument for check boxes, an
// index for combos, the new text for line edits.
void DlgLayersBase::SettingsChanged()
{
    WarnNotImplemented("DlgLayersBase::SettingsChanged()");
}

void DlgLayersBase::SettingsChanged(int)
{
    WarnNotImplemented("DlgLayersBase::SettingsChanged(int)");
}

void DlgLayersBase::SettingsChanged(const QString&)
{
    WarnNotImplemented("DlgLayersBase::SettingsChanged(const QString&)");
}

void DlgLayersBase::MoveUp()
{
    WarnNotImplemented("DlgLayersBase::MoveUp()");
}

void DlgLayersBase::MoveDown()
{
    WarnNotImplemented("DlgLayersBase::MoveDown()");
}

void DlgLayersBase::CheckLayerSelection()
{
    WarnNotImplemented("DlgLayersBase::CheckLayerSelection()");
}

// Sets the texts anew on each call, so it can be run again after a translator change. The up and
// down buttons have only icons and need no text.
void DlgLayersBase::languageChange()
{
    setWindowTitle(tr("Edit Layers"));
    textLabel1->setText(tr("Available plots:"));
    btnAddPlot->setText(tr(">>"));
    btnRemPlot->setText(tr("<<"));
    btnNew->setText(tr("New"));
    textLabel5->setText(tr("Plots in:"));
    lblXOffset->setText(tr("X Offset:"));
    lblYOffset->setText(tr("Y Offset:"));
    lblXDataOffset->setText(tr("Cascade: X Data Offset:"));
    lblYDataOffset->setText(tr("Cascade: Y Data Offset:"));
    lblXShare->setText(tr("Share X axis data with:"));
    lblYShare->setText(tr("Share Y axis data with:"));
    grpBoxShow->setTitle(tr("Show:"));
    chkBoxXAxis->setText(tr("X Axis"));
    chkBoxXTicks->setText(tr("Ticks"));
    chkBoxXLabels->setText(tr("Tick Labels"));
    chkBoxXTitle->setText(tr("Title"));
    chkBoxYAxis->setText(tr("Y Axis"));
    chkBoxYTicks->setText(tr("Ticks"));
    chkBoxYLabels->setText(tr("Tick Labels"));
    chkBoxYTitle->setText(tr("Title"));
    buttonHelp->setText(tr("&Help"));
    // Must follow setText, which replaces a button's shortcut with the one from the "&" in its
    // text; in the other order F1 would be lost.
    buttonHelp->setShortcut(QKeySequence(Qt::Key_F1));
    buttonApply->setText(tr("&Apply"));
    buttonApply->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    buttonOk->setText(tr("&OK"));
    buttonCancel->setText(tr("&Cancel"));
}

// ---- "Layers"

DlgLayerSelectBase::DlgLayerSelectBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // FindLayerSelectDialog looks the dialog up by this name, so it has to stay the same as the
    // name searched for there.
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    textLabel1 = Named(new QLabel(this), "textLabel1");
    cmbBoxLayers = Named(new QComboBox(this), "cmbBoxLayers");
    textLabel2 = Named(new QLabel(this), "textLabel2");
    lnEditXOffset = Named(new QLineEdit(this), "lnEditXOffset");
    textLabel2_2 = Named(new QLabel(this), "textLabel2_2");
    lnEditYOffset = Named(new QLineEdit(this), "lnEditYOffset");
    chkBoxHide = Named(new QCheckBox(this), "chkBoxHide");
    buttonApply = Named(new QPushButton(this), "buttonApply");
    cmbBoxLayers->setMinimumWidth(100);
    lnEditXOffset->setMinimumWidth(30);
    lnEditYOffset->setMinimumWidth(30);
    buttonApply->setFocusPolicy(Qt::StrongFocus);

    auto* grid = new QGridLayout(this);
    grid->addWidget(textLabel1, 0, 0);
    grid->addWidget(cmbBoxLayers, 1, 0);
    grid->addWidget(textLabel2, 0, 1);
    grid->addWidget(lnEditXOffset, 1, 1);
    grid->addWidget(textLabel2_2, 0, 2);
    grid->addWidget(lnEditYOffset, 1, 2);
    grid->addWidget(chkBoxHide, 2, 0);
    grid->addWidget(buttonApply, 2, 2);
    languageChange();
    resize(QSize(331, 114).expandedTo(minimumSizeHint()));

    connect(cmbBoxLayers, &QComboBox::activated, this, &DlgLayerSelectBase::SetDlgValues);
    connect(buttonApply, &QPushButton::clicked, this, &DlgLayerSelectBase::ApplyValues);
    // Fires for setChecked in code as well, so whoever merely displays a layer's state must block
    // the signals of this box, or the layer would be hidden or shown again.
    connect(chkBoxHide, &QCheckBox::toggled, this, &DlgLayerSelectBase::HideLayer);
}

void DlgLayerSelectBase::SetDlgValues(int)
{
    WarnNotImplemented("DlgLayerSelectBase::SetDlgValues(int)");
}

void DlgLayerSelectBase::HideLayer(bool)
{
    WarnNotImplemented("DlgLayerSelectBase::HideLayer(bool)");
}

void DlgLayerSelectBase::ApplyValues()
{
    WarnNotImplemented("DlgLayerSelectBase::ApplyValues()");
}

void DlgLayerSelectBase::languageChange()
{
    setWindowTitle(tr("Layers"));
    textLabel1->setText(tr("Active Layer:"));
    textLabel2->setText(tr("X Offset:"));
    textLabel2_2->setText(tr("Y Offset:"));
    chkBoxHide->setText(tr("HIde"));
    buttonApply->setText(tr("&Apply"));
}
