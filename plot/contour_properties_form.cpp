/*
 * Builds the window for editing contour plot settings: a list of plots beside controls for the
 * color bar, limits, shading and wire frame, with a row of buttons beneath. The constructor makes
 * the widgets, then has them placed, labelled, sized and finally connected, and each of those
 * steps relies on the ones before it. After that, control passes through Qt signals to slots of
 * the same class. No plot data is read or changed in this code.
 */
#include "plot/contour_properties_dialog.h"

#include "plot/form_helpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

DlgContourPropertiesBase::DlgContourPropertiesBase(QWidget* parent, const char* name, bool modal,
                                                   Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name is accepted here, since fromLatin1 turns it into a null string.
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    // Qt's default tab order follows the order of creation, so moving these lines changes how the
    // Tab key walks the dialog. Each widget has a parent that deletes it, so the member pointers
    // own nothing.
    textLabel1 = Named(new QLabel(this), "textLabel1");
    m_lstViewPlots = Named(new QTreeWidget(this), "m_lstViewPlots");
    textLabel1_2 = Named(new QLabel(this), "textLabel1_2");
    m_cmbBoxColorBars = Named(new QComboBox(this), "m_cmbBoxColorBars");
    m_reverseColorBarChkBox = Named(new QCheckBox(this), "m_reverseColorBarChkBox");
    grpBoxLimits = Named(new QGroupBox(this), "grpBoxLimits");
    textLabel2 = Named(new QLabel(grpBoxLimits), "textLabel2");
    m_lnEditMin = Named(new QLineEdit(grpBoxLimits), "m_lnEditMin");
    textLabel3 = Named(new QLabel(grpBoxLimits), "textLabel3");
    m_lnEditMax = Named(new QLineEdit(grpBoxLimits), "m_lnEditMax");
    textLabel4 = Named(new QLabel(grpBoxLimits), "textLabel4");
    lblDataMin = Named(new QLabel(grpBoxLimits), "lblDataMin");
    textLabel3_2 = Named(new QLabel(grpBoxLimits), "textLabel3_2");
    lblDataMax = Named(new QLabel(grpBoxLimits), "lblDataMax");
    m_buttonDefaults = Named(new QPushButton(grpBoxLimits), "m_buttonDefaults");
    m_logValuesCheckBox = Named(new QCheckBox(grpBoxLimits), "m_logValuesCheckBox");
    m_btnGroupShading = Named(new QGroupBox(this), "m_btnGroupShading");
    m_radioButtonSmooth = Named(new QRadioButton(m_btnGroupShading), "m_radioButtonSmooth");
    m_radioButtonFlat = Named(new QRadioButton(m_btnGroupShading), "m_radioButtonFlat");
    // The group is not a visible widget: it supplies the ids that its clicks report, 0 for smooth
    // and 1 for flat. Handlers receive these numbers, so they must change together with any code
    // that reads them.
    m_shadingGroup = new QButtonGroup(this);
    m_shadingGroup->setExclusive(true);
    m_shadingGroup->addButton(m_radioButtonSmooth, 0);
    m_shadingGroup->addButton(m_radioButtonFlat, 1);
    m_ckBoxFrame = Named(new QCheckBox(this), "m_ckBoxFrame");
    m_buttonHelp = Named(new QPushButton(this), "m_buttonHelp");
    m_buttonApply = Named(new QPushButton(this), "m_buttonApply");
    m_buttonOk = Named(new QPushButton(this), "m_buttonOk");
    m_buttonCancel = Named(new QPushButton(this), "m_buttonCancel");

    m_lstViewPlots->setColumnCount(1);
    m_lstViewPlots->setHeaderLabels({QStringLiteral("New Column")});
    m_lstViewPlots->setRootIsDecorated(true);
    m_lstViewPlots->setIndentation(20);
    // In this mode a plain click toggles one row and leaves the others selected, so several plots,
    // or none, can be selected at once.
    m_lstViewPlots->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lstViewPlots->setMinimumWidth(150);
    m_lstViewPlots->setFocusPolicy(Qt::StrongFocus);
    m_lstViewPlots->setAcceptDrops(false);
    // Enter presses OK unless another auto-default button, such as Apply, has the focus.
    m_buttonOk->setDefault(true);
    m_buttonOk->setAutoDefault(true);
    BuildLayout();
    languageChange();
    // Takes the larger value in each direction: a hint of 560 by 290 would give 560 by 308. The
    // hint depends on the layout and the label texts, so this has to follow both calls above.
    resize(QSize(529, 308).expandedTo(minimumSizeHint()));
    // Connected last, so nothing set up earlier in the constructor can reach a slot.
    Wire();
}

