/*
 * Builds the bare form of the line properties dialog: its controls, their grid, their texts and
 * the signals that lead to its slots. The constructor creates the controls first, as the layout,
 * the texts and the connections all use them, and connects the signals last. Apart from
 * languageChange, the slots here just warn; DlgLineProperties overrides them with the real
 * behaviour.
 */
#include "plot/line_properties_dialog.h"

#include "plot/form_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

DlgLinePropertiesBase::DlgLinePropertiesBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    textLabel1 = Named(new QLabel(this), "textLabel1");
    lstViewPlots = Named(new QTreeWidget(this), "lstViewPlots");
    chkBoxVisible = Named(new QCheckBox(this), "chkBoxVisible");
    textLabel5 = Named(new QLabel(this), "textLabel5");
    cmbColors = Named(new QComboBox(this), "cmbColors");
    textLabel6 = Named(new QLabel(this), "textLabel6");
    cmbWidths = Named(new QComboBox(this), "cmbWidths");
    textLabel7 = Named(new QLabel(this), "textLabel7");
    cmbStyles = Named(new QComboBox(this), "cmbStyles");
    m_drawSymbolCheckBox = Named(new QCheckBox(this), "m_drawSymbolCheckBox");
    textLabel1_2 = Named(new QLabel(this), "textLabel1_2");
    m_symbolTypeCombo = Named(new QComboBox(this), "m_symbolTypeCombo");
    textLabel5_3 = Named(new QLabel(this), "textLabel5_3");
    m_symbolSizeCombo = Named(new QComboBox(this), "m_symbolSizeCombo");
    textLabel2 = Named(new QLabel(this), "textLabel2");
    m_numPointsPerSymbolsEdit = Named(new QLineEdit(this), "m_numPointsPerSymbolsEdit");
    textLabel3 = Named(new QLabel(this), "textLabel3");
    buttonApply = Named(new QPushButton(this), "buttonApply");
    buttonHelp = Named(new QPushButton(this), "buttonHelp");
    buttonOk = Named(new QPushButton(this), "buttonOk");
    buttonCancel = Named(new QPushButton(this), "buttonCancel");

    // The single column's header text is a placeholder that DlgLineProperties hides.
    lstViewPlots->setColumnCount(1);
    lstViewPlots->setHeaderLabels({QStringLiteral("New Column")});
    lstViewPlots->setRootIsDecorated(true);
    lstViewPlots->setIndentation(20);
    // Lets the user pick several plots at once, which the shared values and the mixed state depend
    // on.
    lstViewPlots->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstViewPlots->setFocusPolicy(Qt::StrongFocus);
    lstViewPlots->setAcceptDrops(false);
    m_symbolSizeCombo->setMaximumWidth(125);
    buttonOk->setDefault(true);
    buttonOk->setAutoDefault(true);
    BuildLayout();
    // Called from a constructor, so this version runs even if a subclass overrides it. It precedes
    // the resize because the texts count towards the minimum size.
    languageChange();
    // Each direction takes the larger value: a minimum of 500 x 300 would give 500 x 436.
    resize(QSize(456, 436).expandedTo(minimumSizeHint()));
    Wire();
}

// Column 0 holds the tree and columns 1 to 5 the controls, most of them across all five.
void DlgLinePropertiesBase::BuildLayout()
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(textLabel1, 0, 0);
    // Spans rows 1 to 15, so the tree stands beside all the controls down to the Apply button.
    grid->addWidget(lstViewPlots, 1, 0, 15, 1);
    grid->addWidget(chkBoxVisible, 1, 1, 1, 5);
    grid->addWidget(textLabel5, 2, 1, 1, 5);
    grid->addWidget(cmbColors, 3, 1, 1, 5);
    grid->addWidget(textLabel6, 4, 1, 1, 5);
    grid->addWidget(cmbWidths, 5, 1, 1, 5);
    grid->addWidget(textLabel7, 6, 1, 1, 5);
    grid->addWidget(cmbStyles, 7, 1, 1, 5);
    grid->addWidget(m_drawSymbolCheckBox, 8, 1, 1, 5);
    grid->addWidget(textLabel1_2, 9, 1, 1, 5);
    grid->addWidget(m_symbolTypeCombo, 10, 1, 1, 5);
    grid->addWidget(textLabel5_3, 11, 1, 1, 5);
    grid->addWidget(m_symbolSizeCombo, 12, 1, 1, 5);
    // The label, the field and the second label share row 13 and read as one sentence around the
    // number.
    grid->addWidget(textLabel2, 13, 1, 1, 2);
    grid->addWidget(m_numPointsPerSymbolsEdit, 13, 3, 1, 2);
    grid->addWidget(textLabel3, 13, 5);
    // Row 14 has no control of its own and takes the spare height, which keeps the controls
    // together above and Apply at the bottom.
    grid->setRowStretch(14, 1);
    grid->addWidget(buttonApply, 15, 5);
    grid->addWidget(buttonHelp, 16, 0);
    grid->addWidget(buttonOk, 16, 3);
    grid->addWidget(buttonCancel, 16, 4, 1, 2);
    // Each call places its second widget right after its first, so the pairs have to be given in
    // the order of the chain.
    setTabOrder(cmbColors, cmbWidths);
    setTabOrder(cmbWidths, cmbStyles);
    setTabOrder(cmbStyles, buttonOk);
    setTabOrder(buttonOk, buttonCancel);
    setTabOrder(buttonCancel, buttonHelp);
}

