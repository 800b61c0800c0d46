#include "plot/plot_message.h"

#include <QMessageBox>
#include <QString>

#include <utility>

namespace {

void ShowPlotMessageBox(const QString& text, QWidget* parent)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Plot"), text, QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

PlotMessageSink& InstalledSink()
{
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

void SetPlotMessageSink(PlotMessageSink sink)
{
    InstalledSink() = std::move(sink);
}
