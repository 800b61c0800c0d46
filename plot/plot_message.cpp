/*
 * Sends a message either to the installed sink or, when that is empty, to a message box. Both show
 * functions share one sink and one way of building the box; they differ in that one waits for the
 * user and the other returns at once.
 */
#include "plot/plot_message.h"

#include "plot/blocking_calls.h"

#include <QMessageBox>
#include <QString>

#include <memory>
#include <utility>

namespace {

QMessageBox* NewPlotMessageBox(const QString& text, QWidget* parent)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Plot"), text, QMessageBox::Ok, parent);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

void ShowPlotMessageBox(const QString& text, QWidget* parent)
{
    std::unique_ptr<QMessageBox> box(NewPlotMessageBox(text, parent));
    RunPlotDialog(*box);
}

PlotMessageSink& InstalledSink()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation. It starts empty, which selects the box.
    static PlotMessageSink sink;
    return sink;
}

}  // namespace

void ShowPlotMessage(const QString& text, QWidget* parent)
{
    if (InstalledSink()) {
        InstalledSink()(text, parent);
    } else {
        ShowPlotMessageBox(text, parent);
    }
}

void ShowPlotMessageLater(const QString& text, QWidget* parent)
{
    if (InstalledSink()) {
        InstalledSink()(text, parent);
        return;
    }
    QMessageBox* box = NewPlotMessageBox(text, parent);
    // No pointer to the box is kept, so closing it has to free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void SetPlotMessageSink(PlotMessageSink sink)
{
    InstalledSink() = std::move(sink);
}
