/*
 * Builds the LSP page from a two-column species list, a hot-electron check box and the shared page
 * buttons. The constructor creates the widgets, then sets the texts through languageChange and
 * connects the page buttons last. It puts no species in the list; the rows and the check box's
 * state come from a subclass.
 */
#include "setup/pic_params_wgt.h"

#include "setup/form_widgets.h"
#include "setup/page_frame.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "PICParamsWgt";

}  // namespace

PICParamsWgt::PICParamsWgt(QWidget* parent, const QString& name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    resize(481, 432);
    auto* column = new QVBoxLayout(this);
    m_LSPGroupBox = Named(new QGroupBox(this), "m_LSPGroupBox");
    auto* groupColumn = new QVBoxLayout(m_LSPGroupBox);
    textLabel1 = Named(new QLabel(m_LSPGroupBox), "textLabel1");
    m_speciesListView = Named(new QTreeWidget(m_LSPGroupBox), "m_speciesListView");
    // A flat, display-only list: no expand arrows, no selection and no editing in place.
    m_speciesListView->setRootIsDecorated(false);
    m_speciesListView->setSelectionMode(QAbstractItemView::NoSelection);
    m_speciesListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_speciesListView->setColumnCount(2);
    // Applies to both columns, which share the width equally and can't be resized by the user.
    m_speciesListView->header()->setSectionResizeMode(QHeaderView::Stretch);
    groupColumn->addWidget(textLabel1);
    groupColumn->addWidget(m_speciesListView);
    m_includeHotElectronsCheckBox = Named(new QCheckBox(this), "m_includeHotElectronsCheckBox");
    column->addWidget(m_LSPGroupBox, 1);
    column->addWidget(m_includeHotElectronsCheckBox);
    AddPageButtonFrame(this, column);
    languageChange();
    ConnectPageButtons(this);
}

void PICParamsWgt::languageChange()
{
    setWindowTitle(QStringLiteral("LSP Parameters"));
    m_LSPGroupBox->setTitle(QStringLiteral("LSP PIC File Parameters"));
    textLabel1->setText(QStringLiteral("Species in the LSP PIC file"));
    // The second title is only the starting one: PICParamsWgtImpl::TitleValueColumn changes it for
    // LSP-2 files, and another call of this method would bring "Atomic Weight" back.
    m_speciesListView->setHeaderLabels({QStringLiteral("Species Type"), QStringLiteral("Atomic Weight")});
    m_includeHotElectronsCheckBox->setText(QStringLiteral("Include Hot Electrons"));
}

void PICParamsWgt::OnHelpButton() { ReportNotImplemented(kForm, "OnHelpButton()"); }
void PICParamsWgt::OnBackButton() { ReportNotImplemented(kForm, "OnBackButton()"); }
void PICParamsWgt::OnNextButton() { ReportNotImplemented(kForm, "OnNextButton()"); }
