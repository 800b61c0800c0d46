/*
 * Sets up a graph's non-modal data-set list and the table dialog, which registers itself with its
 * set.
 */
#include "plot/data_set_dialogs.h"

#include "plot/data_set.h"
#include "plot/graph_widget.h"

DlgDatasets::DlgDatasets(VGLGraphWidget* graph, const char* name) : QDialog(graph), graph_(graph)
{
    setObjectName(QString::fromLatin1(name));
    setModal(false);
}

void DlgDatasets::FillList() {}

DlgViewTable::DlgViewTable(DataSet* set, VGLGraphWidget* graph, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(graph, flags), set_(set)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    // The set holds one window, so a later dialog replaces an earlier one there.
    if (set != nullptr) {
        set->SetTableView(this);
    }
}
