/*
 * Builds a form of four percentage fields and carries their values between the screen and the
 * graph. The base class lays out the widgets and connects the buttons to virtual slots, and the
 * derived class gives those slots their real work. SetLayer reads the graph into the fields
 * through LoadValues; Apply goes the other way, checking the fields before it writes anything. The
 * graph widget holds the values and the dialog keeps no copy besides the text in its fields, so
 * edits that were not applied are overwritten at the next SetLayer.
 */
#include "plot/size_position_dialog.h"

#include "plot/dialog_fields.h"
#include "plot/form_building.h"
#include "plot/graph_widget.h"
#include "plot/plot_message.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Percent of the widget; whole numbers only.
constexpr double kLowestPercent = -1000.0;
constexpr double kHighestPercent = 1000.0;

}  // namespace

DlgSizePositionBase::DlgSizePositionBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name falls back to the class name, so the dialog can still be found by object name.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgSizePositionBase"));
    setModal(modal);
    auto* grid = new QGridLayout(this);
    textLabel5 = Named(new QLabel(this), "textLabel5");
    grid->addWidget(textLabel5, 0, 0, 1, 3);
    textLabel1 = Named(new QLabel(this), "textLabel1");
    lnEditHMin = Named(new QLineEdit(this), "lnEditHMin");
    textLabel2 = Named(new QLabel(this), "textLabel2");
    lnEditHMax = Named(new QLineEdit(this), "lnEditHMax");
    textLabel3 = Named(new QLabel(this), "textLabel3");
    lnEditVMin = Named(new QLineEdit(this), "lnEditVMin");
    textLabel4 = Named(new QLabel(this), "textLabel4");
    lnEditVMax = Named(new QLineEdit(this), "lnEditVMax");
    int row = 1;
    // The pairs fill grid rows 1 to 4 in this order, below the heading in row 0; the Apply
    // button's row 4 is the row of the vertical max, so another pair would mean moving it and the
    // button row.
    for (const auto& [label, field] : {std::pair<QLabel*, QLineEdit*>{textLabel1, lnEditHMin},
                                       {textLabel2, lnEditHMax},
                                       {textLabel3, lnEditVMin},
                                       {textLabel4, lnEditVMax}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    buttonApply = Named(new QPushButton(this), "buttonApply");
    grid->addWidget(buttonApply, 4, 2);
    buttonHelp = Named(new QPushButton(this), "buttonHelp");
    buttonOk = Named(new QPushButton(this), "buttonOk");
    buttonOk->setDefault(true);
    buttonCancel = Named(new QPushButton(this), "buttonCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonHelp);
    buttons->addStretch();
    buttons->addWidget(buttonOk);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // The texts must be set after the widgets exist and before the resize, because minimumSizeHint
    // depends on them. Called from a constructor, this runs the base version even if a derived
    // class overrides it.
    languageChange();
    resize(QSize(289, 185).expandedTo(minimumSizeHint()));

    // OK goes to GetValues and not straight to accept, so that a derived class can refuse to
    // close. The slots are virtual, so a click reaches the override although the base function is
    // named here.
    connect(buttonOk, &QPushButton::clicked, this, &DlgSizePositionBase::GetValues);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonHelp, &QPushButton::clicked, this, &DlgSizePositionBase::GraphSizePosHelp);
    connect(buttonApply, &QPushButton::clicked, this, &DlgSizePositionBase::ApplyValues);
    setTabOrder(lnEditHMin, lnEditHMax);
    setTabOrder(lnEditHMax, lnEditVMin);
    setTabOrder(lnEditVMin, lnEditVMax);
    setTabOrder(lnEditVMax, buttonOk);
    setTabOrder(buttonOk, buttonCancel);
    setTabOrder(buttonCancel, buttonHelp);
}

void DlgSizePositionBase::languageChange()
{
    setWindowTitle(QStringLiteral("Graph Size and Position"));
    textLabel5->setText(QStringLiteral("Enter values as percentages."));
    textLabel1->setText(QStringLiteral("Horizontal Min:"));
    textLabel2->setText(QStringLiteral("Horizontal Max:"));
    textLabel3->setText(QStringLiteral("Vertical Min:"));
    textLabel4->setText(QStringLiteral("Vertical Max:"));
    buttonApply->setText(QStringLiteral("Apply"));
    buttonHelp->setText(QStringLiteral("&Help"));
    // This has to follow setText, which sets the shortcut from the ampersand in the text (Alt+H)
    // and would replace F1.
    buttonHelp->setShortcut(QKeySequence(QStringLiteral("F1")));
    buttonOk->setText(QStringLiteral("&OK"));
    buttonCancel->setText(QStringLiteral("&Cancel"));
}

void DlgSizePositionBase::GetValues()
{
    // The three base slots just report that they were called; DlgSizePosition overrides them
    // without calling these.
    WarnNotImplemented("DlgSizePositionBase::GetValues()");
}

void DlgSizePositionBase::GraphSizePosHelp()
{
    WarnNotImplemented("DlgSizePositionBase::GraphSizePosHelp()");
}

void DlgSizePositionBase::ApplyValues()
{
    WarnNotImplemented("DlgSizePositionBase::ApplyValues()");
}

// The graph is both the Qt parent, which deletes the dialog with itself, and the source and target
// of the values. It must not be null, since LoadValues and Apply use it unchecked.
DlgSizePosition::DlgSizePosition(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgSizePositionBase(graph, name, modal, flags), m_graphWidget(graph)
{
    TakeLibraryIcon(this);
    QDoubleValidator* percent = NewFieldValidator(this, kLowestPercent, kHighestPercent, 0);
    for (QLineEdit* field : {lnEditHMin, lnEditHMax, lnEditVMin, lnEditVMax}) {
        field->setValidator(percent);
    }
}

void DlgSizePosition::SetLayer(VGraphLayer*)
{
    // The layer argument is ignored, as offset and size are read from the graph widget itself.
    LoadValues();
}

// The graph stores a corner and an extent while the fields show two edges, so each max is a sum:
// offset 10 and size 80 show as 10 and 90.
void DlgSizePosition::LoadValues()
{
    const VVector3D offset = m_graphWidget->GetGraphOffset();
    const VVector3D size = m_graphWidget->GetGraphSize();
    lnEditHMin->setText(FormatFieldNumber(offset.x()));
    lnEditHMax->setText(FormatFieldNumber(offset.x() + size.x()));
    lnEditVMin->setText(FormatFieldNumber(offset.y()));
    lnEditVMax->setText(FormatFieldNumber(offset.y() + size.y()));
}

bool DlgSizePosition::ValidateNumberField(QLineEdit* field, const QString& name)
{
    // The leading :: picks the free function, which this member of the same name would otherwise
    // hide.
    return ::ValidateNumberField(field, QStringLiteral("Please enter a valid number for ") + name, this);
}

bool DlgSizePosition::Apply()
{
    // The checks stop at the first field that fails, so the user gets one message at a time, and
    // the graph is still untouched when false is returned.
    if (!ValidateNumberField(lnEditHMin, QStringLiteral("Horizontal min.")) ||
        !ValidateNumberField(lnEditHMax, QStringLiteral("Horizontal max.")) ||
        !ValidateNumberField(lnEditVMin, QStringLiteral("Vertical min.")) ||
        !ValidateNumberField(lnEditVMax, QStringLiteral("Vertical max."))) {
        return false;
    }
    const double hMin = NumberInField(lnEditHMin);
    const double hMax = NumberInField(lnEditHMax);
    const double vMin = NumberInField(lnEditVMin);
    const double vMax = NumberInField(lnEditVMax);
    if (!(hMax > hMin)) {
        ShowPlotMessage(QStringLiteral("The horizontal max must be >= the horizontal min."), this);
        lnEditHMax->setFocus();
        lnEditHMax->selectAll();
        return false;
    }
    if (!(vMax > vMin)) {
        ShowPlotMessage(QStringLiteral("The vertical max must be >= the vertical min."), this);
        lnEditVMax->setFocus();
        lnEditVMax->selectAll();
        return false;
    }
    m_graphWidget->SetGraphOffset(VVector3D(hMin, vMin, 0.0));
    // Edges are turned back into an extent, the reverse of LoadValues: 10 and 90 are stored as
    // offset 10 and size 80. The redraw comes after both writes so that it sees a matching pair.
    m_graphWidget->SetGraphSize(VVector3D(hMax - hMin, vMax - vMin, 0.0));
    m_graphWidget->UpdateAll();
    return true;
}

void DlgSizePosition::ApplyValues()
{
    // The result is dropped because the dialog stays open whether or not the values were taken.
    Apply();
}

void DlgSizePosition::GetValues()
{
    if (Apply()) {
        accept();
    }
}

void DlgSizePosition::GraphSizePosHelp()
{
    ShowDialogHelp(m_graphWidget, QStringLiteral("size_position.html"));
}