void DlgContourPropertiesBase::BuildLayout()
{
    auto* main = new QVBoxLayout(this);
    // Layouts made without a parent are adopted by the addLayout call that places them, so one
    // that is never added would leak.
    auto* top = new QHBoxLayout;
    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(textLabel1);
    treeColumn->addWidget(m_lstViewPlots);
    top->addLayout(treeColumn);

    auto* settings = new QVBoxLayout;
    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(textLabel1_2);
    mapRow->addWidget(m_cmbBoxColorBars);
    mapRow->addWidget(m_reverseColorBarChkBox);
    settings->addLayout(mapRow);

    auto* limits = new QGridLayout(grpBoxLimits);
    limits->addWidget(textLabel2, 0, 0);
    limits->addWidget(m_lnEditMin, 0, 1);
    limits->addWidget(textLabel3, 0, 2);
    limits->addWidget(m_lnEditMax, 0, 3);
    limits->addWidget(m_buttonDefaults, 0, 4);
    limits->addWidget(textLabel4, 1, 0);
    limits->addWidget(lblDataMin, 1, 1);
    limits->addWidget(textLabel3_2, 1, 2);
    limits->addWidget(lblDataMax, 1, 3);
    // Spans all five columns, so its text does not widen the label column of the rows above.
    limits->addWidget(m_logValuesCheckBox, 2, 0, 1, 5);
    settings->addWidget(grpBoxLimits);

    auto* shadingRow = new QHBoxLayout;
    auto* shading = new QHBoxLayout(m_btnGroupShading);
    shading->addWidget(m_radioButtonSmooth);
    shading->addWidget(m_radioButtonFlat);
    shadingRow->addWidget(m_btnGroupShading);
    shadingRow->addWidget(m_ckBoxFrame);
    settings->addLayout(shadingRow);
    // Takes up the spare height, keeping the settings at the top when the plot list grows taller.
    settings->addStretch();
    top->addLayout(settings);
    main->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_buttonHelp);
    bottom->addStretch();
    bottom->addWidget(m_buttonApply);
    bottom->addWidget(m_buttonOk);
    bottom->addWidget(m_buttonCancel);
    main->addLayout(bottom);
}

void DlgContourPropertiesBase::Wire()
{
    // OK is not connected to accept, so a click closes the dialog only if GetDlgValues does so;
    // Cancel goes straight to reject.
    connect(m_buttonOk, &QPushButton::clicked, this, &DlgContourPropertiesBase::GetDlgValues);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buttonApply, &QPushButton::clicked, this, &DlgContourPropertiesBase::ApplyDlgValues);
    connect(m_buttonHelp, &QPushButton::clicked, this, &DlgContourPropertiesBase::ContourPropertiesHelp);
    // Also fires when code changes the selection, not just the user.
    connect(m_lstViewPlots, &QTreeWidget::itemSelectionChanged, this, &DlgContourPropertiesBase::SetDlgValues);
    connect(m_cmbBoxColorBars, &QComboBox::textActivated, this, &DlgContourPropertiesBase::CustomColorBar);
    connect(m_cmbBoxColorBars, &QComboBox::activated, this, qOverload<int>(&DlgContourPropertiesBase::SettingsChanged));
    connect(m_buttonDefaults, &QPushButton::clicked, this, &DlgContourPropertiesBase::SetDefaultDataValues);
    for (QLineEdit* edit : {m_lnEditMin, m_lnEditMax}) {
        // textChanged fires for setText too, so filling in the limits from code counts as a
        // settings change; textEdited would report typing only.
        connect(edit, &QLineEdit::textChanged, this,
                qOverload<const QString&>(&DlgContourPropertiesBase::SettingsChanged));
    }
    // Slots run in the order they were connected, so a shading click reaches SettingsChanged
    // before SetDataLimits. Checking a radio button from code triggers neither.
    connect(m_shadingGroup, &QButtonGroup::idClicked, this, qOverload<int>(&DlgContourPropertiesBase::SettingsChanged));
    connect(m_shadingGroup, &QButtonGroup::idClicked, this, &DlgContourPropertiesBase::SetDataLimits);
    // Unlike the clicked signal used for the two boxes below, stateChanged also fires when code
    // sets the box.
    connect(m_ckBoxFrame, &QCheckBox::stateChanged, this, qOverload<int>(&DlgContourPropertiesBase::SettingsChanged));
    for (QCheckBox* box : {m_logValuesCheckBox, m_reverseColorBarChkBox}) {
        connect(box, &QCheckBox::clicked, this, qOverload<>(&DlgContourPropertiesBase::SettingsChanged));
    }
}

