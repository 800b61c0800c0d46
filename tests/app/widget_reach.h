#pragma once

// Whether the controls a window shows can be reached: each visible control
// has a size, is not squeezed below the least its layout gives it, is not
// cut off by its parent, and, brought into view (scrolled to, where it lies
// in a scroll area), lies inside the window.

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace didevod::test {

// A part of a composite control (the items of a list, a combo box's line
// edit, a tab bar's arrows), which the control itself places.
inline bool IsPartOfAControl(const QWidget* widget, const QWidget* top)
{
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr && parent != top;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent) != nullptr &&
            qobject_cast<const QScrollArea*>(parent) == nullptr)
            return true;
        if (qobject_cast<const QComboBox*>(parent) != nullptr || qobject_cast<const QAbstractSpinBox*>(parent) != nullptr ||
            qobject_cast<const QLineEdit*>(parent) != nullptr || qobject_cast<const QTabBar*>(parent) != nullptr)
            return true;
    }
    return qobject_cast<const QScrollBar*>(widget) != nullptr;
}

// Smaller than a layout may make it: its own minimum size where one is
// set, else its minimum size hint (a widget that ignores its hint aside).
inline bool IsSqueezed(const QWidget& widget)
{
    const QSize hint = widget.minimumSizeHint();
    const QSize set = widget.minimumSize();
    const QSizePolicy policy = widget.sizePolicy();
    const int leastWidth = set.width() > 0 || policy.horizontalPolicy() == QSizePolicy::Ignored ? set.width()
                                                                                                 : hint.width();
    const int leastHeight = set.height() > 0 || policy.verticalPolicy() == QSizePolicy::Ignored ? set.height()
                                                                                                 : hint.height();
    return widget.width() < leastWidth || widget.height() < leastHeight;
}

// The columns of a list narrower than their titles; a last column that
// stretches takes what room is left.
template <typename Report>
void ReportCutTitles(const QAbstractItemView& view, const Report& report)
{
    const QHeaderView* header = view.findChild<QHeaderView*>();
    if (header == nullptr || header->isHidden() || header->orientation() != Qt::Horizontal)
        return;
    for (int i = 0; i < header->count(); ++i) {
        const bool stretched = header->stretchLastSection() && header->visualIndex(i) == header->count() - 1;
        if (header->isSectionHidden(i) || stretched)
            continue;
        if (header->sectionSize(i) < header->sectionSizeHint(i))
            report(&view, "column \"" + header->model()->headerData(i, Qt::Horizontal).toString().toStdString() +
                              "\" narrower than its title");
    }
}

// The widget a scroll area scrolls, which is larger than its view by design.
inline bool IsScrolledWidget(const QWidget& widget)
{
    const QWidget* viewport = widget.parentWidget();
    const auto* area = viewport != nullptr ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area != nullptr && area->widget() == &widget;
}

// Scrolls each scroll area inside `content` that holds the widget to it,
// the innermost first; false when the widget is larger than one's view.
inline bool ScrollInnerAreasTo(QWidget* widget, const QWidget& content)
{
    for (QWidget* parent = widget->parentWidget(); parent != nullptr && parent != &content;
         parent = parent->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(parent);
        if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(widget))
            continue;
        if (widget->width() > area->viewport()->width() || widget->height() > area->viewport()->height())
            return false;
        area->ensureWidgetVisible(widget, 0, 0);
    }
    return true;
}

// The problems of the controls of `content` that `window` shows, each as
// "object name (class): what is wrong". `scrollArea`, when given, holds
// `content` and is scrolled to each control in turn, as is every scroll
// area inside `content`.
inline std::vector<std::string> UnreachableControls(QWidget& window, QWidget& content, QScrollArea* scrollArea)
{
    std::vector<std::string> problems;
    const auto report = [&](const QWidget* widget, const std::string& what) {
        problems.push_back(widget->objectName().toStdString() + " (" + widget->metaObject()->className() + "): " +
                           what);
    };
    for (QWidget* widget : content.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || IsPartOfAControl(widget, &content))
            continue;
        if (widget->width() <= 0 || widget->height() <= 0) {
            report(widget, "no size");
            continue;
        }
        if (IsSqueezed(*widget))
            report(widget, "squeezed below its least size");
        if (const QWidget* parent = widget->parentWidget();
            parent != &window && !IsScrolledWidget(*widget) && !parent->rect().contains(widget->geometry()))
            report(widget, "cut off by its parent");
        if (!ScrollInnerAreasTo(widget, content))
            continue;  // larger than the view: its parts are checked on their own
        if (scrollArea != nullptr) {
            if (widget->width() > scrollArea->viewport()->width() || widget->height() > scrollArea->viewport()->height())
                continue;  // larger than the view: its parts are checked on their own
            scrollArea->ensureWidgetVisible(widget, 0, 0);
            QApplication::processEvents();
        }
        const QRect onWindow(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (!window.rect().contains(onWindow))
            report(widget, "outside the window");
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            ReportCutTitles(*view, report);
    }
    return problems;
}

// The problems one to a line, for a test's failure message.
inline std::string JoinedProblems(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& line : problems)
        text += "\n  " + line;
    return text;
}

// Calls `check` once for every page of every tab widget and stacked
// widget of `content`, each container showing each of its pages in turn.
inline void ForEachContainerPage(QWidget& content, const std::function<void(const std::string& shown)>& check)
{
    check("as shown");
    for (QTabWidget* tabs : content.findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            check(tabs->objectName().toStdString() + " tab " + tabs->tabText(i).toStdString());
        }
        tabs->setCurrentIndex(current);
    }
    for (QStackedWidget* stack : content.findChildren<QStackedWidget*>()) {
        if (qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr)
            continue;  // the tab widget's own stack, visited above
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            QApplication::processEvents();
            check(stack->objectName().toStdString() + " page " + std::to_string(i));
        }
        stack->setCurrentIndex(current);
    }
}

}  // namespace didevod::test
