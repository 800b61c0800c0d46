// Linked with the program's own main: the set-up application as it runs,
// which asks for every page of the set-up window in turn, as a user clicks
// its button, each as the first page asked for on its workspace (the mark
// of the hydro file read cleared before: a page that needs the file reads
// it). For each page it prints a line
//
//   page=BUTTON shown_s=S hold_ms=H
//
// with the time from the click until the page was shown and the longest the
// window's thread left its event loop meanwhile; a box that a page shows is
// closed, and printed as "box: TEXT". With DIDEVOD_VISIT_DISPLAY_WINDOWS set
// in its environment (to "lsp window" for a particle-in-cell file) it then
// shows each display window of the file the window has (they draw with
// OpenGL: on an X screen) and chooses its second time, then its second
// variable; in a data window that shows a contour it then shows the mesh
// lines (as Contour Properties > Wire Frame does), clicks the middle of the
// graph in the Data mouse mode, and asks for a Line Out, ending when the
// line-out window shows its contour graph; it then places the cross-hair in
// the middle of that graph, ending when the line-outs' curves have come and
// the window's graphs have all taken their places; each step printed as
//
//   display=NAME step=show|time2|variable2|mesh|dataclick|lineout|lineout_crosshair shown_s=S hold_ms=H
//
// The data window's graph then takes the user's other actions, each a step:
// moving the co-ordinates cross-hair over it (crosshair), Contour Properties
// with another colour map, then new limits, then log values, each applied
// (contour_colours, contour_limits, contour_log; on a contour), Axes
// Properties with a log y axis, then a linear one over half its range
// (axis_log, axis_range), Rescale All (rescale), Save Plot Data (save_data:
// the contour export, or every curve), Export Graph Image (image), Print
// Graph to a PDF file (print) and Copy Graph (copy); the dialogs answered
// as a user answers them, the files written in the home folder and their
// sizes printed as "file: NAME BYTES". The line-of-sight window then
// takes its controls: the line-of-sight buttons All, None, Center, Corners
// and Edge Centers, a single line's button pressed and pressed again
// (los_all, los_none, los_center, los_corners, los_edges, los_single,
// los_single_off); a drag across its view, one with M held, a turn of the
// wheel, Escape (los_turn, los_move, los_wheel, los_reset); a double click,
// whose settings dialog takes another transparency and OK (los_settings);
// its view's File menu's Save Plot Data, Export Graph Image and Print and
// the Edit menu's Copy Graph (los_save_data, los_image, los_print,
// los_copy); Update, Close, and the window shown again (los_update,
// los_close, los_reshow).
//
// Each step paints the window's graph before it ends, so that its hold
// includes the first paint of what it changed.
// After the last it prints "pages_done" and ends.
//
// With DIDEVOD_VISIT_STOP_STEP=NAME (a step's name above; the line-of-sight
// window's show, time2 and variable2 as los_show, los_time2, los_variable2)
// the program is sent a termination request as that step starts, or
// DIDEVOD_VISIT_STOP_AFTER_MS later, and takes no step after it; it prints
//
//   action_stop step=NAME after_ms=MS at_ns=NS pid=PID
//
// with the moment of the request (CLOCK_MONOTONIC), before the request.
// With DIDEVOD_VISIT_NO_PAGES set the pages of the set-up window are left
// out: the data window's show then reads the file. With
// DIDEVOD_VISIT_LOS_ONLY set too the data window's steps are left out as
// well: the line-of-sight window's show reads the file, and the program
// holds no clipboard when it is asked to end. What
// tests/app/window_image_run_bench.py measures the window's holds over the
// pages and display windows of a large mesh with.

#include "app/main_window.h"
#include "display/plot_params_window_impl.h"
#include "display/tvns_plot_window.h"
#include "display/view_los_window_impl.h"
#include "display/image_3d_wgt.h"
#include "plot/axes_properties_dialog.h"
#include "plot/blocking_calls.h"
#include "plot/contour_plot.h"
#include "plot/contour_properties_dialog.h"
#include "plot/graph_layer.h"
#include "plot/graph_menus.h"
#include "plot/graph_tool_bars.h"
#include "plot/graph_widget.h"
#include "plot/lineout_widget.h"
#include "plot/lineout_window.h"
#include "plot/save_dialogs.h"
#include "setup/los_detector_dlg_impl.h"
#include "tests/app/window_run_start.h"
#include "tests/support/qt_pooled_threads.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace {

using didevod::test::VisibleWidget;

constexpr int kTurnMs = 5;

// The File menu's items of a graph, by their ids.
constexpr int kSavePlotData = 4500;
constexpr int kExportImage = 4501;
constexpr int kPrintGraph = 4502;

// The page buttons, in the order the window lists them.
const char* const kPageButtons[] = {
    "m_simTypeButton",      "m_geometryButton",       "m_plasmaPropsButton", "m_materialsButton",
    "m_atomicDataButton",   "m_kineticsModelButton",  "m_extRadSourceButton", "m_detectorButton",
    "m_backlighterButton",  "m_spectralParamsButton", "m_simulationTimesButton",
};

TSMainWindow* MainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<TSMainWindow*>(window))
            return main;
    return nullptr;
}

// The display window of that object name, or null.
template <typename Window>
Window* DisplayWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return qobject_cast<Window*>(window);
    return nullptr;
}

// Makes the item of the second time current in the window's list of times.
void ChooseSecondTime(QTreeWidget* times)
{
    const QList<QTreeWidgetItem*> found = times->findItems(QStringLiteral("2"), Qt::MatchExactly, 0);
    if (!found.isEmpty())
        times->setCurrentItem(found.first());
}

// A step of the visits: what it prints before its figures, what it does,
// and, where it ends later than its act, when it has ended.
struct Visit {
    std::string label;
    std::function<void()> act;
    std::function<bool()> ended;
    // The name DIDEVOD_VISIT_STOP_STEP gives the step; none for a page.
    std::string stopName;
};

// The graph of the data window's plot window and the contour it shows, or
// nulls.
std::pair<VGLGraphWidget*, VContourPlot*> ShownContour()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* plotWindow = qobject_cast<TVNSPlotWindow*>(window);
        if (plotWindow == nullptr || !plotWindow->isVisible())
            continue;
        VGLGraphWidget* graph = plotWindow->GetGraphWidget();
        if (auto* plot = qobject_cast<VContourPlot*>(graph->GetActiveLayer()->GetFirstPlot()))
            return {graph, plot};
    }
    return {nullptr, nullptr};
}

// The mesh lines shown, the graph painted.
void ShowMeshLines()
{
    const auto [graph, plot] = ShownContour();
    if (plot == nullptr)
        return;
    plot->SetMeshShown(true);
    graph->repaint();
}

// The line-out window the Line Out step opened, while it lives.
QPointer<VLineoutWindow>& LineoutWindow()
{
    static QPointer<VLineoutWindow> window;
    return window;
}

// Line Out on the graph, as a user clicks its button.
void LineOutFromTheGraph()
{
    const auto [graph, plot] = ShownContour();
    if (plot == nullptr)
        return;
    graph->GetToolBarContour()->DoLineOut();
    LineoutWindow() = VLineoutWindow::FindWindowOf(plot);
}

// Whether the line-out window shows its contour graph with its first scene,
// where a user places the cross-hair.
bool LineoutContourShown()
{
    const VLineoutWindow* window = LineoutWindow();
    if (window == nullptr)
        return true;
    const VLineoutWidget* contour = window->GetContourGraph();
    return window->IsGraphPlaced(contour) && contour->isVisible() && contour->ScenesMade() > 0;
}

// The cross-hair put in the middle of the line-out window's contour graph,
// as a user places it, and that graph painted.
void CrossHairInTheMiddle()
{
    VLineoutWindow* window = LineoutWindow();
    if (window == nullptr)
        return;
    VLineoutWidget* contour = window->GetContourGraph();
    contour->PlaceCrossHair(QPoint(contour->width() / 2, contour->height() / 2));
    contour->repaint();
}

