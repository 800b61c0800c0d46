/*
 * Builds a dialog that shows a text file and asks which leading lines to skip and which file
 * column feeds each table column. The constructor creates the widgets, arranges them in layouts,
 * lets languageChange fill in the texts and starting values, and connects the signals last. Clicks
 * and edits then reach virtual slots, so a derived class adds behaviour by overriding them while
 * the widget tree stays as built here.
 */
#include "setup/file_column_selector.h"

#include "setup/form_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Serves both as the fallback object name and as the form name passed with each report from the
// slots.
constexpr const char* kForm = "FileColumnSelector";

}  // namespace

// Widgets are created with a parent, which owns and deletes them, so the raw member pointers need
// no delete.
FileColumnSelector::FileColumnSelector(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    resize(321, 475);

    TextLabel1_2 = Named(new QLabel(this), "TextLabel1_2");
    m_filepathEdit = Named(new QLineEdit(this), "m_filepathEdit");
    // The path is for display: the user cannot type in the field, while setText from code still
    // works.
    m_filepathEdit->setEnabled(false);
    m_fileTextEdit = Named(new QPlainTextEdit(this), "m_fileTextEdit");
    m_fileTextEdit->setReadOnly(true);
    // Without wrapping, one line of the file stays one visual line, so the header lines can be
    // counted by eye.
    m_fileTextEdit->setLineWrapMode(QPlainTextEdit::NoWrap);

    ButtonGroup1 = Named(new QGroupBox(this), "ButtonGroup1");
    // Both radio buttons have ButtonGroup1 as their parent, and Qt makes sibling radio buttons
    // exclusive, so checking one unchecks the other.
    m_skipCharRadio = Named(new QRadioButton(ButtonGroup1), "m_skipCharRadio");
    m_skipCharRadio->setChecked(true);
    m_skipCharCombo = Named(new QComboBox(ButtonGroup1), "m_skipCharCombo");
    m_skipCharCombo->setEditable(false);
    m_skipNumberRadio = Named(new QRadioButton(ButtonGroup1), "m_skipNumberRadio");
    m_skipNumLinesEdit = Named(new QLineEdit(ButtonGroup1), "m_skipNumLinesEdit");
    // Matches the starting choice above: the character rule is checked, so the line count waits
    // disabled until the other rule is picked.
    m_skipNumLinesEdit->setEnabled(false);
    m_skipNumLinesEdit->setFixedWidth(100);
    TextLabel1 = Named(new QLabel(ButtonGroup1), "TextLabel1");
    auto* headers = new QGridLayout(ButtonGroup1);
    headers->addWidget(m_skipCharRadio, 0, 0);
    headers->addWidget(m_skipCharCombo, 0, 1);
    headers->addWidget(m_skipNumberRadio, 1, 0);
    headers->addWidget(m_skipNumLinesEdit, 1, 1);
    headers->addWidget(TextLabel1, 1, 2);

    m_selectColumnsGroupBox = Named(new QGroupBox(this), "m_selectColumnsGroupBox");
    textLabel1 = Named(new QLabel(m_selectColumnsGroupBox), "textLabel1");
    textLabel1->setAlignment(Qt::AlignCenter);
    m_column_1_Label = Named(new QLabel(m_selectColumnsGroupBox), "m_column_1_Label");
    m_column_1_Edit = Named(new QLineEdit(m_selectColumnsGroupBox), "m_column_1_Edit");
    m_column_2_Label = Named(new QLabel(m_selectColumnsGroupBox), "m_column_2_Label");
    m_column_2_Edit = Named(new QLineEdit(m_selectColumnsGroupBox), "m_column_2_Edit");
    m_column_3_Label = Named(new QLabel(m_selectColumnsGroupBox), "m_column_3_Label");
    m_column_3_Edit = Named(new QLineEdit(m_selectColumnsGroupBox), "m_column_3_Edit");
    auto* columns = new QGridLayout(m_selectColumnsGroupBox);
    columns->addWidget(textLabel1, 0, 1);
    int row = 1;
    // Row 0 holds the heading over the edits, so the three label and edit pairs land in grid rows
    // 1 to 3, in table column order.
    for (auto [label, edit] : {std::pair{m_column_1_Label, m_column_1_Edit}, std::pair{m_column_2_Label, m_column_2_Edit},
                               std::pair{m_column_3_Label, m_column_3_Edit}}) {
        edit->setAlignment(Qt::AlignCenter);
        columns->addWidget(label, row, 0);
        columns->addWidget(edit, row, 1);
        ++row;
    }

    buttonOk = Named(new QPushButton(this), "buttonOk");
    buttonCancel = Named(new QPushButton(this), "buttonCancel");
    // OK is the default button that Enter presses; with autoDefault, Cancel takes over that role
    // while it has the focus.
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    buttonCancel->setAutoDefault(true);

    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(TextLabel1_2);
    fileRow->addWidget(m_filepathEdit, 1);
    layout->addLayout(fileRow);
    // The text view is the one item here with a stretch factor, so extra height goes to it and the
    // group boxes keep their size.
    layout->addWidget(m_fileTextEdit, 1);
    layout->addWidget(ButtonGroup1);
    layout->addWidget(m_selectColumnsGroupBox);
    layout->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(buttonOk);
    buttonRow->addWidget(buttonCancel);
    layout->addLayout(buttonRow);

    // Must run before the connections: setText on the line count emits textChanged, which would
    // otherwise call a slot while the object is still being built. Being called from a
    // constructor, it runs this class's version even when a derived class overrides it.
    languageChange();
    // The slots are virtual and looked up when the signal fires, so these connections reach the
    // overrides of a derived class.
    connect(buttonOk, &QPushButton::clicked, this, &FileColumnSelector::OnOK);
    connect(buttonCancel, &QPushButton::clicked, this, &FileColumnSelector::OnCancel);
    // The clicked signal comes from the user, not from setChecked, so code may switch the radio
    // buttons without running these slots.
    connect(m_skipNumberRadio, &QRadioButton::clicked, this, &FileColumnSelector::OnSkipNumberRadio);
    connect(m_skipCharRadio, &QRadioButton::clicked, this, &FileColumnSelector::OnSkipCharacterRadio);
    // Fires when the user picks an entry, even the current one again, but not when code fills the
    // list.
    connect(m_skipCharCombo, &QComboBox::textActivated, this, &FileColumnSelector::OnSkipCharChanged);
    // Unlike the signals above, textChanged also fires when code sets a different text.
    connect(m_skipNumLinesEdit, &QLineEdit::textChanged, this, &FileColumnSelector::OnSkipNumberChanged);
}

