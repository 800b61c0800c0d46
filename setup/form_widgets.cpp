/*
 * Small helpers that create, set up and arrange the widgets of the setup forms.
 */
#include "setup/form_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtGlobal>

QLabel* NamedRowLabel(QWidget* parent, const char* name)
{
    QLabel* label = Named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* NamedReadOnlyEdit(QWidget* parent, const char* name)
{
    QLineEdit* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

void ReportNotImplemented(const char* formClass, const char* slotSignature)
{
    qWarning("%s::%s: Not implemented yet", formClass, slotSignature);
}

void SetItems(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
}

void UncheckRadio(QRadioButton* radio)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive set, so exclusivity is lifted
    // for the change and then restored.
    radio->setAutoExclusive(false);
    radio->setChecked(false);
    radio->setAutoExclusive(true);
}

// Only arranges the buttons: the caller connects them and adds the returned row, which has no
// parent yet, to a layout.
QHBoxLayout* ApplyOkCloseRow(QPushButton* apply, QPushButton* ok, QPushButton* close)
{
    for (QPushButton* button : {apply, ok, close})
        button->setAutoDefault(true);
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(apply);
    row->addSpacing(20);
    row->addWidget(ok);
    row->addWidget(close);
    return row;
}
