/*
 * Lets the user pick plots from a tree of layers and hands the choice back as a list. The base
 * form creates the controls and routes their signals to virtual slots, which DlgSaveData
 * overrides. DlgSaveData fills the tree once, when it is constructed, storing plot ids in the
 * rows. Each selection change updates the Save button, and Save turns the selected rows' ids back
 * into plots before it closes the dialog. The caller reads the chosen plots after that; no file is
 * written here.
 */
#include "plot/save_dialogs.h"

#include "plot/graph_layer.h"
#include "plot/graph_widget.h"
#include "plot/plot_data.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

DlgSaveDataBase::DlgSaveDataBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name falls back to the form's own name, which a derived dialog then carries as well.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgSaveDataBase"));
    setModal(modal);
    setSizeGripEnabled(true);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("DlgSaveDataBaseLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    auto* listBox = new QVBoxLayout;
    listBox->setObjectName(QStringLiteral("layout8"));
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    lstViewPlots = new QTreeWidget(this);
    lstViewPlots->setObjectName(QStringLiteral("lstViewPlots"));
    lstViewPlots->setColumnCount(1);
    lstViewPlots->setMinimumWidth(150);
    lstViewPlots->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstViewPlots->setRootIsDecorated(true);
    listBox->addWidget(textLabel1);
    listBox->addWidget(lstViewPlots);
    grid->addLayout(listBox, 0, 0);

    auto* selectBox = new QVBoxLayout;
    selectBox->setObjectName(QStringLiteral("layout9"));
    buttonAll = new QPushButton(this);
    buttonAll->setObjectName(QStringLiteral("buttonAll"));
    buttonNone = new QPushButton(this);
    buttonNone->setObjectName(QStringLiteral("buttonNone"));
    // Expanding spacers above and below keep the two buttons in the vertical middle beside the
    // list.
    selectBox->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    selectBox->addWidget(buttonAll);
    selectBox->addWidget(buttonNone);
    selectBox->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    grid->addLayout(selectBox, 0, 2);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("Layout1"));
    buttonHelp = new QPushButton(this);
    buttonHelp->setObjectName(QStringLiteral("buttonHelp"));
    buttonHelp->setAutoDefault(true);
    buttonSave = new QPushButton(this);
    buttonSave->setObjectName(QStringLiteral("buttonSave"));
    buttonSave->setAutoDefault(true);
    buttonSave->setDefault(true);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    buttons->addWidget(buttonHelp);
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(buttonSave);
    buttons->addWidget(buttonCancel);
    grid->addLayout(buttons, 1, 0, 1, 3);

    // The labels and buttons must all exist by now, because their texts are set here. It also has
    // to come before the resize, whose minimum size hint depends on those texts. During
    // construction the call reaches this class's version, not an override.
    languageChange();
    resize(QSize(317, 306).expandedTo(minimumSizeHint()));

    // The lambdas call virtual slots when the signal arrives, long after construction, so a
    // derived dialog's overrides run without connecting anything again.
    connect(buttonSave, &QPushButton::clicked, this, [this] { FillSaveList(); });
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttonHelp, &QPushButton::clicked, this, [this] { SelectDataHelp(); });
    connect(buttonAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(buttonNone, &QPushButton::clicked, this, [this] { SelectNone(); });
    connect(lstViewPlots, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { EnableSave(item); });
    // Keyboard selection counts as well as clicks.
    connect(lstViewPlots, &QTreeWidget::itemSelectionChanged, this,
            [this] { EnableSave(lstViewPlots->currentItem()); });
}

void DlgSaveDataBase::languageChange()
{
    setWindowTitle(tr("Select Plot Data To Save"));
    textLabel1->setText(tr("Plot data available:"));
    lstViewPlots->setHeaderLabels({tr("Column 1")});
    buttonAll->setText(tr("Select All"));
    buttonNone->setText(tr("Select None"));
    buttonHelp->setText(tr("&Help"));
    buttonHelp->setShortcut(QKeySequence(QStringLiteral("F1")));
    buttonSave->setText(tr("&Save"));
    buttonSave->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    buttonCancel->setText(tr("&Cancel"));
}

void DlgSaveDataBase::SelectAll()
{
    qWarning("DlgSaveDataBase::SelectAll(): Not implemented yet");
}

void DlgSaveDataBase::SelectNone()
{
    qWarning("DlgSaveDataBase::SelectNone(): Not implemented yet");
}

