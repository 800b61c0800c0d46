/*
 * Builds the windows that the graph menus open, with one helper giving both dialogs their object
 * name and modality. The two loading operations do nothing here, as there are no controls to fill,
 * and the about box holds a single label with a fixed version text.
 */
#include "plot/property_dialogs.h"

#include "plot/graph_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

void NameDialog(QWidget* dialog, const char* name, bool modal)
{
    dialog->setObjectName(QString::fromLatin1(name));
    // An application-modal dialog blocks input to the program's other windows while it shows; a
    // non-modal one leaves the graph usable.
    dialog->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

}  // namespace

DlgAxesProperties::DlgAxesProperties(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(graph, flags)
{
    NameDialog(this, name, modal);
    setWindowTitle(QStringLiteral("Axes Properties"));
}

void DlgAxesProperties::SetLayerAndAxis(VGraphLayer*, int) {}

DlgSizePosition::DlgSizePosition(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(graph, flags)
{
    NameDialog(this, name, modal);
    setWindowTitle(QStringLiteral("Size and Position"));
}

void DlgSizePosition::SetLayer(VGraphLayer*) {}

DlgAboutBase::DlgAboutBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("About VeltarPlot"));
    auto* layout = new QVBoxLayout(this);
    m_versionLabel = new QLabel(QStringLiteral("Version: 3.0.0"), this);
    m_versionLabel->setObjectName(QStringLiteral("m_versionLabel"));
    layout->addWidget(m_versionLabel);
}
