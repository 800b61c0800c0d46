/*
 * Builds a form of one label in a grid and sets its texts apart from its layout.
 */
#include "plot/reading_dialog.h"

#include <QGridLayout>
#include <QLabel>

DlgReadingBase::DlgReadingBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgReadingBase"));
    setModal(modal);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("DlgReadingBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    grid->addWidget(textLabel1, 0, 0);
    // Called from the constructor, this runs the version of this class even if a subclass
    // overrides it. The texts come before the resize because the minimum size hint depends on
    // them.
    languageChange();
    resize(QSize(90, 35).expandedTo(minimumSizeHint()));
}

void DlgReadingBase::languageChange()
{
    setWindowTitle(tr("Import Data"));
    textLabel1->setText(tr("Reading file..."));
}