// A Data click in the middle of the graph, as a user clicks in the Data
// mouse mode, and the graph painted with the picked cell marked.
void DataClickInTheMiddle()
{
    const auto [graph, plot] = ShownContour();
    if (plot == nullptr)
        return;
    graph->SetCursorMode(3);
    const QPointF middle(graph->width() / 2, graph->height() / 2);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, middle, graph->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(graph, &click);
    }
    graph->repaint();
}

// Whether the line-outs' curves have come and the window's graphs have all
// taken their places.
bool LineOutCurvesCame()
{
    const VLineoutWindow* window = LineoutWindow();
    return window == nullptr || (!window->IsMakingCurves() && !window->IsHoldingGraphScenes());
}

// The graph of the shown data window, or null.
VGLGraphWidget* ShownGraph()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* plotWindow = qobject_cast<TVNSPlotWindow*>(window);
        if (plotWindow != nullptr && plotWindow->isVisible())
            return plotWindow->GetGraphWidget();
    }
    return nullptr;
}

// The tool bar's action whose button has that object name, or null.
QAction* ToolBarAction(QToolBar* bar, const char* name)
{
    for (QAction* action : bar->actions()) {
        const QWidget* button = bar->widgetForAction(action);
        if (button != nullptr && button->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

// The place of each file the steps write, in the home folder.
QString WrittenPath(const char* name)
{
    return QDir::home().filePath(QString::fromLatin1(name));
}

void ReportWrittenFile(const char* name)
{
    std::printf("file: %s %lld\n", name, static_cast<long long>(QFileInfo(WrittenPath(name)).size()));
    std::fflush(stdout);
}

// Answers the library's dialogs as a user does: a file dialog with the
// name, the print dialog with a PDF file, the plots to save all chosen,
// questions with Yes; the others rejected.
void AnswerDialogsWith(const char* fileName)
{
    const QString path = WrittenPath(fileName);
    SetPlotDialogRunner([path](QDialog& dialog) {
        if (qobject_cast<QMessageBox*>(&dialog) != nullptr)
            return int(QMessageBox::Yes);
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            files->selectFile(path);
            static_cast<QDialog*>(files)->accept();
            return files->result();
        }
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        }
        if (auto* save = qobject_cast<DlgSaveData*>(&dialog)) {
            save->SelectAll();
            save->FillSaveList();
            return save->result();
        }
        return int(QDialog::Rejected);
    });
}

// The graph's File menu item chosen, its dialogs answered with the file
// name, the file's size printed; "not offered" when the menu offers no such
// item.
void ChooseFileItem(VGLGraphWidget* graph, int id, const char* fileName)
{
    if (graph == nullptr)
        return;
    VMenuFile* menu = graph->GetMenuFile();
    menu->AboutToShow();
    QAction* item = menu->FindItem(id);
    if (item == nullptr || !item->isEnabled()) {
        std::printf("file: %s not offered\n", fileName);
        std::fflush(stdout);
        return;
    }
    AnswerDialogsWith(fileName);
    item->trigger();
    SetPlotDialogRunner(nullptr);
    graph->repaint();
    ReportWrittenFile(fileName);
}

// The cross-hair of co-ordinates on, moved across the graph as a mouse
// moves it, the graph painted.
void MoveCrossHair()
{
    VGLGraphWidget* graph = ShownGraph();
    if (graph == nullptr)
        return;
    QAction* crossHairs = ToolBarAction(graph->GetToolBarLayer(), "Cross Hairs");
    if (crossHairs != nullptr && !crossHairs->isChecked())
        crossHairs->trigger();
    for (int step = 0; step <= 20; ++step) {
        const QPointF at(graph->width() * (0.1 + 0.04 * step), graph->height() * (0.1 + 0.04 * step));
        QMouseEvent move(QEvent::MouseMove, at, graph->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(graph, &move);
    }
    if (crossHairs != nullptr)
        crossHairs->trigger();
    graph->repaint();
}

// The graph's dialog of that name, opened, changed, applied through its
// button and closed, the graph painted.
template <typename Dialog>
void ChangeAndApply(VGLGraphWidget& graph, const char* name, QPushButton* Dialog::*apply,
                    const std::function<void(Dialog&)>& change)
{
    auto* dialog = graph.findChild<Dialog*>(QLatin1String(name));
    if (dialog == nullptr)
        return;
    change(*dialog);
    (dialog->*apply)->click();
    dialog->hide();
    graph.repaint();
}

// Contour Properties opened from the Graph menu, changed and applied.
void ApplyContourProperties(const std::function<void(DlgContourProperties&)>& change)
{
    VGLGraphWidget* graph = ShownGraph();
    if (graph == nullptr || SoleContourPlot(graph) == nullptr)
        return;
    graph->GetMenuGraph()->EditContourProperties();
    ChangeAndApply<DlgContourProperties>(*graph, "dlgContourProperties", &DlgContourProperties::m_buttonApply,
                                         change);
}

void OtherColourMap(DlgContourProperties& dialog)
{
    QComboBox* maps = dialog.m_cmbBoxColorBars;
    const int other = maps->currentIndex() + 1 < maps->count() ? maps->currentIndex() + 1 : 1;
    maps->setCurrentIndex(other);
    emit maps->activated(other);
}

// The limits a tenth wider than the (positive) data range.
void WiderLimits(DlgContourProperties& dialog)
{
    dialog.m_lnEditMin->setText(QString::number(0.9 * dialog.lblDataMin->text().toDouble(), 'g', 17));
    dialog.m_lnEditMax->setText(QString::number(1.1 * dialog.lblDataMax->text().toDouble(), 'g', 17));
}

void LogValues(DlgContourProperties& dialog)
{
    if (!dialog.m_logValuesCheckBox->isChecked())
        dialog.m_logValuesCheckBox->click();
}

// Axes Properties opened for the y axis, changed and applied.
void ApplyAxisProperties(const std::function<void(DlgAxesProperties&)>& change)
{
    VGLGraphWidget* graph = ShownGraph();
    if (graph == nullptr)
        return;
    graph->GetMenuAxes()->AxesProperties(1);
    ChangeAndApply<DlgAxesProperties>(*graph, "dlgAxesProperties", &DlgAxesProperties::m_applyBtn, change);
}

void LogAxis(DlgAxesProperties& dialog)
{
    dialog.m_logBtn->click();
}

// Linear, over the upper half of the range the dialog shows.
void HalfRangeAxis(DlgAxesProperties& dialog)
{
    dialog.m_linearBtn->click();
    const double low = dialog.m_minValLnEdit->text().toDouble();
    const double high = dialog.m_maxValLnEdit->text().toDouble();
    dialog.m_minValLnEdit->setText(QString::number(0.5 * (low + high), 'g', 17));
}

void RescaleAll()
{
    VGLGraphWidget* graph = ShownGraph();
    if (graph == nullptr)
        return;
    if (QAction* scale = ToolBarAction(graph->GetToolBarGraph(), "Scale All"))
        scale->trigger();
    graph->repaint();
}

void CopyGraph(VGLGraphWidget* graph)
{
    if (graph != nullptr) {
        graph->GetMenuEdit()->GetCopyGraphAction()->trigger();
        graph->repaint();
    }
}

void SendKey(QWidget* view, QEvent::Type type, int key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// A drag across the line-of-sight window's view, with a key held (as the
// view's keys choose how a drag moves the camera; 0 for none).
void DragAcrossLosView(ViewLOSWindowImpl& window, int heldKey)
{
    Image3DWgt* view = window.GetCurrentView();
    if (view == nullptr)
        return;
    if (heldKey != 0)
        SendKey(view, QEvent::KeyPress, heldKey);
    const QPointF from(view->width() * 0.4, view->height() * 0.5);
    const QPointF to(view->width() * 0.6, view->height() * 0.45);
    QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    if (heldKey != 0)
        SendKey(view, QEvent::KeyRelease, heldKey);
}

// A turn of the wheel over the middle of the view, as a user zooms.
void ZoomLosView(ViewLOSWindowImpl& window)
{
    Image3DWgt* view = window.GetCurrentView();
    if (view == nullptr)
        return;
    const QPointF middle(view->width() / 2, view->height() / 2);
    QWheelEvent wheel(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
}

void PressOnLosView(ViewLOSWindowImpl& window, int key)
{
    if (Image3DWgt* view = window.GetCurrentView()) {
        SendKey(view, QEvent::KeyPress, key);
        SendKey(view, QEvent::KeyRelease, key);
    }
}

// A double click in the view opens its settings dialog (modal); the
// dialog, once open, takes another transparency and its OK.
void ApplyLosViewSettings(ViewLOSWindowImpl& window)
{
    Image3DWgt* view = window.GetCurrentView();
    if (view == nullptr)
        return;
    QTimer::singleShot(0, view, [] {
        auto* dialog = qobject_cast<LOSDetectorDlgImpl*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        dialog->m_tranparencySpinBox->setValue(dialog->m_tranparencySpinBox->value() == 50 ? 60 : 50);
        dialog->m_okButton->click();
    });
    const QPointF middle(view->width() / 2, view->height() / 2);
    QMouseEvent click(QEvent::MouseButtonDblClick, middle, view->mapToGlobal(middle), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &click);
}

std::vector<Visit> PageVisits()
{
    std::vector<Visit> visits;
    for (const char* button : kPageButtons) {
        visits.push_back({std::string("page=") + button, [button] {
                              MainWindow()->ClearHydroFileRead();
                              QPushButton* target = VisibleWidget<QPushButton>(button);
                              if (target != nullptr && target->isEnabled())
                                  target->click();
                          },
                          {},
                          {}});
    }
    return visits;
}

// `stopPrefix` tells these steps of the window from the same steps of another.
template <typename Window>
void AddDisplayVisits(std::vector<Visit>& visits, const char* name, const std::string& stopPrefix)
{
    const std::string label = std::string("display=") + name;
    visits.push_back({label + " step=show", [name] {
                          if (auto* window = DisplayWindow<Window>(name))
                              window->ShowWindow();
                      },
                      {},
                      stopPrefix + "show"});
    visits.push_back({label + " step=time2", [name] {
                          if (auto* window = DisplayWindow<Window>(name))
                              ChooseSecondTime(window->m_timesListView);
                      },
                      {},
                      stopPrefix + "time2"});
    visits.push_back({label + " step=variable2", [name] {
                          if (auto* window = DisplayWindow<Window>(name))
                              window->m_variablesListBox->setCurrentRow(1);
                      },
                      {},
                      stopPrefix + "variable2"});
}

void AddContourVisits(std::vector<Visit>& visits, const char* name)
{
    const std::string label = std::string("display=") + name;
    visits.push_back({label + " step=mesh", ShowMeshLines, {}, "mesh"});
    visits.push_back({label + " step=dataclick", DataClickInTheMiddle, {}, "dataclick"});
    visits.push_back({label + " step=lineout", LineOutFromTheGraph, LineoutContourShown, "lineout"});
    visits.push_back({label + " step=lineout_crosshair", CrossHairInTheMiddle, LineOutCurvesCame, "lineout_crosshair"});
}

void AddActionVisits(std::vector<Visit>& visits, const char* name)
{
    const std::string label = std::string("display=") + name + " step=";
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"crosshair", MoveCrossHair},
        {"contour_colours", [] { ApplyContourProperties(OtherColourMap); }},
        {"contour_limits", [] { ApplyContourProperties(WiderLimits); }},
        {"contour_log", [] { ApplyContourProperties(LogValues); }},
        {"axis_log", [] { ApplyAxisProperties(LogAxis); }},
        {"axis_range", [] { ApplyAxisProperties(HalfRangeAxis); }},
        {"rescale", RescaleAll},
        // A name that ends in the plot-data file's extension, which the
        // contour export keeps as typed: the file the step writes either way.
        {"save_data", [] { ChooseFileItem(ShownGraph(), kSavePlotData, "saved_data.vpd"); }},
        {"image", [] { ChooseFileItem(ShownGraph(), kExportImage, "graph.png"); }},
        {"print", [] { ChooseFileItem(ShownGraph(), kPrintGraph, "graph.pdf"); }},
        {"copy", [] { CopyGraph(ShownGraph()); }},
    };
    for (const auto& [step, act] : steps)
        visits.push_back({label + step, act, {}, step});
}

// The line-of-sight window's buttons, the mouse and keys over its view and
// the items of its view's context menu, each a step.
void AddLosButtonVisits(std::vector<Visit>& visits)
{
    const auto window = [] { return DisplayWindow<ViewLOSWindowImpl>("view LOS"); };
    const auto single = [](int line) {
        return [line](ViewLOSWindowImpl& w) {
            if (QAbstractButton* button = w.m_cycleLOSButtons->button(line))
                button->click();
        };
    };
    const auto fileItem = [](int id, const char* fileName) {
        return [id, fileName](ViewLOSWindowImpl& w) { ChooseFileItem(w.GetCurrentView(), id, fileName); };
    };
    const std::pair<const char*, std::function<void(ViewLOSWindowImpl&)>> steps[] = {
        {"los_all", [](ViewLOSWindowImpl& w) { w.m_losAllButton->click(); }},
        {"los_none", [](ViewLOSWindowImpl& w) { w.m_losNoneButton->click(); }},
        {"los_center", [](ViewLOSWindowImpl& w) { w.m_losCenterButton->click(); }},
        {"los_corners", [](ViewLOSWindowImpl& w) { w.m_losCornersButton->click(); }},
        {"los_edges", [](ViewLOSWindowImpl& w) { w.m_losEdgesButton->click(); }},
        {"los_single", single(1)},
        {"los_single_off", single(1)},
        {"los_turn", [](ViewLOSWindowImpl& w) { DragAcrossLosView(w, 0); }},
        {"los_move", [](ViewLOSWindowImpl& w) { DragAcrossLosView(w, Qt::Key_M); }},
        {"los_wheel", ZoomLosView},
        {"los_reset", [](ViewLOSWindowImpl& w) { PressOnLosView(w, Qt::Key_Escape); }},
        {"los_settings", ApplyLosViewSettings},
        {"los_save_data", fileItem(kSavePlotData, "los_data.vpd")},
        {"los_image", fileItem(kExportImage, "los.png")},
        {"los_print", fileItem(kPrintGraph, "los.pdf")},
        {"los_copy", [](ViewLOSWindowImpl& w) { CopyGraph(w.GetCurrentView()); }},
        {"los_update", [](ViewLOSWindowImpl& w) { w.m_updateButton->click(); }},
        {"los_close", [](ViewLOSWindowImpl& w) { w.m_closeButton->click(); }},
        {"los_reshow", [](ViewLOSWindowImpl& w) { w.ShowWindow(); }},
    };
    for (const auto& [step, act] : steps)
        visits.push_back({std::string("display=view LOS step=") + step, [window, act] {
                              if (ViewLOSWindowImpl* shown = window()) {
                                  act(*shown);
                                  if (Image3DWgt* view = shown->GetCurrentView(); view != nullptr && view->isVisible())
                                      view->repaint();
                              }
                          },
                          {},
                          step});
}

std::vector<Visit> ScriptedSteps()
{
    std::vector<Visit> visits =
        qEnvironmentVariableIsSet("DIDEVOD_VISIT_NO_PAGES") ? std::vector<Visit>{} : PageVisits();
    if (qEnvironmentVariableIsSet("DIDEVOD_VISIT_DISPLAY_WINDOWS")) {
        const bool particles = qEnvironmentVariable("DIDEVOD_VISIT_DISPLAY_WINDOWS") == QStringLiteral("lsp window");
        if (!qEnvironmentVariableIsSet("DIDEVOD_VISIT_LOS_ONLY")) {
            AddDisplayVisits<PlotParamsWindowImpl>(visits, particles ? "lsp window" : "exo window", "");
            AddContourVisits(visits, particles ? "lsp window" : "exo window");
            AddActionVisits(visits, particles ? "lsp window" : "exo window");
        }
        AddDisplayVisits<ViewLOSWindowImpl>(visits, "view LOS", "los_");
        AddLosButtonVisits(visits);
    }
    return visits;
}

long long MonotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The termination request DIDEVOD_VISIT_STOP_STEP asks for: raised as its
// step starts, or sent by the system's timer DIDEVOD_VISIT_STOP_AFTER_MS
// later, so that it comes while the step holds the window's thread.
class StepStop {
public:
    bool IsFor(const Visit& visit) const { return !step_.empty() && visit.stopName == step_; }

    void Send() const
    {
        const long long atNs = MonotonicNs() + afterMs_ * 1000000LL;
        std::printf("action_stop step=%s after_ms=%lld at_ns=%lld pid=%d\n", step_.c_str(), afterMs_, atNs,
                    static_cast<int>(::getpid()));
        std::fflush(stdout);
        if (afterMs_ <= 0) {
            ::kill(::getpid(), SIGTERM);
            return;
        }
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGTERM;
        timer_t timer{};
        itimerspec when{};
        when.it_value.tv_sec = static_cast<time_t>(atNs / 1000000000LL);
        when.it_value.tv_nsec = static_cast<long>(atNs % 1000000000LL);
        if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 ||
            ::timer_settime(timer, TIMER_ABSTIME, &when, nullptr) != 0) {
            std::perror("the stop's timer");
            ::_exit(1);
        }
    }

private:
    const std::string step_ = qEnvironmentVariable("DIDEVOD_VISIT_STOP_STEP").toStdString();
    const long long afterMs_ = qEnvironmentVariableIntValue("DIDEVOD_VISIT_STOP_AFTER_MS");
};

class ScriptedVisits : public QObject {
public:
    ScriptedVisits() : QObject(QCoreApplication::instance())
    {
        connect(&turns_, &QTimer::timeout, this, &ScriptedVisits::Turn);
        turns_.start(kTurnMs);
    }

private:
    void Turn()
    {
        longestHoldMs_ = std::max(longestHoldMs_, sinceTurn_.restart() - kTurnMs);
        if (stopping_)
            return;
        if (CloseBox())
            return;
        if (!ready_) {
            ready_ = !didevod::test::CloseStartNotice() && QThread::currentThread()->loopLevel() == 1 &&
                     MainWindow() != nullptr && VisibleWidget<QPushButton>("m_geometryButton") != nullptr;
            return;
        }
        if (visiting_ && !(visitEnded_ && (!steps_[next_ - 1].ended || steps_[next_ - 1].ended())))
            return;
        if (visiting_)
            ReportVisit();
        if (next_ == steps_.size()) {
            std::puts("pages_done");
            std::fflush(stdout);
            ::_exit(0);
        }
        Start(next_++);
    }

    // A box a page shows, closed as read.
    static bool CloseBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return false;
        std::printf("box: %s\n", qPrintable(box->text().simplified()));
        std::fflush(stdout);
        box->reject();
        return true;
    }

    // The step from the event loop, not from a turn of the timer, which turns
    // on while the step reads the file.
    void Start(std::size_t step)
    {
        visiting_ = true;
        visitEnded_ = false;
        longestHoldMs_ = 0;
        sinceClick_.start();
        QMetaObject::invokeMethod(
            this,
            [this, step] {
                if (stop_.IsFor(steps_[step])) {
                    stopping_ = true;
                    stop_.Send();
                }
                steps_[step].act();
                visitEnded_ = true;
            },
            Qt::QueuedConnection);
    }

    void ReportVisit()
    {
        visiting_ = false;
        std::printf("%s shown_s=%.2f hold_ms=%lld\n", steps_[next_ - 1].label.c_str(),
                    static_cast<double>(sinceClick_.elapsed()) / 1000.0, static_cast<long long>(longestHoldMs_));
        std::fflush(stdout);
    }

    QTimer turns_;
    QElapsedTimer sinceTurn_ = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    QElapsedTimer sinceClick_;
    qint64 longestHoldMs_ = 0;
    bool ready_ = false;
    bool visiting_ = false;
    bool visitEnded_ = false;
    const StepStop stop_;
    bool stopping_ = false;
    const std::vector<Visit> steps_ = ScriptedSteps();
    std::size_t next_ = 0;
};

void ScriptTheVisits()
{
    new ScriptedVisits;
}

// As in the test application: the threads of Qt's pool, which paint the
// window, run Qt's own work only (tests/support/qt_pooled_threads.h).
void IgnoreQtPooledThreads()
{
    didevod::test::IgnoreQtPooledThreads();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(IgnoreQtPooledThreads)
Q_COREAPP_STARTUP_FUNCTION(ScriptTheVisits)
