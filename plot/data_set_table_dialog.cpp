#include "plot/big_data_table.h"
#include "plot/data_column.h"
#include "plot/data_set.h"
#include "plot/data_set_dialogs.h"
#include "plot/data_set_registry.h"
#include "plot/data_set_table_model.h"
#include "plot/data_table_menus.h"
#include "plot/graph_menus.h"
#include "plot/graph_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

#include <functional>

namespace {

// Signals carry (first, count) within a limit; anything else is a
// programming error, asserted in debug builds and ignored otherwise.
bool IsRangeWithin(int first, int count, int limit)
{
    const bool within = first >= 0 && count >= 0 && first + count <= limit;
    Q_ASSERT(within);
    return within;
}

}  // namespace

// ---- The form

DlgViewTableBase::DlgViewTableBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name != nullptr ? name : "DlgViewTableBase"));
    setModal(modal);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("DlgViewTableBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    m_tableFrame = new QFrame(this);
    m_tableFrame->setObjectName(QStringLiteral("m_tableFrame"));
    m_tableFrame->setFrameShape(QFrame::StyledPanel);
    m_tableFrame->setFrameShadow(QFrame::Raised);
    m_tableFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_tableFrameLayout = new QGridLayout(m_tableFrame);
    m_tableFrameLayout->setObjectName(QStringLiteral("m_tableFrameLayout"));
    m_tableFrameLayout->setContentsMargins(11, 11, 11, 11);
    m_tableFrameLayout->setSpacing(6);
    m_tableFrameLayout->addItem(new QSpacerItem(2, 2, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0);
    grid->addWidget(m_tableFrame, 1, 0, 2, 1);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("m_closeButton"));
    grid->addWidget(m_closeButton, 2, 1, Qt::AlignBottom);
    languageChange();
    resize(minimumSizeHint().expandedTo(QSize(501, 483)));
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void DlgViewTableBase::languageChange()
{
    setWindowTitle(QStringLiteral("DlgViewTableBase"));
    m_closeButton->setText(QStringLiteral("Close"));
}

// ---- The window

DlgViewTable::DlgViewTable(DataSet* set, VGLGraphWidget* graph, const char* name, bool modal,
                           Qt::WindowFlags flags)
    : DlgViewTableBase(graph, name != nullptr ? name : "DlgViewTable", modal, flags),
      m_dataSetId(set != nullptr ? set->GetId() : -1),
      m_graphWidget(graph),
      m_cells(new DataSetTableModel(m_dataSetId, nullptr)),
      m_table(new VGraphDataTable(false, m_tableFrame, "dataTable", m_cells))
{
    setEnabled(true);
    m_tableFrameLayout->addWidget(m_table, 1, 0);
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        setWindowIcon(QIcon(*icon));
    }
    if (set != nullptr) {
        m_table->SetXColumn(set->GetXColumnIndex());
        set->SetTableView(this);
    }
    m_table->SetHeaderMenus(true);
    FillTable();
    ConnectTable();
    CreateMenuBar();
}

DataSet* DlgViewTable::GetDataSet() const
{
    return dynamic_cast<DataSet*>(FindDataSetById(m_dataSetId));
}

void DlgViewTable::FillTable()
{
    const DataSet* set = GetDataSet();
    if (set == nullptr || set->GetColumns().isEmpty()) {
        return;
    }
    // The cells are read from the columns as the table shows them.
    m_cells->Load();
    RefreshHeaderLabels();
    m_table->verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(
        QStringLiteral("W") + QString::number(m_table->GetRowCount()) + QStringLiteral("W")));
    // Each column is fitted to the widest of the first rows, of a sample of
    // all rows and of its smallest and largest value.
    m_table->resizeColumnsToContents();
}

void DlgViewTable::RefreshHeaderLabels()
{
    const DataSet* set = GetDataSet();
    if (set == nullptr) {
        return;
    }
    const QList<DataColumn*>& columns = set->GetColumns();
    for (int i = 0; i < int(columns.size()) && i < m_table->GetColumnCount(); ++i) {
        m_table->SetHeaderLabel(i, DlgDatasets::ColumnLabel(columns[i]));
    }
}

void DlgViewTable::ConnectTable()
{
    m_table->SetCopyBuffer(m_graphWidget->GetCopyBuffer());
    m_table->SetHelpPath(VGLGraphWidget::GetHelpPath());
    connect(m_table, &BigDataTable::valueChanged, this, &DlgViewTable::DataChanged);
    connect(m_table, &BigDataTable::RowsDeleted, this, &DlgViewTable::UpdateRowsForDelete);
    connect(m_table, &BigDataTable::RowsInserted, this, &DlgViewTable::UpdateRowsForInsert);
    connect(m_table, &BigDataTable::RowAdded, this, &DlgViewTable::UpdateRowsForAdd);
    connect(m_table, &BigDataTable::RowDataChanged, this, &DlgViewTable::ChangeRowData);
    connect(m_table, &BigDataTable::ColumnsInserted, this, &DlgViewTable::UpdateColsForInsert);
    connect(m_table, &BigDataTable::ColumnsDeleted, this, &DlgViewTable::UpdateColsForDelete);
    connect(m_table, &BigDataTable::ColumnDataChanged, this, &DlgViewTable::ChangeColData);
    connect(m_table, &VGraphDataTable::ColumnIsX, this, &DlgViewTable::SetColumnIsX);
}

void DlgViewTable::CreateMenuBar()
{
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    QMenu* edit = new BigDataTableMenuEdit(m_table, bar, nullptr);
    edit->setTitle(QStringLiteral("Edit"));
    QMenu* rows = new BigDataTableMenuRows(m_table, bar, nullptr);
    rows->setTitle(QStringLiteral("Rows"));
    QMenu* columns = new VGraphDataTableMenuCols(m_table, bar, nullptr);
    columns->setTitle(QStringLiteral("Columns"));
    bar->addMenu(edit);
    bar->addMenu(rows);
    bar->addMenu(columns);
    layout()->setMenuBar(bar);
    bar->show();
}

