/*
 * Builds the form for the spectral grid: the photon energy range and point counts on top, two
 * lists with Add and Delete buttons side by side under it, and the page buttons at the bottom. The
 * constructor runs the builders first, since languageChange, SetTabOrder and Connect use the
 * widget pointers that these set. The builders leave the widgets without text, and languageChange
 * supplies it. The slots in this class merely report that they are not implemented.
 */
#include "setup/spectral_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QFont>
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

// Serves both as the object name when the caller gives none and as the form's name in the slots'
// reports.
constexpr const char* kForm = "SpectralParamsWgt";

// The small print of the page's notes.
void UseNoteFont(QLabel* label)
{
    label->setFont(QFont(QStringLiteral("Arial"), 7));
}

// A group box holding a list with its Add and Delete buttons beside it.
struct ListGroup {
    // The pointer members are references to the form's own members, so BuildListGroup sets those
    // directly; the strings become the object names.
    QGroupBox*& box;
    const char* boxName;
    QTreeWidget*& list;
    const char* listName;
    QPushButton*& add;
    const char* addName;
    QPushButton*& remove;
    const char* removeName;
};

// Creates the four widgets and places the list to the left of its buttons. The returned layout is
// the box's outer column, so a caller can add something below the list.
QVBoxLayout* BuildListGroup(QWidget* form, const ListGroup& group)
{
    group.box = Named(new QGroupBox(form), group.boxName);
    auto* layout = new QVBoxLayout(group.box);
    group.list = Named(new QTreeWidget(group.box), group.listName);
    group.add = Named(new QPushButton(group.box), group.addName);
    group.remove = Named(new QPushButton(group.box), group.removeName);
    auto* row = new QHBoxLayout;
    // The list takes the spare width, while the buttons keep their natural size.
    row->addWidget(group.list, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(group.add);
    buttons->addWidget(group.remove);
    // Pushes the two buttons to the top of their column instead of spreading them along the list's
    // height.
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    return layout;
}

}  // namespace

SpectralParamsWgt::SpectralParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(601, 514);
    auto* column = new QVBoxLayout(this);
    BuildGridGroup();
    column->addWidget(ButtonGroup1);
    // These two builders only create their group boxes; the boxes get their place in the window
    // through the row layout that follows.
    BuildExtraEnergyGroup();
    BuildOpticalDepthGroup();
    auto* lists = new QHBoxLayout;
    lists->addWidget(m_advancedSettingsGroupBox);
    lists->addWidget(m_advancedSettingsGroupBox_2);
    // The factor 1 hands spare height to the lists. The stretch added next has factor 0 and so
    // does not compete with them.
    column->addLayout(lists, 1);
    column->addStretch();
    // Has to come before SetTabOrder and Connect, which need the three page buttons.
    Frame19 = MakePageButtonFrame(this, m_helpButton, m_backButton, m_nextButton);
    Frame19->setObjectName(QStringLiteral("Frame19"));
    column->addWidget(Frame19);
    languageChange();
    SetTabOrder();
    Connect();
}

