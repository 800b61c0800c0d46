#pragma once

// How a table editor has its table plotted. The editor fills a request; the
// window that draws it belongs to the plotting side of the application,
// which registers a factory with the main window. Without one, editors
// offer no plot.

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

class QPixmap;
class QWidget;

struct TablePlotLine {
    QString name;
    std::vector<double> x;
    std::vector<double> y;
    QColor color;
};

struct TablePlotRequest {
    QString xTitle;
    QString yTitle;
    QString graphTitle;
    // The folder below which the plotting library finds its help pages.
    QString helpFolder;
    std::vector<TablePlotLine> lines;
};

// One plot window of one editor, owned by the editor.
class TablePlotWindow {
public:
    virtual ~TablePlotWindow() = default;
    // Replaces what the window shows with the request's lines, rescales the
    // axes to them, and shows and raises the window.
    virtual void Show(const TablePlotRequest& request) = 0;
    virtual void Hide() = 0;
};

class TablePlotterFactory {
public:
    virtual ~TablePlotterFactory() = default;
    // A window with the editor as parent and the icon as window icon.
    virtual std::unique_ptr<TablePlotWindow> Create(QWidget* editor, const QPixmap& icon) = 0;
};
