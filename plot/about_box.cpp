/*
 * Builds the about box as a grid of labels beside a logo that is painted in code. The constructor
 * paints the logo, makes the labels, has languageChange fill in the texts and only then settles
 * the size. MakePlotAboutBox afterwards puts the library's version string in place of the fixed
 * one.
 */
#include "plot/about_box.h"

#include "plot/form_building.h"
#include "plot/plot_version.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>

#include <cmath>

namespace {

constexpr int kLogoWidth = 240;
constexpr int kLogoHeight = 192;

// Axes and two curves: a damped line profile and its cumulative rise.
QPixmap LogoPicture()
{
    QPixmap logo(kLogoWidth, kLogoHeight);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // The axes enclose 200 by 152 pixels, from (24, 16) to (224, 168).
    const QRectF area(24, 16, kLogoWidth - 40, kLogoHeight - 40);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    QPainterPath profile;
    QPainterPath rise;
    constexpr int kPoints = 120;
    for (int i = 0; i <= kPoints; ++i) {
        const double t = double(i) / kPoints;
        // Distance from the middle, in half-widths of the peak. At t = 0.5 the profile is at full
        // height and the rise at half; at t = 0.58, u = 1 gives 0.5 and 0.75. Screen y grows
        // downwards, so heights are taken off the bottom.
        const double u = (t - 0.5) / 0.08;
        const QPointF onProfile(area.left() + t * area.width(), area.bottom() - area.height() / (1.0 + u * u));
        const QPointF onRise(area.left() + t * area.width(),
                             area.bottom() - area.height() * (0.5 + std::atan(u) / 3.14159265358979));
        if (i == 0) {
            profile.moveTo(onProfile);
            rise.moveTo(onRise);
        } else {
            profile.lineTo(onProfile);
            rise.lineTo(onRise);
        }
    }
    painter.setPen(QPen(Qt::darkBlue, 2));
    painter.drawPath(profile);
    painter.setPen(QPen(Qt::darkRed, 2, Qt::DashLine));
    painter.drawPath(rise);
    return logo;
}

}  // namespace

DlgAboutBase::DlgAboutBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), image0(LogoPicture())
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgAboutBase"));
    auto* grid = new QGridLayout(this);
    pixmapLabel1 = Named(new QLabel(this), "pixmapLabel1");
    pixmapLabel1->setPixmap(image0);
    pixmapLabel1->setScaledContents(true);
    grid->addWidget(pixmapLabel1, 0, 0, 4, 1);
    TextLabel1_3 = Named(new QLabel(this), "TextLabel1_3");
    grid->addWidget(TextLabel1_3, 4, 0);
    TextLabel1_2_2 = Named(new QLabel(this), "TextLabel1_2_2");
    TextLabel1_2_2->setFont(QFont(QStringLiteral("MS Serif"), 24));
    grid->addWidget(TextLabel1_2_2, 0, 1);
    m_versionLabel = Named(new QLabel(this), "m_versionLabel");
    grid->addWidget(m_versionLabel, 1, 1);
    TextLabel1_2_2_2 = Named(new QLabel(this), "TextLabel1_2_2_2");
    grid->addWidget(TextLabel1_2_2_2, 2, 1);
    // Takes the spare height, so the texts above stay together at the top.
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    TextLabel1_2 = Named(new QLabel(this), "TextLabel1_2");
    grid->addWidget(TextLabel1_2, 4, 1);
    // Needs the labels made above, and must come before minimumSizeHint is asked, or the size
    // would not allow for the texts.
    languageChange();
    resize(QSize(476, 243).expandedTo(minimumSizeHint()));
}

void DlgAboutBase::languageChange()
{
    setWindowTitle(QStringLiteral("About VeltarPlot"));
    TextLabel1_3->setText(QStringLiteral("Line plots, contour plots and 3-D surfaces."));
    TextLabel1_2_2->setText(QStringLiteral("VeltarPlot"));
    m_versionLabel->setText(QStringLiteral("Version: 3.0.0"));
    TextLabel1_2_2_2->setText(QStringLiteral("A general purpose plot library."));
    TextLabel1_2->setText(QStringLiteral("Drawn with OpenGL."));
}

DlgAboutBase* MakePlotAboutBox()
{
    auto* box = new DlgAboutBase;
    // Must follow the constructor, whose languageChange sets a fixed version text.
    box->m_versionLabel->setText(GetVeltarPlotVersion());
    return box;
}
