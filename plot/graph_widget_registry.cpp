/*
 * Holds what all graph widgets of the process share: the list of live widgets, the id counter and
 * application-wide settings such as the help folder and dialog icon. Everything sits in one state
 * object reached through State(). Widgets enter and leave the list through the register and
 * unregister calls, and the searches across graphs walk it in registration order, asking each
 * widget about its own plots.
 */
#include "plot/graph_widget.h"

#include "plot/contour_plot.h"

#include <QDir>
#include <QPixmap>

namespace {

// State shared by every graph widget of the process. Never destroyed, so
// that widgets destroyed late at exit still find it.
struct ClassWideState {
    int lastWidgetId = 0;
    QList<VGLGraphWidget*> widgets;
    QString helpFolder;
    const QPixmap* dialogIcon = nullptr;
    int feedbackTextCount = 0;
    QString applicationName;
    QString applicationDir;
    int imageFormatIndex = 0;
};

ClassWideState& State()
{
    // Built on the first call, so code that runs during static initialisation can use it too.
    static auto* state = new ClassWideState;
    return *state;
}

// A contour plot's log-scale switch applies to value ranges above this.
constexpr double kLogScaleRange = 100000.0;

}  // namespace

int VGLGraphWidget::TakeNextWidgetId()
{
    // The counter starts at 0 and is raised before it is returned, so the first widget gets id 1.
    return ++State().lastWidgetId;
}

// Register a widget once only: a second entry would count its plots twice and survive a single
// unregister call.
void VGLGraphWidget::RegisterGraphWidget(VGLGraphWidget* widget)
{
    State().widgets.append(widget);
}

const QList<VGLGraphWidget*>& VGLGraphWidget::RegisteredWidgets()
{
    // This is the live list, not a copy, so a loop over it must not register or unregister
    // widgets.
    return State().widgets;
}

void VGLGraphWidget::UnregisterGraphWidget(VGLGraphWidget* widget)
{
    State().widgets.removeOne(widget);
}

void VGLGraphWidget::UpdateAllVisibleGraphs()
{
    for (VGLGraphWidget* widget : State().widgets) {
        if (widget->isVisible()) {
            widget->update();
        }
    }
}

int VGLGraphWidget::CountDataSetUsers(int dataSetId)
{
    int users = 0;
    for (const VGLGraphWidget* widget : State().widgets) {
        // Counts list entries, not distinct plots: one plot listed by two widgets adds 2.
        users += widget->CountPlotsUsingDataSet(dataSetId);
    }
    return users;
}

QList<VGLGraphWidget*> VGLGraphWidget::GraphsUsingDataSet(int dataSetId)
{
    QList<VGLGraphWidget*> graphs;
    for (VGLGraphWidget* widget : State().widgets) {
        if (widget->CountPlotsUsingDataSet(dataSetId) > 0) {
            graphs.append(widget);
        }
    }
    return graphs;
}

VContourPlot* VGLGraphWidget::FindContourPlotInAllGraphs(int dataSetId, VGLGraphWidget** widget)
{
    for (VGLGraphWidget* candidate : State().widgets) {
        if (VContourPlot* plot = candidate->FindContourPlot(dataSetId)) {
            // The out parameter is optional, and it keeps its old value when no graph has a match.
            if (widget != nullptr) {
                *widget = candidate;
            }
            return plot;
        }
    }
    return nullptr;
}

QList<QColor> VGLGraphWidget::GetDefaultColorList()
{
    static const QList<QColor> colors = {
        Qt::black,    Qt::red,       Qt::green,    Qt::blue,        Qt::magenta,
        Qt::cyan,     Qt::yellow,    Qt::gray,     Qt::darkRed,     Qt::darkGreen,
        Qt::darkBlue, Qt::darkCyan,  Qt::darkMagenta, Qt::darkYellow, Qt::darkGray};
    return colors;
}

QList<int> VGLGraphWidget::GetDefaultPenStyleList()
{
    static const QList<int> penStyles = {Qt::NoPen,   Qt::SolidLine,   Qt::DashLine,
                                         Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    return penStyles;
}

void VGLGraphWidget::SetPlotHelpPath(const QString& path)
{
    // No path means no help: "/VeltarPlot" alone would name a folder at the
    // root of the file system.
    if (path.isEmpty()) {
        State().helpFolder.clear();
        return;
    }
    QString folder = path;
    // The suffix is added only if the path does not hold it already, with either kind of slash and
    // in any letter case. A path ending in a slash gets a double one here, which cleanPath
    // reduces.
    if (!folder.contains(QStringLiteral("html\\VeltarPlot"), Qt::CaseInsensitive) &&
        !folder.contains(QStringLiteral("html/VeltarPlot"), Qt::CaseInsensitive)) {
        folder += QStringLiteral("/VeltarPlot");
    }
    State().helpFolder = QDir::cleanPath(folder);
}

QString VGLGraphWidget::GetHelpPath()
{
    return State().helpFolder;
}

void VGLGraphWidget::SetApplicationName(const QString& name)
{
    State().applicationName = name;
}

QString VGLGraphWidget::GetApplicationName()
{
    return State().applicationName;
}

QString VGLGraphWidget::GetApplicationDir()
{
    return State().applicationDir;
}

void VGLGraphWidget::SetImageFormatIndex(int index)
{
    State().imageFormatIndex = index;
}

int VGLGraphWidget::GetImageFormatIndex()
{
    return State().imageFormatIndex;
}

QString VGLGraphWidget::GetVersionText()
{
    return QStringLiteral("Version 4.2.4");
}

void VGLGraphWidget::SetDialogIcon(const QPixmap* icon)
{
    // Only the pointer is kept, so the pixmap must outlive its use here.
    State().dialogIcon = icon;
}

const QPixmap* VGLGraphWidget::GetDialogIcon()
{
    return State().dialogIcon;
}

void VGLGraphWidget::SetFeedbackTextCount(int count)
{
    State().feedbackTextCount = count;
}

int VGLGraphWidget::GetFeedbackTextCount()
{
    return State().feedbackTextCount;
}

double VGLGraphWidget::GetLogScaleRange()
{
    return kLogScaleRange;
}
