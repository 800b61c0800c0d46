#include "setup/page_frame.h"

#include "setup/form_widgets.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <utility>
#include <vector>

namespace {

// A vertical scroll area no narrower than its content: the window, not the
// page, scrolls sideways.
class PageContentArea : public QScrollArea {
public:
    explicit PageContentArea(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("page content area"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QSize minimumSizeHint() const override
    {
        const int contentWidth = widget() != nullptr ? widget()->minimumSizeHint().width() : 0;
        return {contentWidth + verticalScrollBar()->sizeHint().width(), QScrollArea::minimumSizeHint().height()};
    }

    // The least width follows the content's: a change of the content's
    // layout reaches the page's layout, which would keep the old one.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

void ScrollPageContent(QWidget* form, QBoxLayout* column)
{
    // The items leave the column first: a layout forgets a widget that
    // moves to another parent while it still holds it.
    std::vector<std::pair<QLayoutItem*, int>> items;
    while (column->count() > 0) {
        const int stretch = column->stretch(0);
        items.emplace_back(column->takeAt(0), stretch);
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("page content"));
    // The column lays out the form's own widgets: they all move; its
    // dialogs stay.
    for (QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            child->setParent(content);
    }
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(column->spacing());
    for (const auto& [item, stretch] : items) {
        if (QLayout* layout = item->layout()) {
            layout->setParent(nullptr);
            inner->addLayout(layout, stretch);
        } else {
            inner->addItem(item);
            inner->setStretch(inner->count() - 1, stretch);
        }
    }
    auto* area = new PageContentArea(form);
    area->setWidget(content);
    column->addWidget(area, 1);
}

}  // namespace

QFrame* MakePageButtonFrame(QWidget* form, QPushButton*& help, QPushButton*& back, QPushButton*& next)
{
    if (auto* column = qobject_cast<QBoxLayout*>(form->layout()))
        ScrollPageContent(form, column);
    QFrame* frame = Named(new QFrame(form), "Frame21");
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    help = Named(new QPushButton(QStringLiteral("Help"), frame), "m_helpButton");
    back = Named(new QPushButton(QStringLiteral("< Back"), frame), "m_backButton");
    next = Named(new QPushButton(QStringLiteral("Next >"), frame), "m_nextButton");
    row->addWidget(help);
    row->addStretch();
    row->addWidget(back);
    row->addWidget(next);
    return frame;
}
