#include "plot/form_building.h"

#include <QRadioButton>
#include <QVBoxLayout>

QGroupBox* RadioGroup(QWidget* parent, const char* groupName, QButtonGroup** group,
                      std::initializer_list<std::pair<QRadioButton**, std::pair<const char*, int>>> buttons)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(groupName) + QStringLiteral("Box"));
    *group = Named(new QButtonGroup(box), groupName);
    auto* layout = new QVBoxLayout(box);
    for (const auto& [slot, nameAndId] : buttons) {
        *slot = Named(new QRadioButton(box), nameAndId.first);
        (*group)->addButton(*slot, nameAndId.second);
        layout->addWidget(*slot);
    }
    return box;
}

QStringList TickLabelStyleNames()
{
    return {QStringLiteral("Default"), QStringLiteral("Decimal (12345.67)"), QStringLiteral("Scientific (1.2345e4)"),
            QStringLiteral("Engineering (12.345e3)")};
}
