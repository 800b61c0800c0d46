// The operations the plot windows, plot files and dialogs call on the data
// model and the graph widgets, under the names and signatures the library
// settled on. Each line fails the build when its operation is renamed or
// its signature changes; nothing here runs.

#include "plot/axis.h"
#include "plot/axis_data.h"
#include "plot/cascade.h"
#include "plot/color_bar.h"
#include "plot/contour_data_set.h"
#include "plot/contour_legend.h"
#include "plot/contour_plot.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_registry.h"
#include "plot/gl_feedback_printer.h"
#include "plot/graph_layer.h"
#include "plot/graph_text_box.h"
#include "plot/graph_widget.h"
#include "plot/legend.h"
#include "plot/line_data.h"
#include "plot/plot_data.h"
#include "plot/plot_message.h"
#include "plot/plot_version.h"
#include "plot/region_data.h"
#include "plot/selected_item.h"
#include "plot/shade_region_overlay.h"
#include "plot/table_copy_buffer.h"

#include <QDataStream>
#include <QImage>
#include <QPixmap>
#include <QTextStream>

#include <type_traits>

namespace {

// True when `member` converts to the signature: the name exists, and one of
// its overloads has exactly these parameters and this result.
template <typename Signature>
constexpr bool Declares(Signature member)
{
    // The comparison is true for any real member; the check lies in the conversion of the
    // argument. Because callers spell out Signature, the compiler picks the matching overload by
    // it and rejects the line if there is none. Dropping or adding `const` on a member fails,
    // while adding `noexcept` passes, since such a pointer converts to one without it.
    return member != nullptr;
}

// ---- Plots
static_assert(Declares<int (PlotDataBase::*)() const>(&PlotDataBase::GetId));
// Null while the plot is in no layer, as the graph tests show, so callers have to check the
// result.
static_assert(Declares<VGraphLayer* (PlotDataBase::*)() const>(&PlotDataBase::GetLayer));
static_assert(Declares<QString (PlotDataBase::*)() const>(&PlotDataBase::GetName));
// Default arguments are not part of a function's type. The pointer lists both parameters even if
// callers may leave the second out, and a change to a default value goes unnoticed here.
static_assert(Declares<void (PlotDataBase::*)(const QString&, bool)>(&PlotDataBase::SetName));
static_assert(Declares<QString (PlotDataBase::*)() const>(&PlotDataBase::GetLegendText));
static_assert(Declares<bool (PlotDataBase::*)() const>(&PlotDataBase::IsVisible));
static_assert(Declares<void (PlotDataBase::*)(bool, bool)>(&PlotDataBase::SetVisible));
static_assert(Declares<bool (PlotDataBase::*)() const>(&PlotDataBase::GetLegendWhenHidden));
static_assert(Declares<void (PlotDataBase::*)(bool, bool)>(&PlotDataBase::SetLegendWhenHidden));
// Writing is const, so saving a plot may not alter its ordinary fields.
static_assert(Declares<void (PlotDataBase::*)(QDataStream&) const>(&PlotDataBase::Write));
static_assert(Declares<int (PlotDataBase::*)() const>(&PlotDataBase::GetDataSetId));
static_assert(Declares<void (PlotDataBase::*)(QTextStream&, int) const>(&PlotDataBase::WriteAscii));

// A constructor has no address, so Declares cannot be used on it. This test is looser: it holds as
// long as the arguments convert to the parameters, so an extra parameter with a default value
// passes. The graph comes last here but first for DataSet.
static_assert(std::is_constructible_v<VPlotData, const QString&, const DoubleArray&, const DoubleArray&,
                                      VGLGraphWidget*>);
// The base class in the signature is deliberate in effect: a pointer to a derived member does not
// convert to a pointer to a base member. The line builds only while VPlotData inherits IsValid,
// and fails once VPlotData declares its own.
static_assert(Declares<bool (PlotDataBase::*)() const>(&VPlotData::IsValid));
// The opposite conversion is implicit, so the lines with VPlotData in the signature also accept a
// member inherited from PlotDataBase. They pin what can be called on a line plot, not which class
// declares it.
static_assert(Declares<int (VPlotData::*)() const>(&VPlotData::GetXColumnId));
static_assert(Declares<int (VPlotData::*)() const>(&VPlotData::GetYColumnId));
// A const plot still hands out a column that can be changed, so constness does not reach through
// this pointer.
static_assert(Declares<DataColumn* (VPlotData::*)(int) const>(&VPlotData::GetColumn));
// Returned by value, so the result stays usable after the plot is gone, unlike the references
// RegionData returns.
static_assert(Declares<DoubleArray (VPlotData::*)() const>(&VPlotData::GetXValues));
static_assert(Declares<DoubleArray (VPlotData::*)() const>(&VPlotData::GetYValues));
static_assert(Declares<void (VPlotData::*)(const LineData&)>(&VPlotData::SetLineData));
static_assert(Declares<bool (VPlotData::*)() const>(&VPlotData::GetLineShown));
static_assert(Declares<void (VPlotData::*)(bool)>(&VPlotData::SetLineShown));
static_assert(Declares<QColor (VPlotData::*)() const>(&VPlotData::GetColor));
static_assert(Declares<void (VPlotData::*)(const QColor&, bool)>(&VPlotData::SetColor));
static_assert(Declares<bool (VPlotData::*)() const>(&VPlotData::GetColorFlag));
static_assert(Declares<void (VPlotData::*)(bool)>(&VPlotData::SetColorFlag));
static_assert(Declares<float (VPlotData::*)() const>(&VPlotData::GetWidth));
static_assert(Declares<void (VPlotData::*)(float, bool)>(&VPlotData::SetWidth));
static_assert(Declares<int (VPlotData::*)() const>(&VPlotData::GetStyleValue));
// Pen styles travel as plain int. A Qt::PenStyle converts to int by itself when passed to the
// setter, but the value read here needs a cast to become a Qt::PenStyle again.
static_assert(Declares<int (VPlotData::*)() const>(&VPlotData::GetPenStyle));
static_assert(Declares<void (VPlotData::*)(int, bool)>(&VPlotData::SetPenStyle));
static_assert(Declares<bool (VPlotData::*)() const>(&VPlotData::GetSymbolsShown));
static_assert(Declares<void (VPlotData::*)(bool, bool)>(&VPlotData::SetSymbolsShown));
static_assert(Declares<float (VPlotData::*)() const>(&VPlotData::GetSymbolSize));
static_assert(Declares<void (VPlotData::*)(float, bool)>(&VPlotData::SetSymbolSize));
static_assert(Declares<QColor (VPlotData::*)() const>(&VPlotData::GetSymbolColor));
static_assert(Declares<void (VPlotData::*)(const QColor&, bool)>(&VPlotData::SetSymbolColor));
static_assert(Declares<bool (VPlotData::*)() const>(&VPlotData::GetSymbolFilled));
static_assert(Declares<void (VPlotData::*)(bool)>(&VPlotData::SetSymbolFilled));
static_assert(Declares<int (VPlotData::*)() const>(&VPlotData::GetSymbolKind));
static_assert(Declares<void (VPlotData::*)(int)>(&VPlotData::SetSymbolKind));
static_assert(Declares<int (VPlotData::*)() const>(&VPlotData::GetSymbolInterval));
static_assert(Declares<void (VPlotData::*)(int, bool)>(&VPlotData::SetSymbolInterval));
static_assert(Declares<void (VPlotData::*)()>(&VPlotData::DataChanged));
static_assert(Declares<void (VPlotData::*)(QTextStream&, int) const>(&VPlotData::WriteAscii));

// Plots, line plots and contour plots share one WriteAscii signature, so a caller can write
// through a PlotDataBase pointer without knowing the kind of plot.
static_assert(Declares<void (VContourPlot::*)(QTextStream&, int) const>(&VContourPlot::WriteAscii));
static_assert(Declares<int (VContourPlot::*)() const>(&VContourPlot::GetColorMapId));
// Reports a bool, as do SetReversedColors, SetLogScale and SetValueRange below, whereas
// SetMeshShown and SetShadeModel return nothing. Turning one of these results into void would
// break callers that test it, and fails here first.
static_assert(Declares<bool (VContourPlot::*)(int, bool)>(&VContourPlot::SetColorBar));
static_assert(Declares<bool (VContourPlot::*)() const>(&VContourPlot::IsReversedColors));
static_assert(Declares<bool (VContourPlot::*)(bool, bool)>(&VContourPlot::SetReversedColors));
static_assert(Declares<bool (VContourPlot::*)() const>(&VContourPlot::IsMeshShown));
static_assert(Declares<void (VContourPlot::*)(bool)>(&VContourPlot::SetMeshShown));
static_assert(Declares<unsigned (VContourPlot::*)() const>(&VContourPlot::GetShadeModel));
static_assert(Declares<void (VContourPlot::*)(unsigned)>(&VContourPlot::SetShadeModel));
// Both answers come back through the references, so the caller needs two bool variables and cannot
// pass temporaries.
static_assert(Declares<void (VContourPlot::*)(bool&, bool&) const>(&VContourPlot::GetValueAvailability));
static_assert(Declares<bool (VContourPlot::*)() const>(&VContourPlot::IsLogScale));
static_assert(Declares<bool (VContourPlot::*)(bool)>(&VContourPlot::SetLogScale));
static_assert(Declares<bool (VContourPlot::*)() const>(&VContourPlot::IsSplitRegions));
// The range is written into the two references, while SetValueRange below takes its two limits by
// value. The leading unsigned is passed by value in both.
static_assert(Declares<void (VContourPlot::*)(unsigned, double&, double&) const>(&VContourPlot::GetDataRange));
static_assert(Declares<bool (VContourPlot::*)(unsigned, double, double, bool)>(&VContourPlot::SetValueRange));
static_assert(Declares<void (VContourPlot::*)(double&, double&) const>(&VContourPlot::GetCellDataRange));
static_assert(Declares<void (VContourPlot::*)(bool, bool)>(&VContourPlot::AssignColors));
// A raw pointer says nothing about ownership, and neither do these two lines; they only keep
// setter and getter on the same type.
static_assert(Declares<void (VContourPlot::*)(VGraphLayer*)>(&VContourPlot::SetLineoutLayer));
static_assert(Declares<VGraphLayer* (VContourPlot::*)() const>(&VContourPlot::GetLineoutLayer));
// Takes the template by non-const reference, so a const template or a temporary cannot be passed.
// The graph's own ApplyTemplate further down takes no arguments and is a separate operation.
static_assert(Declares<bool (VContourPlot::*)(VPTemplate&, VGLGraphWidget*)>(&VContourPlot::ApplyTemplate));
static_assert(Declares<void (VContourPlot::*)()>(&VContourPlot::ContourPropertiesChanged));
static_assert(Declares<void (VContourPlot::*)(VGLGraphWidget*, bool, int)>(&VContourPlot::DrawSelect));

// ---- Data sets, columns and regions
static_assert(Declares<DataSetBase* (*)(int)>(&FindDataSetById));
// Sets are named by number here, not by pointer, so a caller can hold on to a number after the set
// is gone. FindDataSetById then returns null, as the graph tests check.
static_assert(Declares<bool (*)(int, bool)>(&DeleteDataSetById));
static_assert(Declares<bool (*)(int)>(&DeleteUnusedDataSetsOfWidget));
static_assert(Declares<QString (DataSetBase::*)() const>(&DataSetBase::GetName));
static_assert(Declares<QString (DataSetBase::*)() const>(&DataSetBase::GetFileName));
static_assert(Declares<QString (DataSetBase::*)() const>(&DataSetBase::GetText));
static_assert(Declares<void (DataSetBase::*)(const QString&, bool)>(&DataSetBase::SetName));
// The graph is the first argument. The two strings have the same type, so exchanging their meaning
// would still build.
static_assert(std::is_constructible_v<DataSet, VGLGraphWidget*, const QString&, const QString&>);
// Returns null for a column number the set does not have, and warns about it; the graph tests try
// -5.
static_assert(Declares<DataColumn* (DataSet::*)(int) const>(&DataSet::GetColumn));
static_assert(Declares<DataColumn* (DataSet::*)() const>(&DataSet::GetXColumn));
static_assert(Declares<int (DataSet::*)() const>(&DataSet::GetXColumnIndex));
// The role is a plain int, matching what DataColumn::GetRole returns below.
static_assert(Declares<void (DataSet::*)(DataColumn*, int)>(&DataSet::SetColumnRole));
// A column can be renamed through its set or directly by DataColumn::SetName. Both entry points
// have to keep existing.
static_assert(Declares<void (DataSet::*)(DataColumn*, const QString&)>(&DataSet::RenameColumn));
// ResizeHint is named from outside the class, so it must stay a public nested type of DataSet.
static_assert(Declares<void (DataSet::*)(int, DataSet::ResizeHint)>(&DataSet::ResizeColumns));
static_assert(Declares<VPlotData* (DataSet::*)(int, VGLGraphWidget*)>(&DataSet::MakeLinePlot));
static_assert(Declares<void (DataSet::*)(QWidget*)>(&DataSet::SetTableView));
static_assert(Declares<QString (DataColumn::*)() const>(&DataColumn::GetName));
static_assert(Declares<void (DataColumn::*)(const QString&)>(&DataColumn::SetName));
static_assert(Declares<int (DataColumn::*)() const>(&DataColumn::GetRole));
// AddRegion and AddCellRegion have the same signature. These two lines notice a lost name, but not
// an exchange of the two bodies.
static_assert(Declares<void (ContourDataSet::*)(RegionData*)>(&ContourDataSet::AddRegion));
static_assert(Declares<void (ContourDataSet::*)(RegionData*)>(&ContourDataSet::AddCellRegion));

static_assert(Declares<int (RegionData::*)() const>(&RegionData::GetModelKind));
// The reference is part of the signature: returning the name by value would fail here. The
// reference refers to the region's own data, so callers must not keep it beyond the region's life.
static_assert(Declares<const QString& (RegionData::*)() const>(&RegionData::GetName));
static_assert(Declares<int (RegionData::*)() const>(&RegionData::GetValueLocation));
static_assert(Declares<int (RegionData::*)() const>(&RegionData::GetTag));
static_assert(Declares<bool (RegionData::*)() const>(&RegionData::HasSharedNodes));
// Arrays is a nested type that has to stay public. The two coordinate getters return it by
// reference, as do GetNodeValues and GetCellValues, so reading a large region copies nothing.
static_assert(Declares<const RegionData::Arrays& (RegionData::*)() const>(&RegionData::GetXArrays));
static_assert(Declares<const RegionData::Arrays& (RegionData::*)() const>(&RegionData::GetYArrays));
static_assert(Declares<int (RegionData::*)() const>(&RegionData::GetNumNodes));
static_assert(Declares<const std::vector<std::vector<double>>& (RegionData::*)() const>(&RegionData::GetNodeTables));
static_assert(Declares<const std::vector<unsigned>& (RegionData::*)() const>(&RegionData::GetCornerCounts));
// The signature is spelled with the full container type, so changing the index type, say from
// unsigned to int, fails here before it reaches code that loops over the indices.
static_assert(
    Declares<const std::vector<std::vector<unsigned>>& (RegionData::*)() const>(&RegionData::GetConnectivity));
static_assert(Declares<int (RegionData::*)() const>(&RegionData::GetConnectivityLength));
static_assert(Declares<const RegionData::Arrays& (RegionData::*)() const>(&RegionData::GetNodeValues));
static_assert(Declares<const RegionData::Arrays& (RegionData::*)() const>(&RegionData::GetCellValues));
static_assert(Declares<int (RegionData::*)() const>(&RegionData::GetColumnCount));
static_assert(Declares<int (RegionData::*)() const>(&RegionData::GetRowCount));
static_assert(Declares<int (RegionData::*)(int) const>(&RegionData::GetCellsPerRow));
static_assert(Declares<int (RegionData::*)(int) const>(&RegionData::GetCellsPerColumn));
// The cell is chosen by the const item and three numbers come back through the references, with
// the bool as a separate result. GetCellBounds below follows the same pattern with five. All the
// outputs are double, so a changed order among them would still build.
static_assert(
    Declares<bool (RegionData::*)(const SelectedItem&, double&, double&, double&) const>(&RegionData::GetCell));
static_assert(Declares<bool (RegionData::*)(const SelectedItem&, double&, double&, double&, double&, double&) const>(
    &RegionData::GetCellBounds));
// The two output arrays are raw pointers and no parameter carries their length. The caller has to
// provide enough room, and the type cannot check it.
static_assert(Declares<bool (RegionData::*)(int, int, double*, double*) const>(&RegionData::GetCellPolygon));
// Here the arrays are const double*, so they are input, the reverse of the pointers in
// GetCellPolygon.
static_assert(
    Declares<bool (RegionData::*)(const double*, const double*, int, int) const>(&RegionData::CellTouchesPolygon));

// ---- Colour maps, cascades, legends
static_assert(Declares<int (*)(const QString&)>(&GetColorBarId));
// Goes from number to name, while GetColorBarId goes from name to number. Their types differ, so
// swapping the two by mistake fails the build.
static_assert(Declares<QString (*)(int)>(&GetColorBarName));
static_assert(Declares<QPixmap (VColorBar::*)(int, int, bool, bool) const>(&VColorBar::MakePixmap));
// Four bool flags in a row: a fifth one fails here, but exchanging two of them does not. Anyone
// reordering flags has to check the callers by hand.
static_assert(Declares<bool (VCascade::*)(VPlotData*, bool, bool, bool, bool)>(&VCascade::RemovePlot));
// Needs the full definition of both classes, not just a declaration. It proves derivation only;
// is_base_of is true for a private base as well.
static_assert(std::is_base_of_v<VGraphTextBox, Legend>);
static_assert(std::is_base_of_v<VGraphTextBox, LegendContour>);

// ---- Graph widget
static_assert(std::is_constructible_v<VGLGraphWidget, QWidget*, const QString&, const QString&, const QString&, int,
                                      const char*>);
static_assert(Declares<void (VGLGraphWidget::*)(int)>(&VGLGraphWidget::SetCursorMode));
static_assert(Declares<int (VGLGraphWidget::*)() const>(&VGLGraphWidget::GetCursorMode));
// Neither way of choosing a layer reports failure. A null pointer or a number outside the layers
// leaves the active layer as it was, so a caller who needs to know must read it back.
static_assert(Declares<void (VGLGraphWidget::*)(VGraphLayer*)>(&VGLGraphWidget::SetActiveLayer));
static_assert(Declares<void (VGLGraphWidget::*)(int)>(&VGLGraphWidget::SetActiveLayerByNumber));
static_assert(Declares<VGraphLayer* (VGLGraphWidget::*)() const>(&VGLGraphWidget::GetLayerAtCursor));
static_assert(Declares<VGraphLayer* (VGLGraphWidget::*)(const QString&, const QString&, const QString&, int)>(
    &VGLGraphWidget::AddLayer));
// Returns nothing, unlike AddLayer, which hands back the new layer.
static_assert(Declares<void (VGLGraphWidget::*)(const QString&, const QString&, const QString&, int, bool)>(
    &VGLGraphWidget::AddTitledLayer));
// Returns the base type, so it can stand for a line or a contour plot. The two finders below
// return the concrete class and spare the caller a cast.
static_assert(Declares<PlotDataBase* (VGLGraphWidget::*)(int) const>(&VGLGraphWidget::FindPlot));
static_assert(Declares<VContourPlot* (VGLGraphWidget::*)(int) const>(&VGLGraphWidget::FindContourPlot));
// Three numbers of the same type: exchanging two of them at a call builds without complaint.
static_assert(Declares<VPlotData* (VGLGraphWidget::*)(int, int, int) const>(&VGLGraphWidget::FindLinePlot));
static_assert(Declares<void (VGLGraphWidget::*)(QList<int>&, int&) const>(&VGLGraphWidget::ListLinePlotDataSets));
// A const member of one graph, so it needs a widget to ask. The static CountDataSetUsers used in
// the graph tests looks across all graphs instead.
static_assert(Declares<int (VGLGraphWidget::*)(int) const>(&VGLGraphWidget::CountPlotsUsingDataSet));
static_assert(
    Declares<void (VGLGraphWidget::*)(int, const QList<int>&)>(&VGLGraphWidget::NotifyColumnsChanged));
// Takes the base class pointer, as RemovePlot below does, so both work for line and contour plots.
// The two differ in more than their flags: DeletePlot also takes a plot out of its layer, where
// RemovePlot refuses.
static_assert(Declares<bool (VGLGraphWidget::*)(PlotDataBase*, bool, bool, bool)>(&VGLGraphWidget::DeletePlot));
static_assert(Declares<void (VGLGraphWidget::*)(int, bool)>(&VGLGraphWidget::DeletePlotsOfDataSet));
static_assert(Declares<void (VGLGraphWidget::*)(int, int, bool)>(&VGLGraphWidget::DeleteLinePlotsOfColumn));
static_assert(Declares<bool (VGLGraphWidget::*)(PlotDataBase*, bool)>(&VGLGraphWidget::RemovePlot));
static_assert(Declares<bool (VGLGraphWidget::*)() const>(&VGLGraphWidget::GetDeleteUnusedDataSets));
static_assert(Declares<void (VGLGraphWidget::*)(bool)>(&VGLGraphWidget::SetDeleteUnusedDataSets));
static_assert(Declares<void (VGLGraphWidget::*)(bool, bool)>(&VGLGraphWidget::Rescale));
static_assert(Declares<void (VGLGraphWidget::*)()>(&VGLGraphWidget::RescaleAll));
static_assert(Declares<void (VGLGraphWidget::*)()>(&VGLGraphWidget::UpdateAll));
// A static member has an ordinary function pointer type, without the class in it. Making it
// non-static fails here, because callers without a graph at hand could no longer use it.
static_assert(Declares<void (*)()>(&VGLGraphWidget::UpdateAllVisibleGraphs));
static_assert(Declares<void (VGLGraphWidget::*)(const VVector3D&)>(&VGLGraphWidget::SetGraphOffset));
static_assert(Declares<void (VGLGraphWidget::*)(const VVector3D&)>(&VGLGraphWidget::SetGraphSize));
static_assert(Declares<void (VGLGraphWidget::*)(int, int)>(&VGLGraphWidget::LayoutTextBoxes));
static_assert(Declares<void (VGLGraphWidget::*)(const QString&)>(&VGLGraphWidget::SetTitle));
static_assert(Declares<void (VGLGraphWidget::*)(bool)>(&VGLGraphWidget::EnableHideTextItem));
static_assert(Declares<void (VGLGraphWidget::*)()>(&VGLGraphWidget::StartCrossHairs));
static_assert(Declares<void (VGLGraphWidget::*)(int, int)>(&VGLGraphWidget::DrawCrossHairs));
static_assert(Declares<void (VGLGraphWidget::*)(const QPoint&, const QPoint&)>(&VGLGraphWidget::DrawRubberBand));
static_assert(Declares<void (VGLGraphWidget::*)()>(&VGLGraphWidget::PickAtCursor));
static_assert(Declares<bool (VGLGraphWidget::*)()>(&VGLGraphWidget::ShowSelectedValue));
// The layer is only read, so it can be set up for drawing from code that holds it as const.
static_assert(Declares<void (VGLGraphWidget::*)(const VGraphLayer*)>(&VGLGraphWidget::SetLayerProjection));
static_assert(Declares<QImage (VGLGraphWidget::*)()>(&VGLGraphWidget::GrabGraphImage));
static_assert(Declares<int (VGLGraphWidget::*)()>(&VGLGraphWidget::RenderFeedback));
static_assert(Declares<void (VGLGraphWidget::*)(GLFeedbackPrinter*)>(&VGLGraphWidget::SetFeedbackPrinter));
static_assert(Declares<void (VGLGraphWidget::*)(bool)>(&VGLGraphWidget::SetPrintLabelFlag));
static_assert(Declares<void (*)(int)>(&VGLGraphWidget::SetFeedbackTextCount));
static_assert(Declares<void (VGLGraphWidget::*)(const QString&)>(&VGLGraphWidget::ShowHelp));
// Static, like GetHelpPath: the folder is stored for the class, so setting it once serves each
// graph.
static_assert(Declares<void (*)(const QString&)>(&VGLGraphWidget::SetPlotHelpPath));
static_assert(Declares<QString (*)()>(&VGLGraphWidget::GetHelpPath));
static_assert(Declares<void (VGLGraphWidget::*)(const QString&)>(&VGLGraphWidget::SetDirectory));
static_assert(Declares<QString (VGLGraphWidget::*)() const>(&VGLGraphWidget::GetDirectory));
static_assert(Declares<void (*)(const QPixmap*)>(&VGLGraphWidget::SetDialogIcon));
static_assert(Declares<QString (*)()>(&GetVeltarPlotVersion));
// Returned by value, so a caller may change its copy without disturbing the class-wide list.
static_assert(Declares<QList<QColor> (*)()>(&VGLGraphWidget::GetDefaultColorList));
static_assert(Declares<QList<int> (*)()>(&VGLGraphWidget::GetDefaultPenStyleList));
static_assert(Declares<bool (VGLGraphWidget::*)() const>(&VGLGraphWidget::HasShadeRegions));
static_assert(Declares<void (VGLGraphWidget::*)(QDataStream&) const>(&VGLGraphWidget::WriteLayers));
// The writers are const, so a graph can be saved while held by const reference. The added list of
// int separates WriteGraph from WriteLayers.
static_assert(Declares<void (VGLGraphWidget::*)(QDataStream&, const QList<int>&) const>(&VGLGraphWidget::WriteGraph));
static_assert(Declares<void (VGLGraphWidget::*)()>(&VGLGraphWidget::ApplyTemplate));
static_assert(Declares<void (VGLGraphWidget::*)(SelectedItem*)>(&VGLGraphWidget::ItemSelected));
static_assert(Declares<void (VGLGraphWidget::*)(double, double, double)>(&VGLGraphWidget::DataValueSelected));
// This is a signal; the graph tests spy on it through the same member pointer. A connection made
// with the SIGNAL macro would notice a changed signature only at run time, so this line brings the
// failure forward to the build.
static_assert(Declares<void (VGLGraphWidget::*)(int)>(&VGLGraphWidget::CursorModeChanged));
// The graph tests pass only the text, so the widget argument has a default value.
static_assert(Declares<void (*)(const QString&, QWidget*)>(&ShowPlotMessage));
// A static conversion that gets the axis as const, so it needs no layer object and cannot change
// the axis through the pointer. It and AxisNormalizedToData share one signature, so swapping them
// would go unnoticed here.
static_assert(Declares<double (*)(const VAxis*, double)>(&VGraphLayer::AxisDataToNormalized));
static_assert(Declares<double (*)(const VAxis*, double)>(&VGraphLayer::AxisNormalizedToData));

// ---- Layers
static_assert(Declares<VAxis* (VGraphLayer::*)(int) const>(&VGraphLayer::GetAxis));
static_assert(Declares<VVector3D (VGraphLayer::*)() const>(&VGraphLayer::GetOrigin));
static_assert(Declares<void (VGraphLayer::*)(const VVector3D&)>(&VGraphLayer::SetOrigin));
static_assert(Declares<VVector3D (VGraphLayer::*)() const>(&VGraphLayer::GetDataMin));
static_assert(Declares<VVector3D (VGraphLayer::*)() const>(&VGraphLayer::GetDataMax));
static_assert(Declares<PlotDataBase* (VGraphLayer::*)() const>(&VGraphLayer::GetFirstPlot));
static_assert(Declares<bool (VGraphLayer::*)() const>(&VGraphLayer::IsEmpty));
static_assert(Declares<bool (VGraphLayer::*)() const>(&VGraphLayer::IsCascade));
static_assert(Declares<void (VGraphLayer::*)()>(&VGraphLayer::MakeCascade));
static_assert(Declares<void (VGraphLayer::*)()>(&VGraphLayer::RemoveCascade));
// The general form takes any plot. AddLinePlot and AddContourPlot below are separate names, not
// overloads, so a call through a base pointer cannot land in them by accident.
static_assert(Declares<bool (VGraphLayer::*)(PlotDataBase*, bool, bool)>(&VGraphLayer::AddPlot));
static_assert(Declares<bool (VGraphLayer::*)(VPlotData*, const QColor&, bool, bool, bool, bool)>(
    &VGraphLayer::AddLinePlot));
static_assert(Declares<bool (VGraphLayer::*)(VContourPlot*, bool, bool, bool)>(&VGraphLayer::AddContourPlot));
// Seven flags follow the plot, and RemovePlots below takes seven without one. An eighth would fail
// here even with a default value, because the pointer type lists every parameter.
static_assert(Declares<bool (VGraphLayer::*)(PlotDataBase*, bool, bool, bool, bool, bool, bool, bool)>(
    &VGraphLayer::RemovePlot));
static_assert(
    Declares<bool (VGraphLayer::*)(bool, bool, bool, bool, bool, bool, bool)>(&VGraphLayer::RemovePlots));
static_assert(Declares<void (VGraphLayer::*)(bool)>(&VGraphLayer::RescaleAll));
static_assert(Declares<void (VGraphLayer::*)(bool, bool, bool, bool, bool)>(&VGraphLayer::Rescale));
static_assert(Declares<void (VGraphLayer::*)(bool, bool)>(&VGraphLayer::UndoZoom));
// Results come back through pointers, not references, so the outputs are visible at the call as
// addresses.
static_assert(Declares<void (VGraphLayer::*)(const SelectedItem*, double*, double*, double*) const>(
    &VGraphLayer::GetSelectedValue));
static_assert(Declares<void (VGraphLayer::*)(bool)>(&VGraphLayer::SetAutoscaleIntensity));
static_assert(Declares<void (VGraphLayer::*)(bool)>(&VGraphLayer::SetLegendShown));
static_assert(Declares<void (VGraphLayer::*)(int, bool)>(&VGraphLayer::ShowAxisTitle));
static_assert(Declares<bool (VGraphLayer::*)(int) const>(&VGraphLayer::IsTextBoxShown));
static_assert(Declares<void (VGraphLayer::*)(const QString&)>(&VGraphLayer::SetXAxisTitle));
static_assert(Declares<void (VGraphLayer::*)(const QString&)>(&VGraphLayer::SetYAxisTitle));
static_assert(Declares<void (VGraphLayer::*)(VGraphLayer*, int)>(&VGraphLayer::SetXLinkLayer));
static_assert(Declares<void (VGraphLayer::*)(VGraphLayer*, int)>(&VGraphLayer::SetYLinkLayer));
static_assert(Declares<void (VGraphLayer::*)()>(&VGraphLayer::AboutToChangeAxisData));
static_assert(Declares<void (VGraphLayer::*)()>(&VGraphLayer::AxisDataChanged));
// The layer's parts are written by separate const methods. Only the header writer does without the
// list of int that WriteLegendSettings and WritePlots take.
static_assert(Declares<void (VGraphLayer::*)(QDataStream&) const>(&VGraphLayer::WriteLayerHeader));
static_assert(
    Declares<void (VGraphLayer::*)(QDataStream&, const QList<int>&) const>(&VGraphLayer::WriteLegendSettings));
static_assert(Declares<void (VGraphLayer::*)(QDataStream&, const QList<int>&) const>(&VGraphLayer::WritePlots));

// ---- Axes
static_assert(Declares<bool (VAxis::*)(int, bool)>(&VAxis::SetScaleType));
static_assert(Declares<void (VAxis::*)(int)>(&VAxis::SetPosition));
// AxisData has a setter of the same name and signature below. They belong to different classes, so
// each needs its own line.
static_assert(Declares<void (VAxis::*)(double)>(&VAxis::SetMajorTickSpacing));
static_assert(Declares<void (VAxis::*)()>(&VAxis::SetDefaultTicks));
static_assert(Declares<void (VAxis::*)()>(&VAxis::AlignFirstTick));
static_assert(Declares<void (VAxis::*)(const QFont&)>(&VAxis::SetTickLabelFont));
static_assert(Declares<void (VAxis::*)()>(&VAxis::ResetTickLabelFont));
// Takes the settings by const reference, so the caller's AxisData is left unchanged and can be
// applied to several axes.
static_assert(Declares<void (VAxis::*)(const AxisData&)>(&VAxis::SetAxisData));
// The three axis writers share one signature, so a call to the wrong one builds and would only
// show in the written stream.
static_assert(Declares<void (VAxis::*)(QDataStream&, const QList<int>&, int) const>(&VAxis::WriteAxisSettings));
static_assert(Declares<void (VAxis::*)(QDataStream&, const QList<int>&, int) const>(&VAxis::WriteTickSettings));
static_assert(
    Declares<void (VAxis::*)(QDataStream&, const QList<int>&, int) const>(&VAxis::WriteTickLabelSettings));
static_assert(Declares<void (AxisData::*)(double)>(&AxisData::SetMin));
static_assert(Declares<void (AxisData::*)(double)>(&AxisData::SetMax));
// Easily confused with SetFixedMin below: this takes a bool, that one a double, and the two types
// convert to each other silently. SetMinFixed(0.5) would pass true, and SetFixedMin(true) would
// pass 1.0. The same goes for the pair for the maximum.
static_assert(Declares<void (AxisData::*)(bool)>(&AxisData::SetMinFixed));
static_assert(Declares<void (AxisData::*)(bool)>(&AxisData::SetMaxFixed));
static_assert(Declares<void (AxisData::*)(double)>(&AxisData::SetFixedMin));
static_assert(Declares<void (AxisData::*)(double)>(&AxisData::SetFixedMax));
static_assert(Declares<void (AxisData::*)(int)>(&AxisData::SetTickType));
static_assert(Declares<void (AxisData::*)(double)>(&AxisData::SetMajorTickSpacing));
static_assert(Declares<void (AxisData::*)(bool)>(&AxisData::SetFixedTickSpacing));
// Both minor tick setters take an int under different names, so these lines keep the names apart
// but cannot tell which of them a caller meant.
static_assert(Declares<void (AxisData::*)(int)>(&AxisData::SetLogMinorTicks));
static_assert(Declares<void (AxisData::*)(int)>(&AxisData::SetNumMinorTicks));

// ---- Text boxes, selection, shade regions, copy buffer, printing
static_assert(Declares<void (VGraphTextBox::*)(bool)>(&VGraphTextBox::SetSelected));
static_assert(Declares<void (VGraphTextBox::*)(int, int)>(&VGraphTextBox::Relayout));
static_assert(Declares<void (VGraphTextBox::*)()>(&VGraphTextBox::SimulateDoubleClick));
static_assert(Declares<void (VGraphTextBox::*)(QPainter*)>(&VGraphTextBox::DrawToPainter));
// Four const writers with the same signature, each taking only the stream. Whoever reads the data
// back has to follow the order in which they were called, which no type records.
static_assert(Declares<void (VGraphTextBox::*)(QDataStream&) const>(&VGraphTextBox::WriteFont));
static_assert(Declares<void (VGraphTextBox::*)(QDataStream&) const>(&VGraphTextBox::WritePlacement));
static_assert(Declares<void (VGraphTextBox::*)(QDataStream&) const>(&VGraphTextBox::WriteLines));
static_assert(Declares<void (VGraphTextBox::*)(QDataStream&) const>(&VGraphTextBox::WriteSettings));
static_assert(Declares<void (SelectedItem::*)()>(&SelectedItem::Clear));
// Copies from the const item into the argument, so the target stands on the right. A plain copy of
// the graph's selection stays linked to it, as the cursor mode test shows.
static_assert(Declares<void (SelectedItem::*)(SelectedItem&) const>(&SelectedItem::CopyTo));
// Callers can fill a ShadeRegion with a braced list of values. Adding a private field, a virtual
// function or a constructor of its own would take that away and fail here.
static_assert(std::is_aggregate_v<ShadeRegion>);
static_assert(Declares<void (VTableCopyBuffer::*)()>(&VTableCopyBuffer::ClearRows));
// Checks only that an int and a widget pointer are accepted, in that order.
static_assert(std::is_constructible_v<GLFeedbackPrinter, int, QWidget*>);

}  // namespace
