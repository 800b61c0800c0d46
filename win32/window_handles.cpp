/*
 * Keeps a registry of window records whose addresses serve as handles. Membership in the set is
 * tested before a handle is dereferenced. A widget's record goes when the widget is destroyed, a
 * control's through DestroyWindow or with its parent.
 */
#include "win32/window_handles.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QWidget>

struct WindowRecord {
    QPointer<QWidget> widget;  // null for a control's window
    HWND parent = nullptr;     // a control window's parent
};

namespace {

// Every window the layer holds; widgets' windows also by widget.
struct Windows {
    QSet<HWND> all;
    QHash<QWidget*, HWND> byWidget;
};

Windows& windows()
{
    static Windows value;
    return value;
}

void forget(HWND window)
{
    Windows& known = windows();
    // Removing first means a second call for the same handle ends here.
    if (!known.all.remove(window))
        return;
    // Control windows inside it go with it.
    const QList<HWND> children = known.all.values();
    // Walks a copy because the recursion shrinks the set. An inner call may already have deleted a
    // record, so contains must precede the read of its parent.
    for (HWND child : children) {
        if (known.all.contains(child) && child->parent == window)
            forget(child);
    }
    delete window;
}

}  // namespace

HWND windowHandleOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    Windows& known = windows();
    if (HWND existing = known.byWidget.value(widget))
        return existing;
    auto* record = new WindowRecord{widget, nullptr};
    known.all.insert(record);
    known.byWidget.insert(widget, record);
    // The raw pointer is captured as a key because the record's QPointer is already null when
    // destroyed is emitted.
    QObject::connect(widget, &QObject::destroyed, [widget, record] {
        windows().byWidget.remove(widget);
        forget(record);
    });
    return record;
}

QWidget* widgetOfWindow(HWND window)
{
    return IsWindow(window) ? window->widget.data() : nullptr;
}

HWND CreateChildWindow(HWND parent)
{
    if (!IsWindow(parent))
        return nullptr;
    auto* record = new WindowRecord{nullptr, parent};
    windows().all.insert(record);
    return record;
}

BOOL DestroyWindow(HWND window)
{
    if (!IsWindow(window) || window->widget)
        return false;
    forget(window);
    return true;
}

BOOL IsWindow(HWND window)
{
    return window && windows().all.contains(window);
}

HWND GetParent(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    // This may create the parent widget's handle.
    if (window->widget)
        return window->widget->isWindow() ? nullptr : windowHandleOf(window->widget->parentWidget());
    return window->parent;
}
