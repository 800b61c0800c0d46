#include "plot/size_position_dialog.h"

#include "plot/dialog_fields.h"
#include "plot/form_building.h"
#include "plot/graph_widget.h"
#include "plot/help_pages.h"
#include "plot/plot_message.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Percent of the widget; whole numbers only.
constexpr double kLowestPercent = -1000.0;
constexpr double kHighestPercent = 1000.0;

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

}  // namespace

DlgSizePositionBase::DlgSizePositionBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgSizePositionBase"));
    setModal(modal);
    auto* grid = new QGridLayout(this);
    textLabel5 = NamedWidget(new QLabel(this), "textLabel5");
    grid->addWidget(textLabel5, 0, 0, 1, 3);
    textLabel1 = NamedWidget(new QLabel(this), "textLabel1");
    lnEditHMin = NamedWidget(new QLineEdit(this), "lnEditHMin");
    textLabel2 = NamedWidget(new QLabel(this), "textLabel2");
    lnEditHMax = NamedWidget(new QLineEdit(this), "lnEditHMax");
    textLabel3 = NamedWidget(new QLabel(this), "textLabel3");
    lnEditVMin = NamedWidget(new QLineEdit(this), "lnEditVMin");
    textLabel4 = NamedWidget(new QLabel(this), "textLabel4");
    lnEditVMax = NamedWidget(new QLineEdit(this), "lnEditVMax");
    int row = 1;
    for (const auto& [label, field] : {std::pair<QLabel*, QLineEdit*>{textLabel1, lnEditHMin},
                                       {textLabel2, lnEditHMax},
                                       {textLabel3, lnEditVMin},
                                       {textLabel4, lnEditVMax}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
    buttonApply = NamedWidget(new QPushButton(this), "buttonApply");
    grid->addWidget(buttonApply, 4, 2);
    buttonHelp = NamedWidget(new QPushButton(this), "buttonHelp");
    buttonOk = NamedWidget(new QPushButton(this), "buttonOk");
    buttonOk->setDefault(true);
    buttonCancel = NamedWidget(new QPushButton(this), "buttonCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonHelp);
    buttons->addStretch();
    buttons->addWidget(buttonOk);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 5, 0, 1, 3);

    languageChange();
    resize(QSize(289, 185).expandedTo(minimumSizeHint()));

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
    buttonHelp->setShortcut(QKeySequence(QStringLiteral("F1")));
    buttonOk->setText(QStringLiteral("&OK"));
    buttonCancel->setText(QStringLiteral("&Cancel"));
}

void DlgSizePositionBase::GetValues()
{
    qWarning("DlgSizePositionBase::GetValues(): Not implemented yet");
}

void DlgSizePositionBase::GraphSizePosHelp()
{
    qWarning("DlgSizePositionBase::GraphSizePosHelp(): Not implemented yet");
}

void DlgSizePositionBase::ApplyValues()
{
    qWarning("DlgSizePositionBase::ApplyValues(): Not implemented yet");
}

DlgSizePosition::DlgSizePosition(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgSizePositionBase(graph, name, modal, flags), m_graphWidget(graph)
{
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        setWindowIcon(QIcon(*icon));
    }
    auto* percent = new QDoubleValidator(kLowestPercent, kHighestPercent, 0, this);
    percent->setLocale(QLocale::c());
    for (QLineEdit* field : {lnEditHMin, lnEditHMax, lnEditVMin, lnEditVMax}) {
        field->setValidator(percent);
    }
}

void DlgSizePosition::SetLayer(VGraphLayer*)
{
    LoadValues();
}

void DlgSizePosition::LoadValues()
{
    const VVector3D offset = m_graphWidget->GetGraphOffset();
    const VVector3D size = m_graphWidget->GetGraphSize();
    lnEditHMin->setText(Number(offset.x()));
    lnEditHMax->setText(Number(offset.x() + size.x()));
    lnEditVMin->setText(Number(offset.y()));
    lnEditVMax->setText(Number(offset.y() + size.y()));
}

bool DlgSizePosition::ValidateNumberField(QLineEdit* field, const QString& name)
{
    return ::ValidateNumberField(field, QStringLiteral("Please enter a valid number for ") + name, this);
}

bool DlgSizePosition::Apply()
{
    if (!ValidateNumberField(lnEditHMin, QStringLiteral("Horizontal min.")) ||
        !ValidateNumberField(lnEditHMax, QStringLiteral("Horizontal max.")) ||
        !ValidateNumberField(lnEditVMin, QStringLiteral("Vertical min.")) ||
        !ValidateNumberField(lnEditVMax, QStringLiteral("Vertical max."))) {
        return false;
    }
    const double hMin = NumberFieldValue(lnEditHMin);
    const double hMax = NumberFieldValue(lnEditHMax);
    const double vMin = NumberFieldValue(lnEditVMin);
    const double vMax = NumberFieldValue(lnEditVMax);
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
    m_graphWidget->SetGraphSize(VVector3D(hMax - hMin, vMax - vMin, 0.0));
    m_graphWidget->UpdateAll();
    return true;
}

void DlgSizePosition::ApplyValues()
{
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
    ShowLibraryHelpPage(*m_graphWidget, QStringLiteral("/dialogs/size_position.html"));
}
