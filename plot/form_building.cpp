/*
 * Builds pieces of dialog forms in code. Boxes and buttons get their object names and their layout
 * here but no visible text, which the caller has to set. The group boxes belong to the given
 * parent, while the button row has no parent until it is put into a layout or a widget.
 */
#include "plot/form_building.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QGroupBox* RadioGroup(QWidget* parent, const char* groupName, QButtonGroup** group,
                      std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, int>>> buttons)
{
    // The button group, the layout and the buttons are all children of this box, so they are
    // deleted with it.
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(groupName) + QStringLiteral("Box"));
    *group = Named(new QButtonGroup(box), groupName);
    auto* layout = new QVBoxLayout(box);
    // An id of -1 makes QButtonGroup choose one itself, so a button that needs a known id must be
    // given another number.
    for (const auto& [slot, nameAndId] : buttons) {
        *slot = Named(new QRadioButton(box), nameAndId.first);
        (*group)->addButton(*slot, nameAndId.second);
        layout->addWidget(*slot);
    }
    return box;
}

QStringList TickLabelStyleNames()
{
    // The order is the style index: 12345 reads 1.2345e4 under index 2 and 12.345e3 under index 3.
    return {QStringLiteral("Default"), QStringLiteral("Decimal (12345.67)"), QStringLiteral("Scientific (1.2345e4)"),
            QStringLiteral("Engineering (12.345e3)")};
}

QGroupBox* VisibilityGroup(QWidget* parent, QCheckBox** axis, QCheckBox** ticks, QCheckBox** labels,
                           QCheckBox** title)
{
    auto* box = Named(new QGroupBox(parent), "m_visibilityGrpBox");
    auto* layout = new QVBoxLayout(box);
    *axis = Named(new QCheckBox(box), "m_axisVisChkBox");
    *ticks = Named(new QCheckBox(box), "m_ticksVisChkBox");
    *labels = Named(new QCheckBox(box), "m_labelsVisChkBox");
    *title = Named(new QCheckBox(box), "m_titleVisChkBox");
    for (QCheckBox* check : {*axis, *ticks, *labels, *title}) {
        layout->addWidget(check);
    }
    // toggled fires on a change only, so these connections set no initial state.
    for (QCheckBox* follower : {*ticks, *labels, *title}) {
        QObject::connect(*axis, &QCheckBox::toggled, follower, &QWidget::setEnabled);
    }
    QObject::connect(*ticks, &QCheckBox::toggled, *labels, &QWidget::setEnabled);
    return box;
}

QHBoxLayout* ButtonRow(QPushButton* help, std::initializer_list<QPushButton*> others)
{
    auto* row = new QHBoxLayout;
    row->addWidget(help);
    row->addStretch();
    for (QPushButton* button : others) {
        row->addWidget(button);
    }
    return row;
}
