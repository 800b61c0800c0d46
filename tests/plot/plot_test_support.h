#pragma once

// Shared by the plot test executables: the one QApplication (offscreen
// platform) and a recorder of the library's plot messages.

#include "plot/plot_message.h"

#include <QApplication>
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
    static QApplication* application = new QApplication(argc, argv);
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
