#pragma once

// Shared by the plot test executables: the one QApplication (offscreen
// platform) and a recorder of the library's plot messages.

#include "plot/plot_message.h"
#include "tests/support/qt_pooled_threads.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QString>
#include <QStringList>

#include <ostream>

namespace didevod::test {

inline QApplication& PlotTestApplication()
{
    // One executable may use both helpers: the application made first serves.
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "plot_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        auto* made = new QApplication(argc, argv);
        IgnoreQtPooledThreads();
        return made;
    }();
    return *application;
}

// Records every ShowPlotMessage text while it lives; the modal box comes
// back afterwards.
class RecordingPlotMessages {
public:
    RecordingPlotMessages()
    {
        SetPlotMessageSink([this](const QString& text, QWidget*) { texts_.append(text); });
    }
    ~RecordingPlotMessages() { SetPlotMessageSink(nullptr); }

    RecordingPlotMessages(const RecordingPlotMessages&) = delete;
    RecordingPlotMessages& operator=(const RecordingPlotMessages&) = delete;

    const QStringList& Texts() const { return texts_; }
    void Clear() { texts_.clear(); }

private:
    QStringList texts_;
};

// Every Qt message of one type while it lives.
class RecordingQtMessages {
public:
    explicit RecordingQtMessages(QtMsgType type) : previous_(qInstallMessageHandler(&Record))
    {
        Type() = type;
        Texts().clear();
    }
    ~RecordingQtMessages() { qInstallMessageHandler(previous_); }

    RecordingQtMessages(const RecordingQtMessages&) = delete;
    RecordingQtMessages& operator=(const RecordingQtMessages&) = delete;

    static QStringList& Texts()
    {
        static QStringList texts;
        return texts;
    }

private:
    static QtMsgType& Type()
    {
        static QtMsgType type = QtWarningMsg;
        return type;
    }
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == Type()) {
            Texts().append(text);
        }
    }

    QtMessageHandler previous_;
};

// A right click at the point of the widget; the popup it opened (which
// deletes itself when closed), or null.
inline QMenu* OpenContextPopup(QWidget* widget, const QPoint& at)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &click);
    QMenu* popup = nullptr;
    for (QMenu* menu : widget->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        if (menu->testAttribute(Qt::WA_DeleteOnClose)) {
            popup = menu;
        }
    }
    return popup;
}

}  // namespace didevod::test

// Readable texts in GoogleTest's failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *out << (i > 0 ? ", \"" : "\"") << texts[i].toStdString() << '"';
    }
    *out << '}';
}
