// The table editor's plot of its complete rows and the formula that fills
// its second column.

#include "setup/file_reading_table_impl.h"

#include "setup/main_window_services.h"
#include "setup/table_plot.h"
#include "setup/validated_table.h"
#include "workspace/workspace_messages.h"

#include <QTableWidget>
#include <QTableWidgetItem>

#include <muParser.h>

namespace {

// Factor from seconds to the nanoseconds of the plot's axis; an x of 2e-9 s is drawn at 2.
constexpr double kNanosecondsPerSecond = 1e9;
const QString kTimeAxisTitle = QStringLiteral("Time (ns)");

// Falls back to the one-based column number where the grid has no header item, so column 1 gives
// "2" and its plot line still has a name.
QString HeaderText(const QTableWidget* table, int column)
{
    const QTableWidgetItem* header = table->horizontalHeaderItem(column);
    return header != nullptr ? header->text() : QString::number(column + 1);
}

}  // namespace

void FileReadingTableImpl::PlotTableData()
{
    TablePlotterFactory* factory = mainWindow_.GetTablePlotterFactory();
    if (factory == nullptr)
        return;
    // Every line is drawn over the same complete rows.
    const std::vector<std::vector<double>> rows = CompleteRows();
    if (rows.size() < 2) {
        workspace_messages::ShowWarning(QStringLiteral("Plotting of datasets with < 2 valid points not supported."));
        return;
    }
    // x of a table in nanoseconds passes unchanged; the axis title is the same for both units.
    const double xScale = timeUnit_ == TableTimeUnit::Seconds ? kNanosecondsPerSecond : 1.0;
    QString yTitle = title_;
    // Drops one trailing colon, so the title "Pulse:" gives the graph title "Pulse vs. Time (ns)".
    if (yTitle.endsWith(QLatin1Char(':')))
        yTitle.chop(1);

    TablePlotRequest request;
    request.xTitle = kTimeAxisTitle;
    request.yTitle = yTitle;
    request.graphTitle = yTitle + QStringLiteral(" vs. ") + kTimeAxisTitle;
    request.helpFolder = mainWindow_.GetDidevodDir() + QStringLiteral("doc/html");
    const QColor colors[] = {Qt::blue, Qt::red};
    // Column 0 is x; column 1 takes the first colour and column 2 the second. A wider table would
    // need more colours here.
    for (int column = 1; column < numColumns_; ++column) {
        TablePlotLine line;
        line.name = HeaderText(m_mainTable, column);
        line.color = colors[column - 1];
        for (const std::vector<double>& row : rows) {
            line.x.push_back(row[0] * xScale);
            line.y.push_back(row[static_cast<size_t>(column)]);
        }
        request.lines.push_back(std::move(line));
    }
    // The window is made at the first plot and kept; later plots hand it a new request.
    if (!plotWindow_)
        plotWindow_ = factory->Create(this, mainWindow_.GetApplicationIcon());
    plotWindow_->Show(request);
}

bool FileReadingTableImpl::ApplyYExpression(const QString& expression, bool applyToRange, double min, double max)
{
    // With x alone there is no column to fill, and this false comes without a message.
    if (numColumns_ < 2)
        return false;
    try {
        parser_->ClearVar();
        // The parser keeps the address of parserX_, so the formula is set once and Eval() reads
        // whatever x was stored just before it.
        parser_->DefineVar("x", &parserX_);
        parser_->SetExpr(expression.toLatin1().toStdString());
        for (int row = 0; row < m_mainTable->rowCount(); ++row) {
            double x = 0.0;
            if (validatedTable_->GetCellValue(row, 0, &x) != 0)
                continue;
            if (applyToRange && (x < min || x > max))
                continue;
            parserX_ = x;
            validatedTable_->SetCellValue(row, 1, parser_->Eval());
        }
    } catch (const mu::Parser::exception_type& error) {
        workspace_messages::ShowWarning(QString::fromStdString(error.GetMsg()));
        return false;
    }
    return true;
}
