#include "app/main_window_primary_widget.h"

#include "app/form_widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, bool toggle)
{
    QPushButton* button = Named(new QPushButton(parent), name);
    button->setCheckable(toggle);
    return button;
}

void ReportNotImplemented(const char* slot)
{
    qWarning("MainWindowPrimaryWidget::%s(): Not implemented yet", slot);
}

}  // namespace

MainWindowPrimaryWidget::MainWindowPrimaryWidget(QWidget* parent, const QString& name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("MainWindowPrimaryWidget") : name);
    setMinimumSize(593, 508);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(2);

    m_setupTopicsFrame = Named(new QFrame(this), "m_setupTopicsFrame");
    BuildTopicsFrame();
    grid->addWidget(m_setupTopicsFrame, 0, 0);

    m_setupParamsFrame = Named(new QFrame(this), "m_setupParamsFrame");
    m_setupParamsFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_setupParamsFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(m_setupParamsFrame, 0, 1);

    languageChange();
    ConnectButtons();
    SetTabOrder();
}

void MainWindowPrimaryWidget::BuildTopicsFrame()
{
    m_setupTopicsFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QPalette palette = m_setupTopicsFrame->palette();
    palette.setColor(QPalette::Window, QColor(186, 183, 176));
    m_setupTopicsFrame->setPalette(palette);
    m_setupTopicsFrame->setAutoFillBackground(true);

    auto* column = new QVBoxLayout(m_setupTopicsFrame);
    column->addItem(new QSpacerItem(16, 16, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* pageButtons = new QVBoxLayout;
    pageButtons->setSpacing(4);
    m_simTypeButton = MakeButton(m_setupTopicsFrame, "m_simTypeButton", true);
    m_geometryButton = MakeButton(m_setupTopicsFrame, "m_geometryButton", true);
    m_plasmaPropsButton = MakeButton(m_setupTopicsFrame, "m_plasmaPropsButton", true);
    m_materialsButton = MakeButton(m_setupTopicsFrame, "m_materialsButton", true);
    m_atomicDataButton = MakeButton(m_setupTopicsFrame, "m_atomicDataButton", true);
    m_kineticsModelButton = MakeButton(m_setupTopicsFrame, "m_kineticsModelButton", true);
    m_extRadSourceButton = MakeButton(m_setupTopicsFrame, "m_extRadSourceButton", true);
    m_detectorButton = MakeButton(m_setupTopicsFrame, "m_detectorButton", true);
    m_backlighterButton = MakeButton(m_setupTopicsFrame, "m_backlighterButton", true);
    m_spectralParamsButton = MakeButton(m_setupTopicsFrame, "m_spectralParamsButton", true);
    m_simulationTimesButton = MakeButton(m_setupTopicsFrame, "m_simulationTimesButton", true);
    for (QPushButton* button : PageButtons())
        pageButtons->addWidget(button);
    column->addLayout(pageButtons);
    column->addItem(new QSpacerItem(20, 25, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_runSimButton = MakeButton(m_setupTopicsFrame, "m_runSimButton", false);
    column->addWidget(m_runSimButton);
    column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

std::array<QPushButton*, 11> MainWindowPrimaryWidget::PageButtons() const
{
    return {m_simTypeButton,    m_geometryButton,      m_plasmaPropsButton,  m_materialsButton,
            m_atomicDataButton, m_kineticsModelButton, m_extRadSourceButton, m_detectorButton,
            m_backlighterButton, m_spectralParamsButton, m_simulationTimesButton};
}

void MainWindowPrimaryWidget::ConnectButtons()
{
    const struct {
        QPushButton* button;
        void (MainWindowPrimaryWidget::*slot)();
    } connections[] = {
        {m_simTypeButton, &MainWindowPrimaryWidget::OnSimTypeBtn},
        {m_geometryButton, &MainWindowPrimaryWidget::OnGeometryBtn},
        {m_plasmaPropsButton, &MainWindowPrimaryWidget::OnPlasmaParamsBtn},
        {m_materialsButton, &MainWindowPrimaryWidget::OnMaterialsBtn},
        {m_atomicDataButton, &MainWindowPrimaryWidget::OnAtomicDataBtn},
        {m_kineticsModelButton, &MainWindowPrimaryWidget::OnKineticsModelBtn},
        {m_extRadSourceButton, &MainWindowPrimaryWidget::OnExtRadSourceBtn},
        {m_detectorButton, &MainWindowPrimaryWidget::OnDetectorBtn},
        {m_backlighterButton, &MainWindowPrimaryWidget::OnBacklighterBtn},
        {m_spectralParamsButton, &MainWindowPrimaryWidget::OnSpectralGridBtn},
        {m_simulationTimesButton, &MainWindowPrimaryWidget::OnSimulationTimesBtn},
        {m_runSimButton, &MainWindowPrimaryWidget::OnRunSimulationBtn},
    };
    for (const auto& connection : connections)
        connect(connection.button, &QPushButton::clicked, this, connection.slot);
}

void MainWindowPrimaryWidget::SetTabOrder()
{
    QWidget* const chain[] = {m_simTypeButton,      m_geometryButton,    m_plasmaPropsButton,
                              m_materialsButton,    m_atomicDataButton,  m_kineticsModelButton,
                              m_extRadSourceButton, m_backlighterButton, m_detectorButton,
                              m_spectralParamsButton, m_runSimButton};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void MainWindowPrimaryWidget::languageChange()
{
    setWindowTitle(tr("Application Name"));
    m_simTypeButton->setText(tr("Simulation Type"));
    m_geometryButton->setText(tr("Geometry"));
    m_plasmaPropsButton->setText(tr("Plasma"));
    m_materialsButton->setText(tr("Materials"));
    m_atomicDataButton->setText(tr("Atomic Data"));
    m_kineticsModelButton->setText(tr("Kinetics Model"));
    m_extRadSourceButton->setText(tr("External Rad. Source"));
    m_detectorButton->setText(tr("Detector"));
    m_backlighterButton->setText(tr("Backlighter"));
    m_spectralParamsButton->setText(tr("Spectral Grid"));
    m_simulationTimesButton->setText(tr("Simulation Times"));
    m_runSimButton->setText(tr("Run Simulation"));
}

void MainWindowPrimaryWidget::OnGeometryBtn() { ReportNotImplemented("OnGeometryBtn"); }
void MainWindowPrimaryWidget::OnRunSimulationBtn() { ReportNotImplemented("OnRunSimulationBtn"); }
void MainWindowPrimaryWidget::OnSimTypeBtn() { ReportNotImplemented("OnSimTypeBtn"); }
void MainWindowPrimaryWidget::OnPlasmaParamsBtn() { ReportNotImplemented("OnPlasmaParamsBtn"); }
void MainWindowPrimaryWidget::OnMaterialsBtn() { ReportNotImplemented("OnMaterialsBtn"); }
void MainWindowPrimaryWidget::OnAtomicDataBtn() { ReportNotImplemented("OnAtomicDataBtn"); }
void MainWindowPrimaryWidget::OnKineticsModelBtn() { ReportNotImplemented("OnKineticsModelBtn"); }
void MainWindowPrimaryWidget::OnExtRadSourceBtn() { ReportNotImplemented("OnExtRadSourceBtn"); }
void MainWindowPrimaryWidget::OnBacklighterBtn() { ReportNotImplemented("OnBacklighterBtn"); }
void MainWindowPrimaryWidget::OnDetectorBtn() { ReportNotImplemented("OnDetectorBtn"); }
void MainWindowPrimaryWidget::OnSpectralGridBtn() { ReportNotImplemented("OnSpectralGridBtn"); }
void MainWindowPrimaryWidget::OnSimulationTimesBtn() { ReportNotImplemented("OnSimulationTimesBtn"); }