void DlgContourPropertiesBase::GetDlgValues()
{
    WarnNotImplemented("DlgContourPropertiesBase::GetDlgValues()");
}

void DlgContourPropertiesBase::SettingsChanged()
{
    WarnNotImplemented("DlgContourPropertiesBase::SettingsChanged()");
}

// The number's meaning depends on the sender: a color bar index, a shading id or a check state.
// Thus 0 may be the first color bar, smooth shading or an unticked frame box, and the value alone
// cannot tell them apart.
void DlgContourPropertiesBase::SettingsChanged(int)
{
    WarnNotImplemented("DlgContourPropertiesBase::SettingsChanged(int)");
}

// Receives the new text of either limit field, without saying which one changed.
void DlgContourPropertiesBase::SettingsChanged(const QString&)
{
    WarnNotImplemented("DlgContourPropertiesBase::SettingsChanged(const QString&)");
}

void DlgContourPropertiesBase::ContourPropertiesHelp()
{
    WarnNotImplemented("DlgContourPropertiesBase::ContourPropertiesHelp()");
}

void DlgContourPropertiesBase::CustomColorBar(const QString&)
{
    WarnNotImplemented("DlgContourPropertiesBase::CustomColorBar(const QString&)");
}

void DlgContourPropertiesBase::GetStartColor()
{
    WarnNotImplemented("DlgContourPropertiesBase::GetStartColor()");
}

void DlgContourPropertiesBase::GetEndColor()
{
    WarnNotImplemented("DlgContourPropertiesBase::GetEndColor()");
}

void DlgContourPropertiesBase::SetDefaultDataValues()
{
    WarnNotImplemented("DlgContourPropertiesBase::SetDefaultDataValues()");
}

void DlgContourPropertiesBase::SetDlgValues()
{
    WarnNotImplemented("DlgContourPropertiesBase::SetDlgValues()");
}

void DlgContourPropertiesBase::ApplyDlgValues()
{
    WarnNotImplemented("DlgContourPropertiesBase::ApplyDlgValues()");
}

void DlgContourPropertiesBase::SetDataLimits(int)
{
    WarnNotImplemented("DlgContourPropertiesBase::SetDataLimits(int)");
}

// Only sets texts and creates nothing, so it can be called again after a translator change. The
// two data limit labels are left alone, so relabelling does not wipe the values they show.
void DlgContourPropertiesBase::languageChange()
{
    setWindowTitle(tr("Contour Plot Properties"));
    textLabel1->setText(tr("Contour Plot Name:"));
    textLabel1_2->setText(tr("Color Bar:"));
    m_reverseColorBarChkBox->setText(tr("Reverse color bar"));
    grpBoxLimits->setTitle(tr("Limits"));
    textLabel2->setText(tr("Color Bar:"));
    textLabel3->setText(tr("to"));
    textLabel4->setText(tr("Data:"));
    textLabel3_2->setText(tr("to"));
    m_buttonDefaults->setText(tr("Defaults"));
    m_logValuesCheckBox->setText(tr("Plot log values"));
    m_btnGroupShading->setTitle(tr("Shading"));
    m_radioButtonSmooth->setText(tr("Smooth"));
    m_radioButtonFlat->setText(tr("Flat"));
    m_ckBoxFrame->setText(tr("Wire Frame"));
    m_buttonHelp->setText(tr("&Help"));
    // Must follow setText, which resets the shortcut to the one marked by the ampersand; in the
    // reverse order F1 would be replaced by Alt+H.
    m_buttonHelp->setShortcut(QKeySequence(Qt::Key_F1));
    m_buttonApply->setText(tr("Apply"));
    m_buttonOk->setText(tr("&OK"));
    m_buttonCancel->setText(tr("&Cancel"));
}
