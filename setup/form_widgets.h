#pragma once

// What every form class shares: the object names by which its widgets are
// found, and the report of a slot that only its behaviour class implements.

#include <QString>
#include <QStringList>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Gives a form's widget the object name by which it is found.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A named label that stands right-aligned in front of its field.
QLabel* NamedRowLabel(QWidget* parent, const char* name);

// A named line edit that shows a value the user cannot change.
QLineEdit* NamedReadOnlyEdit(QWidget* parent, const char* name);

// The default body of a form's slot: a warning such as
// "SimTypeParamsWgt::OnBackButton(): Not implemented yet".
void ReportNotImplemented(const char* formClass, const char* slotSignature);

// Replaces the items of a form's combo box; the first becomes current.
void SetItems(QComboBox* box, const QStringList& items);

// Unchecks a radio button even where it is one of an exclusive set, so that
// the set can show no choice.
void UncheckRadio(QRadioButton* radio);

// The bottom row of the table dialogs: a stretch, Apply, a fixed gap, OK
// and the button that closes; all three auto-default, OK the default.
QHBoxLayout* ApplyOkCloseRow(QPushButton* apply, QPushButton* ok, QPushButton* close);