void DlgSaveDataBase::FillSaveList()
{
    qWarning("DlgSaveDataBase::FillSaveList(): Not implemented yet");
}

void DlgSaveDataBase::SelectDataHelp()
{
    qWarning("DlgSaveDataBase::SelectDataHelp(): Not implemented yet");
}

void DlgSaveDataBase::EnableSave(QTreeWidgetItem*)
{
    qWarning("DlgSaveDataBase::EnableSave(QListViewItem*): Not implemented yet");
}

// The graph serves both as the parent widget and as the source of the rows. Save starts disabled
// because newly made rows are not selected.
DlgSaveData::DlgSaveData(VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgSaveDataBase(graph, name, modal, flags), graph_(graph)
{
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        setWindowIcon(*icon);
    }
    lstViewPlots->header()->hide();
    lstViewPlots->setSortingEnabled(false);
    FillRows();
    buttonSave->setEnabled(false);
}

void DlgSaveData::FillRows()
{
    // Without a graph the tree stays empty, so Save can never become enabled.
    if (graph_ == nullptr) {
        return;
    }
    for (VGraphLayer* layer : graph_->GetLayers()) {
        auto* layerRow = new QTreeWidgetItem(lstViewPlots, {layer->GetName()});
        // Leaving out the selectable flag keeps a click from selecting the layer, and it is also
        // how PlotRows tells layer rows from plot rows.
        layerRow->setFlags(Qt::ItemIsEnabled);
        for (int id : layer->GetPlotIds()) {
            // The cast gives null for an id that is not found and for a plot of another kind. Such
            // ids get no row, so a layer can appear without children.
            if (auto* plot = qobject_cast<VPlotData*>(graph_->FindPlot(id))) {
                auto* row = new QTreeWidgetItem(layerRow, {plot->GetLegendText()});
                // The row keeps the id rather than a pointer, and FillSaveList looks the plot up
                // again when Save is pressed.
                row->setData(0, Qt::UserRole, id);
            }
        }
        layerRow->setExpanded(true);
    }
}

QList<QTreeWidgetItem*> DlgSaveData::PlotRows() const
{
    QList<QTreeWidgetItem*> rows;
    // The iterator visits each layer row and then its children, so the result lists the first
    // layer's plots before the second layer's. It yields null past the last row.
    for (QTreeWidgetItemIterator it(lstViewPlots); *it != nullptr; ++it) {
        const Qt::ItemFlags flags = (*it)->flags();
        if (flags.testFlag(Qt::ItemIsSelectable) && flags.testFlag(Qt::ItemIsEnabled)) {
            rows.append(*it);
        }
    }
    return rows;
}

// Changing a row's selection can also run EnableSave through the selection signal; the last
// statement sets the final state, which stays off when there are no plot rows to select.
void DlgSaveData::SelectPlotRows(bool selected)
{
    for (QTreeWidgetItem* row : PlotRows()) {
        row->setSelected(selected);
    }
    lstViewPlots->viewport()->update();
    buttonSave->setEnabled(selected && !PlotRows().isEmpty());
}

void DlgSaveData::SelectAll()
{
    SelectPlotRows(true);
}

void DlgSaveData::SelectNone()
{
    SelectPlotRows(false);
}

void DlgSaveData::EnableSave(QTreeWidgetItem*)
{
    // The item passed in is ignored, because a click may just as well deselect a row. The whole
    // list is checked, and one selected plot row is enough.
    const QList<QTreeWidgetItem*> rows = PlotRows();
    buttonSave->setEnabled(
        std::any_of(rows.begin(), rows.end(), [](const QTreeWidgetItem* row) { return row->isSelected(); }));
}

void DlgSaveData::FillSaveList()
{
    for (QTreeWidgetItem* row : PlotRows()) {
        if (!row->isSelected()) {
            continue;
        }
        // The graph needs no null check here, since rows exist only if FillRows had one. A plot
        // that can no longer be found is left out without a message.
        if (auto* plot = qobject_cast<VPlotData*>(graph_->FindPlot(row->data(0, Qt::UserRole).toInt()))) {
            chosenPlots_.append(plot);
        }
    }
    accept();
}

void DlgSaveData::SelectDataHelp()
{
    // Help does nothing when no help folder is set or there is no graph to show the page.
    const QString folder = VGLGraphWidget::GetHelpPath();
    if (!folder.isEmpty() && graph_ != nullptr) {
        graph_->ShowHelp(folder + QStringLiteral("/dialogs/save_plot_data.html"));
    }
}
