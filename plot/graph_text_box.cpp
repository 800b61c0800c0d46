/*
 * Keeps the rich-text lines of a label on a graph, writes them to a stream and draws them on
 * screen and in print. On screen, paintEvent calls drawContents, which checks the layer and axis
 * and then hands over to DrawLines. In print, DrawToPainter stores the output scales in scaleX_
 * and scaleY_, and RenderPixmap sends the same drawContents to a pixmap with an enlarged font. The
 * drawing code reads scales, font and lines from the widget itself, so the printing methods change
 * them for a while and must put them back before returning.
 */
#include "plot/graph_text_box.h"

#include "plot/axis.h"
#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/rich_text.h"
#include "plot/stream_helpers.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 kSettingsVersion = 100;
constexpr int kMinimumSide = 10;
// Lines start this far (times the x scale) from the left edge.
constexpr double kTextIndent = 5.0;
// Printed boxes other than legends get this much more width for their text.
constexpr double kPrintedTextWidthFactor = 1.1;

// Works on one coordinate at a time, so x can be automatic while y is fixed. Only exactly -1
// passes through: -2 becomes 0 and 130 becomes 100.
int HeldInWidget(int percent)
{
    return percent == -1 ? -1 : std::clamp(percent, 0, 100);
}

}  // namespace

// graph_ stays null when the parent is not a graph widget, which is why ApplyText and
// DrawToPainter test it.
VGraphTextBox::VGraphTextBox(VGraphLayer* layer, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QLabel(parent, flags), graph_(qobject_cast<VGLGraphWidget*>(parent)), layer_(layer)
{
    setObjectName(QString::fromLatin1(name));
    // Without tracking, move events would arrive only while a button is held.
    setMouseTracking(true);
    setAcceptDrops(true);
    setMinimumSize(kMinimumSide, kMinimumSide);
    setAutoFillBackground(true);
}

VGraphTextBox::~VGraphTextBox() = default;

void VGraphTextBox::SetPlacement(const QPoint& placement)
{
    placement_ = QPoint(HeldInWidget(placement.x()), HeldInWidget(placement.y()));
}

void VGraphTextBox::ApplyText()
{
    const QString joined = lines_.join(QStringLiteral("<br>"));
    switch (kind_) {
    case XAxisTitle:
        if (layer_ != nullptr) {
            layer_->SetXAxisTitle(joined);
        }
        break;
    case YAxisTitle:
        if (layer_ != nullptr) {
            layer_->SetYAxisTitle(joined);
        }
        break;
    case ZAxisTitle:
        if (layer_ != nullptr) {
            layer_->SetZAxisTitle(joined);
        }
        break;
    case GraphTitle:
        if (graph_ != nullptr) {
            graph_->SetTitle(joined);
        }
        break;
    // Legends and free text have no title to hand on, but their lines are still split again below.
    default:
        break;
    }
    // One line can turn into several here: "a<br>b" and "c" are joined to "a<br>b<br>c" and come
    // back as three lines.
    lines_ = joined.split(QStringLiteral("<br>"), Qt::SkipEmptyParts);
}

QString VGraphTextBox::GetRichText(const QString& line) const
{
    if (line.contains(QStringLiteral("<body style=")) || line.contains(QStringLiteral("<span style="))) {
        return line;
    }
    const QFont boxFont = font();
    return QStringLiteral("<html><head><meta name=\"qrichtext\" context=\"1\"/></head>") +
           QStringLiteral("<body style=\"font-size:") + QString::number(boxFont.pointSize()) +
           QStringLiteral("pt:font-family:") + boxFont.family() + QStringLiteral("\">") +
           QStringLiteral("<p><span style=\"font-weight:") + QString::number(boxFont.weight()) +
           QStringLiteral("\">") + line + QStringLiteral("</p></body></html>");
}

void VGraphTextBox::ScalePointSizes(double factor)
{
    // Changes the stored lines in place, so a caller that scales only for one drawing has to keep
    // a copy, as RenderPixmap does.
    for (QString& line : lines_) {
        ScalePointSizesInText(factor, line);
    }
}

void VGraphTextBox::WriteFont(QDataStream& stream) const
{
    stream << font();
}

void VGraphTextBox::WritePlacement(QDataStream& stream) const
{
    stream << (IsLegend() && layer_ != nullptr ? layer_->GetLegendOffset() : placement_);
}

void VGraphTextBox::WriteLines(QDataStream& stream) const
{
    // The cast fixes the count at four bytes whatever the size type of the list is.
    stream << qint32(lines_.size());
    for (const QString& line : lines_) {
        stream << line;
    }
}

void VGraphTextBox::WriteSettings(QDataStream& stream) const
{
    stream << kSettingsVersion << qint8(kind_);
    // Asks whether the box would show if its parent did, so a box in a hidden graph is still
    // written as visible.
    WriteFlag8(stream, isVisibleTo(parentWidget()));
    WriteFlag8(stream, framed_);
    WriteDouble64(stream, scaleX_);
    WriteDouble64(stream, scaleY_);
    WriteDouble64(stream, rotation_);
}

void VGraphTextBox::AddRectToolTip(const QRect& rect, const QString& text)
{
    rectToolTips_.append({rect, text});
}

void VGraphTextBox::ClearRectToolTips()
{
    rectToolTips_.clear();
}

bool VGraphTextBox::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QLabel::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    // Where rectangles overlap, the one added first wins.
    for (const auto& [rect, text] : rectToolTips_) {
        if (rect.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), text, this, rect);
            return true;
        }
    }
    QToolTip::hideText();
    // Ignoring the event leaves it to the parent widget, while returning true keeps QLabel from
    // handling it.
    event->ignore();
    return true;
}

void VGraphTextBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (boxShown_) {
        drawFrame(&painter);
    }
    drawContents(&painter);
}

void VGraphTextBox::drawContents(QPainter* painter)
{
    // Free text is drawn even when its layer is hidden; a box without a layer has nothing to hide
    // it.
    if (layer_ != nullptr && kind_ != FreeText && !layer_->IsShown()) {
        return;
    }
    const VAxis* x = layer_ != nullptr ? layer_->GetAxis(0) : nullptr;
    const VAxis* y = layer_ != nullptr ? layer_->GetAxis(1) : nullptr;
    if ((kind_ == XAxisTitle && x != nullptr && !x->IsAxisShown()) ||
        (kind_ == YAxisTitle && y != nullptr && !y->IsAxisShown())) {
        return;
    }
    DrawLines(painter);
}

void VGraphTextBox::DrawLines(QPainter* painter)
{
    painter->save();
    // Turning about the origin swings the text out of the box, and the shift brings it back. At 90
    // degrees in a box 20 wide at scale 1, the point (5, 10) turns to (-10, 5) and lands at (10,
    // 5).
    const int turn = int(rotation_);
    if (turn == 90) {
        painter->translate(width() * scaleX_, 0.0);
    } else if (turn == 180) {
        painter->translate(width() * scaleX_, height() * scaleY_);
    } else if (turn == 270) {
        painter->translate(0.0, height() * scaleY_);
    }
    painter->rotate(rotation_);
    // Taken from the widget's current font, so the line spacing grows with the enlarged font that
    // RenderPixmap sets.
    const int lineHeight = QFontMetrics(font()).height();
    double top = 0.0;
    for (const QString& line : lines_) {
        DrawRichText(*painter, NoBreak(line), font(), std::trunc(kTextIndent * scaleX_), top);
        top += lineHeight;
    }
    painter->restore();
}

void VGraphTextBox::DrawToPainter(QPainter* painter)
{
    if (graph_ == nullptr || graph_->width() <= 0 || graph_->height() <= 0) {
        return;
    }
    painter->save();
    const double savedX = scaleX_;
    const double savedY = scaleY_;
    // A graph 800 pixels wide on a viewport of 4000 gives scale 5, so a box at x 100 and 80 wide
    // gets a viewport from 500, 400 wide.
    scaleX_ = double(painter->viewport().width()) / graph_->width();
    scaleY_ = double(painter->viewport().height()) / graph_->height();
    const QRect viewport(int(x() * scaleX_), int(y() * scaleY_), int(width() * scaleX_), int(height() * scaleY_));
    painter->setViewport(viewport);
    painter->setWindow(0, 0, viewport.width(), viewport.height());
    const double widthFactor = IsLegend() ? 1.0 : kPrintedTextWidthFactor;
    // At least one pixel each way, since a painter cannot open on an empty pixmap.
    QPixmap pixmap(std::max(1, int(widthFactor * width() * scaleX_)), std::max(1, int(height() * scaleY_)));
    RenderPixmap(&pixmap, scaleX_, scaleY_);
    painter->drawPixmap(0, 0, pixmap);
    // Comes after the pixmap, which already has output size and would otherwise be enlarged twice.
    // The frame is then drawn in widget pixels.
    painter->scale(scaleX_, scaleY_);
    if (IsLegend()) {
        DrawFrameToPainter(painter);
    }
    scaleX_ = savedX;
    scaleY_ = savedY;
    painter->restore();
}

void VGraphTextBox::DrawFrameToPainter(QPainter* painter)
{
    painter->setPen(QPen(Qt::black, std::trunc(scaleX_), Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(0, 0, width(), height());
}

void VGraphTextBox::RenderPixmap(QPixmap* pixmap, double sx, double sy)
{
    pixmap->fill(Qt::white);
    QPainter painter(pixmap);
    // A contour legend is enlarged by the painter's transform, so its font and lines stay
    // untouched.
    if (kind_ == ContourLegend) {
        painter.scale(sx, sy);
        drawContents(&painter);
        return;
    }
    const QFont savedFont = font();
    const QStringList savedLines = lines_;
    QFont scaled = savedFont;
    scaled.setPointSizeF(savedFont.pointSizeF() * scaleX_);
    setFont(scaled);
    // Lines can carry point sizes of their own, which the widget font does not reach, so both are
    // scaled before drawing and restored after it.
    ScalePointSizes(sx);
    drawContents(&painter);
    lines_ = savedLines;
    setFont(savedFont);
}
