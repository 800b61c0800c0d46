#pragma once

// Driving a page as the user does: widgets found by their object names, text
// typed with QTest::keyClicks (so validators apply), buttons clicked with
// QTest::mouseClick.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace didevod::test {

// The page's widget of that object name and type; fails the test when there is none.
template <typename Widget>
Widget* Child(QWidget* page, const char* name)
{
    auto* widget = page->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no widget " << name;
    return widget;
}

// Replaces the text of a line edit as the user would type it.
inline void TypeInto(QWidget* page, const char* editName, const QString& text)
{
    auto* edit = Child<QLineEdit>(page, editName);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks the button near its left end: a radio button or check box that a
// layout stretched takes clicks only on its indicator and label.
inline void ClickButton(QAbstractButton* button)
{
    const QPoint nearLeft(std::min(8, button->width() / 2), button->height() / 2);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, nearLeft);
}

inline void Click(QWidget* page, const char* buttonName)
{
    if (auto* button = Child<QAbstractButton>(page, buttonName))
        ClickButton(button);
}

// Picks the item of that text as the user does: the box's activated
// signals fire. Fails the test when the box has no such item.
inline void ChooseItem(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << "no item " << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
    emit box->textActivated(text);
}

// The box's item texts in order.
inline QStringList ComboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The first-column texts of the list's top-level rows, top to bottom.
inline QStringList FirstColumnTexts(const QTreeWidget* list)
{
    QStringList rows;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        rows << list->topLevelItem(row)->text(0);
    return rows;
}

}  // namespace didevod::test
