/*
 * Builds the About dialog from nested Qt layouts, with the icon on the left and a framed column of
 * text rows and a button on the right. The constructor makes the frame first, because the row
 * builders parent their widgets to it and store them in members. Wording is kept apart in
 * languageChange, which dereferences those members and so runs only after the last row is built.
 */
#include "app/about_box_dialog.h"

#include "app/application_icons.h"
#include "app/form_widgets.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QFont SmallFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

QLabel* SmallLabel(QWidget* parent, const char* name)
{
    auto* label = Named(new QLabel(parent), name);
    label->setFont(SmallFont());
    return label;
}

}  // namespace

AboutBoxDialog::AboutBoxDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QStringLiteral("AboutBoxDialog") : name);
    setModal(modal);
    setMinimumSize(550, 294);
    setSizeGripEnabled(true);
    // Changes only the point size of a copy of the current font. Child widgets without a font of
    // their own, such as m_versionLabel, inherit the 10 points.
    QFont dialogFont = font();
    dialogFont.setPointSize(10);
    setFont(dialogFont);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);

    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->setObjectName(QStringLiteral("layout15"));
    pixmapLabel1 = Named(new QLabel(this), "pixmapLabel1");
    pixmapLabel1->setPixmap(MakeApplicationIcon());
    pixmapLabel1->setScaledContents(true);
    pictureColumn->addWidget(pixmapLabel1);
    // The expanding spacer takes the spare height, so the picture stays at the top when the dialog
    // grows.
    pictureColumn->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addLayout(pictureColumn);

    Frame3 = Named(new QFrame(this), "Frame3");
    Frame3->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    Frame3->setLineWidth(0);
    auto* panel = new QVBoxLayout(Frame3);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(4);
    // The builders return layouts without a parent; addLayout hands each one to the panel, which
    // then owns it.
    panel->addLayout(BuildTitleRow());
    m_copyrightLabel = SmallLabel(Frame3, "m_copyrightLabel");
    panel->addWidget(m_copyrightLabel);
    panel->addLayout(BuildLibraryRows());
    panel->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
    panel->addLayout(BuildButtonRow());
    layout->addWidget(Frame3);

    // Being called from the constructor, this runs the version of this class even when a derived
    // class overrides it.
    languageChange();
    connect(buttonOk, &QPushButton::clicked, this, &AboutBoxDialog::accept);
}

QLayout* AboutBoxDialog::BuildTitleRow()
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("Layout3"));
    TextLabel1 = Named(new QLabel(Frame3), "TextLabel1");
    TextLabel1->setFont(QFont(QStringLiteral("Times New Roman"), 14));
    m_versionLabel = Named(new QLabel(Frame3), "m_versionLabel");
    row->addWidget(TextLabel1);
    row->addItem(new QSpacerItem(23, 16, QSizePolicy::Fixed, QSizePolicy::Fixed));
    row->addWidget(m_versionLabel);
    // Takes the spare width, keeping title and version together at the left.
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

QLayout* AboutBoxDialog::BuildLibraryRows()
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("layout8"));
    auto* names = new QVBoxLayout;
    names->setObjectName(QStringLiteral("layout7"));
    auto* versions = new QVBoxLayout;
    versions->setObjectName(QStringLiteral("layout6"));
    m_physLibLabel = SmallLabel(Frame3, "m_physLibLabel");
    m_veltarPlotLabel = SmallLabel(Frame3, "m_veltarPlotLabel");
    m_veltarUtilsLabel = SmallLabel(Frame3, "m_veltarUtilsLabel");
    m_physLibVersionLabel = SmallLabel(Frame3, "m_physLibVersionLabel");
    m_veltarPlotVersionLabel = SmallLabel(Frame3, "m_veltarPlotVersionLabel");
    m_veltarUtilsVersionLabel = SmallLabel(Frame3, "m_veltarUtilsVersionLabel");
    // Names and versions sit in two independent columns. Both loops must keep the same library
    // order, and the labels the same font, for each version to stand beside its name.
    for (QLabel* label : {m_physLibLabel, m_veltarPlotLabel, m_veltarUtilsLabel})
        names->addWidget(label);
    for (QLabel* label : {m_physLibVersionLabel, m_veltarPlotVersionLabel, m_veltarUtilsVersionLabel})
        versions->addWidget(label);
    row->addLayout(names);
    row->addLayout(versions);
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

QLayout* AboutBoxDialog::BuildButtonRow()
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("layout16"));
    // Placed before the button, the stretch pushes it to the right edge.
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = Named(new QPushButton(Frame3), "buttonOk");
    buttonOk->setFont(SmallFont());
    buttonOk->setAutoDefault(true);
    // Makes Enter press OK while no other auto-default button has the focus.
    buttonOk->setDefault(true);
    row->addWidget(buttonOk);
    return row;
}

void AboutBoxDialog::languageChange()
{
    setWindowTitle(tr("About Didevod"));
    TextLabel1->setText(tr("Didevod"));
    m_versionLabel->setText(tr("Version X.X.X"));
    m_physLibLabel->setText(tr("Didevod Physics Library"));
    m_veltarPlotLabel->setText(tr("VeltarPLOT Plotting Library"));
    m_veltarUtilsLabel->setText(tr("Veltar Utilities Library"));
    for (QLabel* label : {m_physLibVersionLabel, m_veltarPlotVersionLabel, m_veltarUtilsVersionLabel})
        label->setText(tr("Version 0.0.0"));
    buttonOk->setText(tr("&OK"));
    // Must follow setText, which replaces the button's shortcut with the one its ampersand gives.
    buttonOk->setShortcut(QKeySequence(tr("Alt+O")));
    // The size hint depends on the text, so the size is fixed last and measured anew on each call.
    buttonOk->setFixedSize(buttonOk->sizeHint());
}