// Sets starting values as well as captions: the line count goes back to 0 and the column numbers
// to 1, 2 and 3. A second call would therefore overwrite what the user typed.
void FileColumnSelector::languageChange()
{
    setWindowTitle(QStringLiteral("Select Columns to Read"));
    TextLabel1_2->setText(QStringLiteral("File:"));
    ButtonGroup1->setTitle(QStringLiteral("Headers:"));
    m_skipNumberRadio->setText(QStringLiteral("Skip first "));
    m_skipNumLinesEdit->setText(QStringLiteral("0"));
    TextLabel1->setText(QStringLiteral("lines"));
    m_skipCharRadio->setText(QStringLiteral("Skip lines starting with"));
    // The combo box is not editable, so the choice of a leading character is limited to this list.
    SetItems(m_skipCharCombo, {QStringLiteral("#"), QStringLiteral("!"), QStringLiteral("$"), QStringLiteral("%")});
    m_selectColumnsGroupBox->setTitle(QStringLiteral("Select Columns for Table:"));
    textLabel1->setText(QStringLiteral("File column #"));
    m_column_1_Label->setText(QStringLiteral("Table column #1:"));
    m_column_1_Edit->setText(QStringLiteral("1"));
    m_column_2_Label->setText(QStringLiteral("Table column #2:"));
    m_column_2_Edit->setText(QStringLiteral("2"));
    m_column_3_Label->setText(QStringLiteral("Table column #3:"));
    m_column_3_Edit->setText(QStringLiteral("3"));
    buttonOk->setText(QStringLiteral("OK"));
    buttonCancel->setText(QStringLiteral("Cancel"));
}

// None of these versions closes the dialog or touches a widget. The slot signatures are passed as
// plain text, so a renamed slot needs its string changed by hand.
void FileColumnSelector::OnOK() { ReportNotImplemented(kForm, "OnOK()"); }
void FileColumnSelector::OnCancel() { ReportNotImplemented(kForm, "OnCancel()"); }
void FileColumnSelector::OnSkipCharacterRadio() { ReportNotImplemented(kForm, "OnSkipCharacterRadio()"); }
void FileColumnSelector::OnSkipNumberRadio() { ReportNotImplemented(kForm, "OnSkipNumberRadio()"); }
void FileColumnSelector::OnSkipCharChanged(const QString&) { ReportNotImplemented(kForm, "OnSkipCharChanged(const QString&)"); }
void FileColumnSelector::OnSkipNumberChanged(const QString&) { ReportNotImplemented(kForm, "OnSkipNumberChanged(const QString&)"); }
