/*
 * Lays out a dialog of five captioned, read-only fields above an OK button. The constructor
 * creates the widgets, places them on a grid of six rows and four columns, and then calls
 * languageChange for the title and captions. That call has to follow the creation of the labels
 * and the button, because it writes through their pointers. The value fields stay empty here and
 * are filled through the public members.
 */
#include "display/view_netcdf_info_dlg.h"

#include "setup/form_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ViewNetCDFInfoDlg::ViewNetCDFInfoDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // The object name falls back to the class name when the caller passes null.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("ViewNetCDFInfoDlg"));
    setModal(modal);
    setSizeGripEnabled(true);
    setMinimumSize(393, 216);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("ViewNetCDFInfoDlgLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(0);
    textLabel1 = NamedRowLabel(this, "textLabel1");
    textLabel2 = NamedRowLabel(this, "textLabel2");
    textLabel3 = NamedRowLabel(this, "textLabel3");
    textLabel4 = NamedRowLabel(this, "textLabel4");
    textLabel5 = NamedRowLabel(this, "textLabel5");
    m_exoFileNameEdit = NamedReadOnlyEdit(this, "m_exoFileNameEdit");
    m_numNodesEdit = NamedReadOnlyEdit(this, "m_numNodesEdit");
    m_numNodesEdit->setMaximumWidth(100);
    m_numElementsEdit = NamedReadOnlyEdit(this, "m_numElementsEdit");
    m_numElementsEdit->setMaximumWidth(60);
    m_numBlocksEdit = NamedReadOnlyEdit(this, "m_numBlocksEdit");
    m_numBlocksEdit->setMaximumWidth(60);
    m_numElementsPerBlockEdit = NamedReadOnlyEdit(this, "m_numElementsPerBlockEdit");
    m_numElementsPerBlockEdit->setMinimumWidth(170);
    // Makes a new spacer on each call, since a layout owns and deletes its items; one spacer added
    // twice would be deleted twice.
    const auto spacer = [] { return new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
    grid->addWidget(textLabel1, 0, 0);
    // The file name takes columns 1 to 3, as it can be much longer than a count.
    grid->addWidget(m_exoFileNameEdit, 0, 1, 1, 3);
    grid->addWidget(textLabel2, 1, 0);
    grid->addWidget(m_numNodesEdit, 1, 1);
    // The expanding spacer over columns 2 and 3 takes up the spare width beside the narrow count
    // field.
    grid->addItem(spacer(), 1, 2, 1, 2);
    grid->addWidget(textLabel3, 2, 0);
    grid->addWidget(m_numElementsEdit, 2, 1);
    grid->addItem(spacer(), 2, 2, 1, 2);
    grid->addWidget(textLabel4, 3, 0);
    grid->addWidget(m_numBlocksEdit, 3, 1);
    grid->addItem(spacer(), 3, 2, 1, 2);
    grid->addWidget(textLabel5, 4, 0);
    // The list of counts spans two columns, so its spacer is left with column 3 alone.
    grid->addWidget(m_numElementsPerBlockEdit, 4, 1, 1, 2);
    grid->addItem(spacer(), 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout21"));
    buttons->addItem(spacer());
    buttonOk = Named(new QPushButton(this), "buttonOk");
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    buttons->addWidget(buttonOk);
    grid->addLayout(buttons, 5, 0, 1, 4);
    // A virtual call inside a constructor runs this class's version, so an override in a derived
    // class is not reached from here.
    languageChange();
    connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
}

void ViewNetCDFInfoDlg::languageChange()
{
    setWindowTitle(QStringLiteral("Hydro File Information"));
    textLabel1->setText(QStringLiteral("Hydro file name:"));
    textLabel2->setText(QStringLiteral("Nodes:"));
    textLabel3->setText(QStringLiteral("Volume Elements:"));
    textLabel4->setText(QStringLiteral("Blocks:"));
    textLabel5->setText(QStringLiteral("Elements per block:"));
    buttonOk->setText(QStringLiteral("&OK"));
}