// The slots are virtual, so connecting them through the base class still runs the overrides of
// DlgLineProperties.
void DlgLinePropertiesBase::Wire()
{
    connect(buttonOk, &QPushButton::clicked, this, &DlgLinePropertiesBase::GetLineProperties);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonHelp, &QPushButton::clicked, this, &DlgLinePropertiesBase::LinePropertiesHelp);
    connect(buttonApply, &QPushButton::clicked, this, &DlgLinePropertiesBase::ApplyDlgValues);
    // textActivated and activated report the user's choices alone. Filling the lists or setting an
    // index from code therefore neither opens the colour chooser nor marks the settings as
    // changed.
    connect(cmbColors, &QComboBox::textActivated, this, &DlgLinePropertiesBase::SetCustomColor);
    connect(lstViewPlots, &QTreeWidget::itemSelectionChanged, this, &DlgLinePropertiesBase::SetComboBoxes);
    for (QComboBox* combo : {cmbColors, cmbStyles, cmbWidths, m_symbolSizeCombo, m_symbolTypeCombo}) {
        connect(combo, &QComboBox::activated, this, qOverload<int>(&DlgLinePropertiesBase::SettingsChanged));
    }
    for (QCheckBox* box : {m_drawSymbolCheckBox, chkBoxVisible}) {
        // clicked, unlike toggled, stays silent when setChecked is called while values are being
        // shown.
        connect(box, &QCheckBox::clicked, this, qOverload<>(&DlgLinePropertiesBase::SettingsChanged));
    }
    // textChanged also fires for setText and clear, so code that fills the field has to reset the
    // changed flag afterwards.
    connect(m_numPointsPerSymbolsEdit, &QLineEdit::textChanged, this,
            qOverload<>(&DlgLinePropertiesBase::SettingsChanged));
}

// This and the six slots after it warn only when a subclass leaves them out; DlgLineProperties
// overrides all seven.
void DlgLinePropertiesBase::SetCustomColor(const QString&)
{
    WarnNotImplemented("DlgLinePropertiesBase::SetCustomColor(const QString&)");
}

void DlgLinePropertiesBase::LinePropertiesHelp()
{
    WarnNotImplemented("DlgLinePropertiesBase::LinePropertiesHelp()");
}

void DlgLinePropertiesBase::GetLineProperties()
{
    WarnNotImplemented("DlgLinePropertiesBase::GetLineProperties()");
}

void DlgLinePropertiesBase::SetComboBoxes()
{
    WarnNotImplemented("DlgLinePropertiesBase::SetComboBoxes()");
}

void DlgLinePropertiesBase::ApplyDlgValues()
{
    WarnNotImplemented("DlgLinePropertiesBase::ApplyDlgValues()");
}

void DlgLinePropertiesBase::SettingsChanged()
{
    WarnNotImplemented("DlgLinePropertiesBase::SettingsChanged()");
}

void DlgLinePropertiesBase::SettingsChanged(int)
{
    WarnNotImplemented("DlgLinePropertiesBase::SettingsChanged(int)");
}

// Holds the visible texts in one place and can be run again, since it only sets properties on
// existing controls.
void DlgLinePropertiesBase::languageChange()
{
    setWindowTitle(tr("Line Properties"));
    textLabel1->setText(tr("Line Plot Name:"));
    chkBoxVisible->setText(tr("Visible"));
    textLabel5->setText(tr("Line Color:"));
    textLabel6->setText(tr("Line Width"));
    textLabel7->setText(tr("Line Style"));
    m_drawSymbolCheckBox->setText(tr("Draw Symbols"));
    textLabel1_2->setText(tr("Symbol:"));
    textLabel5_3->setText(tr("Symbol Size:"));
    textLabel2->setText(tr("Draw symbol every"));
    textLabel3->setText(tr("point(s)"));
    buttonApply->setText(tr("&Apply"));
    // Has to follow setText, which replaces the button's shortcut with the one marked by "&" in
    // the text.
    buttonApply->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    buttonHelp->setText(tr("&Help"));
    // Replaces the Alt+H that "&Help" has just set, so F1 is the shortcut that remains.
    buttonHelp->setShortcut(QKeySequence(Qt::Key_F1));
    buttonOk->setText(tr("&OK"));
    buttonCancel->setText(tr("&Cancel"));
}
