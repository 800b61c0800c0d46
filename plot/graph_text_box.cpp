#include "plot/graph_text_box.h"

#include <QFontMetrics>

VGraphTextBox::VGraphTextBox(VGraphLayer* layer, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QLabel(parent, flags), layer_(layer)
{
    setObjectName(QString::fromLatin1(name));
}

VGraphTextBox::~VGraphTextBox() = default;

void VGraphTextBox::SetLines(const QStringList& lines)
{
    lines_ = lines;
    setText(lines.join(QStringLiteral("<br>")));
}

void VGraphTextBox::SetPlacement(const QPoint& placement)
{
    placement_ = placement;
}

void VGraphTextBox::SetShown(bool shown)
{
    shown_ = shown;
    setVisible(shown);
}

void VGraphTextBox::SetSelected(bool selected)
{
    selected_ = selected;
}

QRect VGraphTextBox::GetTextRect() const
{
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : lines_) {
        width = qMax(width, metrics.horizontalAdvance(line));
    }
    return QRect(0, 0, width, int(lines_.size()) * metrics.height());
}

void VGraphTextBox::ResizeKeepingCenter(int)
{
    const QPoint centre = geometry().center();
    resize(GetTextRect().size());
    move(centre - rect().center());
}

void VGraphTextBox::Relayout(int, int) {}