void DlgViewTable::TellGraphsOfChange(const std::function<void(VGLGraphWidget& graph, int dataSetId)>& tell)
{
    DataSet* set = GetDataSet();
    if (set == nullptr) {
        return;
    }
    set->MarkChanged();
    // Every graph that shows the set, not only this window's: two graphs of
    // one set never draw different values.
    for (VGLGraphWidget* graph : VGLGraphWidget::GraphsUsingDataSet(set->GetId())) {
        tell(*graph, set->GetId());
        graph->UpdateAll();
    }
}

void DlgViewTable::NotifyColumnsChanged(const QList<int>& columnIds)
{
    TellGraphsOfChange([&columnIds](VGLGraphWidget& graph, int dataSetId) {
        graph.NotifyColumnsChanged(dataSetId, columnIds);
    });
}

void DlgViewTable::NotifyRowsReplaced(const QList<int>& columnIds, int first, int removed, int inserted)
{
    TellGraphsOfChange([&](VGLGraphWidget& graph, int dataSetId) {
        graph.NotifyPointsReplaced(dataSetId, columnIds, first, removed, inserted);
    });
}

QList<int> DlgViewTable::CollectColumnIds(int first, int count) const
{
    QList<int> ids;
    if (const DataSet* set = GetDataSet()) {
        for (int i = first; i < first + count && i < int(set->GetColumns().size()); ++i) {
            ids.append(set->GetColumns()[i]->GetId());
        }
    }
    return ids;
}

void DlgViewTable::RefillDataSetList()
{
    VMenuView* view = m_graphWidget->GetMenuView();
    if (DlgDatasets* list = view != nullptr ? view->GetDatasetsDialog() : nullptr) {
        list->FillList();
    }
}

// ---- Slots

void DlgViewTable::DataChanged(int row, int column)
{
    const DataSet* set = GetDataSet();
    if (set == nullptr || !IsRangeWithin(column, 1, int(set->GetColumns().size())) ||
        !IsRangeWithin(row, 1, m_table->GetRowCount())) {
        return;
    }
    NotifyRowsReplaced({set->GetColumns()[column]->GetId()}, row, 1, 1);
}

void DlgViewTable::UpdateRowsForDelete(int first, int count)
{
    if (IsRangeWithin(first, 0, m_table->GetRowCount()) && count >= 0) {
        NotifyRowsReplaced(CollectColumnIds(0, m_table->GetColumnCount()), first, count, 0);
    }
}

void DlgViewTable::UpdateRowsForInsert(int first, int count)
{
    if (IsRangeWithin(first, count, m_table->GetRowCount())) {
        NotifyRowsReplaced(CollectColumnIds(0, m_table->GetColumnCount()), first, 0, count);
    }
}

void DlgViewTable::UpdateRowsForAdd()
{
    // The table appended the row's missing values to the columns; an empty
    // row draws nothing new, so no graph is told.
    if (DataSet* set = GetDataSet()) {
        set->MarkChanged();
    }
}

void DlgViewTable::ChangeRowData(int first, int count)
{
    if (IsRangeWithin(first, count, m_table->GetRowCount())) {
        NotifyRowsReplaced(CollectColumnIds(0, m_table->GetColumnCount()), first, count, count);
    }
}

void DlgViewTable::UpdateColsForInsert(int first, int count)
{
    DataSet* set = GetDataSet();
    if (set == nullptr || !IsRangeWithin(first, count, int(set->GetColumns().size())) ||
        !IsRangeWithin(first, count, m_table->GetColumnCount())) {
        return;
    }
    // The table made the set's columns with the change.
    for (int i = first; i < first + count; ++i) {
        set->GetColumns()[i]->SetName(m_table->GetHeaderLabel(i));
    }
    set->MarkChanged();
    m_table->SetXColumn(set->GetXColumnIndex());
    RefillDataSetList();
}

void DlgViewTable::UpdateColsForDelete(int first, int count)
{
    DataSet* set = GetDataSet();
    if (set == nullptr || !IsRangeWithin(first, count, int(set->GetColumns().size()))) {
        return;
    }
    const QList<int> deleted = CollectColumnIds(first, count);
    for (const int id : deleted) {
        m_graphWidget->DeleteLinePlotsOfColumn(set->GetId(), id, true);
    }
    for (int i = 0; i < count; ++i) {
        set->RemoveColumn(set->GetColumns()[first]);
    }
    m_table->SetXColumn(set->GetXColumnIndex());
    RefillDataSetList();
    m_graphWidget->UpdateAll();
    // Another graph's plots of the columns stay, drawing nothing.
    NotifyColumnsChanged(deleted);
}

void DlgViewTable::ChangeColData(int first, int count)
{
    const DataSet* set = GetDataSet();
    if (set == nullptr || !IsRangeWithin(first, count, int(set->GetColumns().size())) ||
        !IsRangeWithin(first, count, m_table->GetColumnCount())) {
        return;
    }
    NotifyColumnsChanged(CollectColumnIds(first, count));
}

void DlgViewTable::SetColumnIsX(int column)
{
    DataSet* set = GetDataSet();
    if (set == nullptr || !IsRangeWithin(column, 1, int(set->GetColumns().size()))) {
        return;
    }
    set->SetColumnRole(set->GetColumns()[column], 0);
    set->MarkChanged();
    RefreshHeaderLabels();
    RefillDataSetList();
    m_table->SetXColumn(column);
    m_table->EnableActions();
}
