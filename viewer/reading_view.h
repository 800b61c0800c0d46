#pragma once

// A view whose file is read, and whose graph's data are made of it, on a
// thread of the view's own, so that the window answers while a file of
// many megabytes is read: the view says which file it is reading until
// then, and shows the graph once its data are made, or in its place the
// reason there is none. Leaving the view (it is hidden for another) or its
// going stops the reading, which ends within a block of lines; a view
// left while it read reads again when it is shown again. A view no thread
// could be started for shows that in place of its graph.

#include <QWidget>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

class QLabel;

// "Reading <file name> ...", what a view says while it reads the file.
QString ReadingMessage(const QString& path);

class ReadingView : public QWidget {
    Q_OBJECT

public:
    // What a reading made: the message of a damaged file (empty when none)
    // and the function that makes the view on the window's thread, a graph
    // made quickly of the data the reading prepared; none when there is
    // nothing to show but the message.
    struct Made {
        QString problem;
        std::function<QWidget*(QWidget* parent)> view;
    };
    // Runs on the view's thread; `stop` is set when the view goes, and the
    // reading may end early then (nullopt).
    using Read = std::function<std::optional<Made>(const std::atomic<bool>& stop)>;

    ReadingView(QWidget* parent, const QString& reading, Read read);
    // Stops the reading and waits for it.
    ~ReadingView() override;
    ReadingView(const ReadingView&) = delete;
    ReadingView& operator=(const ReadingView&) = delete;

    // Whether the view still waits for its reading.
    bool Reading() const { return shown_ == nullptr; }
    // The view shown once read: a graph, or a message; null while reading.
    QWidget* Shown() const { return shown_; }
    // The reading's message while reading, then the file's: empty when
    // nothing is wrong.
    QString Message() const;

    // Waits until the data have been read and shown.
    void WaitUntilShown();

signals:
    // The data are read and their view made, a child of this one, about to
    // be shown; `problem` is the file's message, empty when nothing is
    // wrong.
    void ShownRead(const QString& problem);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void StartReading();
    void StopReading();
    void JoinReader();
    void Show(Made made);

    Read read_;
    QLabel* reading_;
    QWidget* shown_ = nullptr;
    QString problem_;
    std::atomic<bool> stop_ = false;
    std::optional<std::thread> reader_;
};
