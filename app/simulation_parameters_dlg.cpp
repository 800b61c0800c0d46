#include "app/simulation_parameters_dlg.h"

#include "app/form_widgets.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

SimulationParametersDlg::SimulationParametersDlg(QWidget* parent, const QString& name, bool modal,
                                                 Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("SimulationParametersDlg") : name);
    setModal(modal);
    setMinimumSize(534, 170);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);

    auto* fields = new QGridLayout;
    fields->setSpacing(6);
    textLabel3 = Named(new QLabel(this), "textLabel3");
    m_workingDirEditBox = Named(new QLineEdit(this), "m_workingDirEditBox");
    m_browseButton = Named(new QPushButton(this), "m_browseButton");
    textLabel2 = Named(new QLabel(this), "textLabel2");
    m_runNameEditBox = Named(new QLineEdit(this), "m_runNameEditBox");
    fields->addWidget(textLabel3, 0, 0);
    fields->addWidget(m_workingDirEditBox, 0, 1);
    fields->addWidget(m_browseButton, 0, 2);
    fields->addWidget(textLabel2, 1, 0);
    fields->addWidget(m_runNameEditBox, 1, 1);
    fields->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Minimum), 1, 2);
    layout->addLayout(fields, 1, 0);
    layout->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    Frame24 = Named(new QFrame(this), "Frame24");
    Frame24->setFrameStyle(QFrame::Box | QFrame::Raised);
    auto* buttons = new QHBoxLayout(Frame24);
    m_helpButton = Named(new QPushButton(Frame24), "m_helpButton");
    m_runButton = Named(new QPushButton(Frame24), "m_runButton");
    m_cancelButton = Named(new QPushButton(Frame24), "m_cancelButton");
    buttons->addWidget(m_helpButton);
    buttons->addStretch();
    buttons->addWidget(m_runButton);
    buttons->addWidget(m_cancelButton);
    m_runButton->setDefault(true);
    layout->addWidget(Frame24, 3, 0);

    languageChange();
    connect(m_browseButton, &QPushButton::clicked, this, &SimulationParametersDlg::OnBrowseButton);
    connect(m_helpButton, &QPushButton::clicked, this, &SimulationParametersDlg::OnHelpButton);
    connect(m_runButton, &QPushButton::clicked, this, &SimulationParametersDlg::OnRunButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &SimulationParametersDlg::reject);
    setTabOrder(m_workingDirEditBox, m_runNameEditBox);
    setTabOrder(m_runNameEditBox, m_browseButton);
    setTabOrder(m_browseButton, m_helpButton);
    setTabOrder(m_helpButton, m_runButton);
    setTabOrder(m_runButton, m_cancelButton);
}

void SimulationParametersDlg::languageChange()
{
    setWindowTitle(tr("Simulation Parameters"));
    textLabel3->setText(tr("Working Directory:"));
    m_browseButton->setText(tr("Browse..."));
    textLabel2->setText(tr("Run Name:"));
    m_helpButton->setText(tr("Help"));
    m_runButton->setText(tr("Run"));
    m_cancelButton->setText(tr("Cancel"));
}

void SimulationParametersDlg::OnRunButton()
{
    qWarning("SimulationParametersDlg::OnRunButton(): Not implemented yet");
}

void SimulationParametersDlg::OnHelpButton()
{
    qWarning("SimulationParametersDlg::OnHelpButton(): Not implemented yet");
}

void SimulationParametersDlg::OnBrowseButton()
{
    qWarning("SimulationParametersDlg::OnBrowseButton(): Not implemented yet");
}