// Uses a five-column grid: label, minimum, "to", maximum and unit fill columns 0 to 4 of the first
// row. The inner box and the note below span the five columns, so an added column means widening
// those spans.
void SpectralParamsWgt::BuildGridGroup()
{
    ButtonGroup1 = Named(new QGroupBox(this), "ButtonGroup1");
    auto* grid = new QGridLayout(ButtonGroup1);
    m_minMaxPhotonEnergyLabel = Named(new QLabel(ButtonGroup1), "m_minMaxPhotonEnergyLabel");
    m_minPhotonEnergyEdit = Named(new QLineEdit(ButtonGroup1), "m_minPhotonEnergyEdit");
    textLabel4 = Named(new QLabel(ButtonGroup1), "textLabel4");
    m_maxPhotonEnergyEdit = Named(new QLineEdit(ButtonGroup1), "m_maxPhotonEnergyEdit");
    textLabel5 = Named(new QLabel(ButtonGroup1), "textLabel5");
    grid->addWidget(m_minMaxPhotonEnergyLabel, 0, 0);
    grid->addWidget(m_minPhotonEnergyEdit, 0, 1);
    grid->addWidget(textLabel4, 0, 2);
    grid->addWidget(m_maxPhotonEnergyEdit, 0, 3);
    grid->addWidget(textLabel5, 0, 4);
    m_numContinuumPointsLabel = Named(new QLabel(ButtonGroup1), "m_numContinuumPointsLabel");
    m_numContinuumPointsEdit = Named(new QLineEdit(ButtonGroup1), "m_numContinuumPointsEdit");
    grid->addWidget(m_numContinuumPointsLabel, 1, 0);
    grid->addWidget(m_numContinuumPointsEdit, 1, 1);

    // Despite its name, this box holds the settings for extra points at lines and edges, as its
    // title in languageChange shows.
    m_tempBdCondGroupBox = Named(new QGroupBox(ButtonGroup1), "m_tempBdCondGroupBox");
    auto* points = new QGridLayout(m_tempBdCondGroupBox);
    // As in ListGroup, the references let the loop fill in the form's members. The position in the
    // table gives the grid row, so the minimum line strength, third in the table, lands in row 2.
    const struct {
        QLabel*& label;
        const char* labelName;
        QLineEdit*& edit;
        const char* editName;
    } rows[] = {
        {m_numPtsPerLineLabel, "m_numPtsPerLineLabel", m_numPtsPerLineEdit, "m_numPtsPerLineEdit"},
        {m_numPtsPerEdgeLabel, "m_numPtsPerEdgeLabel", m_numPtsPerEdgeEdit, "m_numPtsPerEdgeEdit"},
        {m_minLineStrengthLabel, "m_minLineStrengthLabel", m_minLineStrengthEdit, "m_minLineStrengthEdit"},
    };
    int line = 0;
    for (const auto& row : rows) {
        row.label = Named(new QLabel(m_tempBdCondGroupBox), row.labelName);
        row.edit = Named(new QLineEdit(m_tempBdCondGroupBox), row.editName);
        points->addWidget(row.label, line, 0);
        points->addWidget(row.edit, line, 1);
        ++line;
    }
    // The box starts disabled, so nothing can be typed into it unless other code enables it.
    m_numPtsPerEdgeEdit->setEnabled(false);
    grid->addWidget(m_tempBdCondGroupBox, 2, 0, 1, 5);
    textLabel7 = Named(new QLabel(ButtonGroup1), "textLabel7");
    UseNoteFont(textLabel7);
    grid->addWidget(textLabel7, 3, 0, 1, 5);
}

void SpectralParamsWgt::BuildExtraEnergyGroup()
{
    QVBoxLayout* layout =
        BuildListGroup(this, {m_advancedSettingsGroupBox, "m_advancedSettingsGroupBox", m_extraPhotEnergiesListView,
                              "m_extraPhotEnergiesListView", m_addExtraPhotonEnergyBtn, "m_addExtraPhotonEnergyBtn",
                              m_deleteExtraPhotonEnergyBtn, "m_deleteExtraPhotonEnergyBtn"});
    // The note is a child of the group box, so it can be created only after BuildListGroup has set
    // m_advancedSettingsGroupBox. Added to the returned column, it appears under the list and its
    // buttons.
    textLabel2 = Named(new QLabel(m_advancedSettingsGroupBox), "textLabel2");
    UseNoteFont(textLabel2);
    layout->addWidget(textLabel2);
}

void SpectralParamsWgt::BuildOpticalDepthGroup()
{
    // The returned layout is not needed, as this group has no note under its list.
    BuildListGroup(this, {m_advancedSettingsGroupBox_2, "m_advancedSettingsGroupBox_2", m_optDepthIsoSurfListView,
                          "m_optDepthIsoSurfListView", m_addOpticalDepthIsoSurfBtn, "m_addOpticalDepthIsoSurfBtn",
                          m_deleteOpticalDepthIsoSurfBtn, "m_deleteOpticalDepthIsoSurfBtn"});
}

void SpectralParamsWgt::SetTabOrder()
{
    // This array alone decides the Tab sequence, which differs from the visible layout: the line
    // strength comes before the points per line, each Delete before its Add, and the page buttons
    // before the lists. A new input has to be placed here as well as in a layout.
    QWidget* const order[] = {m_minPhotonEnergyEdit,
                              m_maxPhotonEnergyEdit,
                              m_numContinuumPointsEdit,
                              m_minLineStrengthEdit,
                              m_numPtsPerLineEdit,
                              m_helpButton,
                              m_backButton,
                              m_nextButton,
                              m_deleteExtraPhotonEnergyBtn,
                              m_addExtraPhotonEnergyBtn,
                              m_extraPhotEnergiesListView,
                              m_deleteOpticalDepthIsoSurfBtn,
                              m_addOpticalDepthIsoSurfBtn,
                              m_optDepthIsoSurfListView,
                              m_numPtsPerEdgeEdit};
    // Chains neighbours, so the fifteen widgets take fourteen calls.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void SpectralParamsWgt::Connect()
{
    // Covers the page buttons; the connections that follow are for the two lists' own buttons.
    ConnectPageButtons(this);
    connect(m_addExtraPhotonEnergyBtn, &QPushButton::clicked, this, &SpectralParamsWgt::OnAddExtraPhotonEnergyBtn);
    connect(m_deleteExtraPhotonEnergyBtn, &QPushButton::clicked, this,
            &SpectralParamsWgt::OnDeleteExtraPhotonEnergyBtn);
    connect(m_addOpticalDepthIsoSurfBtn, &QPushButton::clicked, this, &SpectralParamsWgt::OnAddOptDepthIsoSurfBtn);
    connect(m_deleteOpticalDepthIsoSurfBtn, &QPushButton::clicked, this,
            &SpectralParamsWgt::OnDeleteOptDepthIsoSurfBtn);
}

// Holds the visible texts of the form in one place, and can run again later because it only sets
// properties of existing widgets.
void SpectralParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("Set Spectral Grid Parameters"));
    ButtonGroup1->setTitle(QStringLiteral("Spectral Grid Photon Energies"));
    m_minMaxPhotonEnergyLabel->setText(QStringLiteral("Range to Observe:"));
    textLabel4->setText(QStringLiteral("to"));
    textLabel5->setText(QStringLiteral("eV"));
    m_numContinuumPointsLabel->setText(QStringLiteral("# Points in Continuum:"));
    m_tempBdCondGroupBox->setTitle(QStringLiteral("Additional Photon Energy Points"));
    m_numPtsPerLineLabel->setText(QStringLiteral("Number per line transition:"));
    m_numPtsPerEdgeLabel->setText(QStringLiteral("Number per photoionization edge:"));
    m_minLineStrengthLabel->setText(QStringLiteral("Add lines with line strength above:"));
    // The line break is fixed in the text, so the note takes two lines whatever the width of the
    // form.
    textLabel7->setText(QStringLiteral("Increasing the number of points\nrequires additional computation time."));
    m_advancedSettingsGroupBox->setTitle(QStringLiteral(" Additional Graphics Photon Energies (eV) "));
    // One label matches the single column a QTreeWidget starts with; the other list is set up the
    // same way.
    m_extraPhotEnergiesListView->setHeaderLabels({QStringLiteral("Column 1")});
    m_addExtraPhotonEnergyBtn->setText(QStringLiteral("Add..."));
    m_deleteExtraPhotonEnergyBtn->setText(QStringLiteral("Delete"));
    textLabel2->setText(QStringLiteral("Used to provide additional output \n\nat specific photon energies."));
    m_advancedSettingsGroupBox_2->setTitle(QStringLiteral("Optical Depth Iso-Surface Values"));
    m_optDepthIsoSurfListView->setHeaderLabels({QStringLiteral("Column 1")});
    m_addOpticalDepthIsoSurfBtn->setText(QStringLiteral("Add..."));
    m_deleteOpticalDepthIsoSurfBtn->setText(QStringLiteral("Delete"));
}

void SpectralParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void SpectralParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void SpectralParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
void SpectralParamsWgt::OnAddExtraPhotonEnergyBtn() { ReportNotImplemented(kForm, "OnAddExtraPhotonEnergyBtn()"); }
void SpectralParamsWgt::OnDeleteExtraPhotonEnergyBtn()
{
    ReportNotImplemented(kForm, "OnDeleteExtraPhotonEnergyBtn()");
}
void SpectralParamsWgt::OnAddOptDepthIsoSurfBtn() { ReportNotImplemented(kForm, "OnAddOptDepthIsoSurfBtn()"); }
void SpectralParamsWgt::OnDeleteOptDepthIsoSurfBtn() { ReportNotImplemented(kForm, "OnDeleteOptDepthIsoSurfBtn()"); }
