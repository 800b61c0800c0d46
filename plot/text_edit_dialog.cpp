/*
 * Edits either one rich text or a table of legend rows, and keeps the format controls and the
 * current editor in step. Control runs both ways through m_currentEdit: a control's slot formats
 * that editor, and a cursor move makes setFontInfo show the format found there. In legend mode the
 * event filter decides which row's editor is current, and with none current the format slots
 * return without effect. The getters read the result straight from the widgets, so they need the
 * dialog to be still alive.
 */
#include "plot/text_edit_dialog.h"

#include "plot/blocking_calls.h"
#include "plot/dialog_fields.h"
#include "plot/graph_widget.h"
#include "plot/rich_text_lines.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

enum LegendColumn { SampleColumn = 0, TextColumn = 1, ShownColumn = 2 };
// These are the values of m_vertAlign, not the button ids: setSubSuper turns id 0 into Superscript
// (1) and id 1 into Subscript (2).
enum VerticalAlignment { Normal = 0, Superscript = 1, Subscript = 2 };

constexpr int kSmallestShownSize = 8;

QPixmap ColorSwatch(const QColor& color, const QSize& comboSize)
{
    // The lower bound of 4 keeps the pixmap valid for a tiny combo. A combo of 105 x 20 gives a
    // swatch of 76 x 12.
    QPixmap swatch(std::max(comboSize.width() - 29, 4), std::max(comboSize.height() - 8, 4));
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    // Starting at (2, 2) leaves a white edge of two pixels at the left and the top.
    painter.fillRect(QRect(QPoint(2, 2), swatch.rect().bottomRight()), color);
    return swatch;
}

QString ShownFamily(const QString& family)
{
    return family == QLatin1String("MS Shell Dlg") ? QStringLiteral("Arial") : family;
}

bool IsLineBreakKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

DlgTextEdit::DlgTextEdit(const QString& text, const QFont& font, int rotation, bool rotationOffered, QWidget* parent,
                         const char* name, bool modal, Qt::WindowFlags flags)
    : DlgTextEditBase(parent, name, modal, flags)
{
    txtEdit->setAcceptRichText(true);
    txtEdit->setAutoFormatting(QTextEdit::AutoNone);
    txtEdit->setFont(font);
    txtEdit->setHtml(text);
    // Set only after setHtml: cursor signals raised while the text loads reach setFontInfo, which
    // returns as long as no editor is current, and the combos are not filled yet.
    m_currentEdit = txtEdit;
    txtEdit->installEventFilter(this);
    FillFormatLists();
    // Runs after FillFormatLists, since the combos must have their entries before one can be
    // selected; the given font then replaces the family and size that setFontInfo chose.
    LoadFontAndRotation(font, rotation, rotationOffered);
    m_wgtStack->setCurrentIndex(0);
    txtEdit->setFocus();
}

DlgTextEdit::DlgTextEdit(const QList<TextEditStruct1>& entries, const QFont& font, int rotation,
                         bool rotationOffered, QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : DlgTextEditBase(parent, name, modal, flags)
{
    // The rows' own editors report their cursor moves to setFontInfo in this mode; FillLegendTable
    // connects them.
    disconnect(txtEdit, &QTextEdit::cursorPositionChanged, this, &DlgTextEditBase::setFontInfo);
    BuildLegendTable();
    FillFormatLists();
    LoadFontAndRotation(font, rotation, rotationOffered);
    FillLegendTable(entries, font);
    m_legendTable->installEventFilter(this);
    // An item view receives its mouse presses on the viewport, so a filter on the table alone
    // would miss clicks on the samples.
    m_legendTable->viewport()->installEventFilter(this);
    m_wgtStack->setCurrentIndex(1);
}

QStringList DlgTextEdit::GetParagraphs() const
{
    return DocumentLines(*txtEdit->document());
}

int DlgTextEdit::GetRotation() const
{
    // toInt gives 0 for text that is no number, an empty combo included.
    return cmbRotate->currentText().toInt(nullptr, 10);
}

QList<TextEditStruct1> DlgTextEdit::GetLegendEntries() const
{
    QList<TextEditStruct1> entries;
    for (int row = 0; row < m_legendEdits.size(); ++row) {
        const QTableWidgetItem* shown = m_legendTable->item(row, ShownColumn);
        const QString text = DocumentLines(*m_legendEdits[row]->document()).join(QStringLiteral("<br />"));
        // Editors and table rows share their index because FillLegendTable appends one editor per
        // row. A row without a check item counts as not shown.
        entries.append(TextEditStruct1(QPixmap(), text, shown != nullptr && shown->checkState() == Qt::Checked));
    }
    return entries;
}

// ---- Construction

void DlgTextEdit::FillFormatLists()
{
    m_vertAlign = Normal;
    FillFontFamilies(cmbFonts, false);
    FillPointSizes(cmbSize);
    cmbFontColor->clear();
    const QList<QColor> colors = VGLGraphWidget::GetDefaultColorList();
    // Entry i is default colour i, which is how setFontColor turns an index back into a colour.
    for (int i = 0; i < kListedColors && i < colors.size(); ++i) {
        cmbFontColor->addItem(QIcon(ColorSwatch(colors[i], cmbFontColor->size())), QString());
    }
    cmbFontColor->addItem(QStringLiteral("Custom..."));
    cmbRotate->clear();
    cmbRotate->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
    // In legend mode no row has been chosen yet, so there is no format to show.
    if (m_currentEdit != nullptr) {
        setFontInfo();
    }
}

void DlgTextEdit::LoadFontAndRotation(const QFont& font, int rotation, bool rotationOffered)
{
    for (QPushButton* button : {btnBold, btnItalic, btnUnderline}) {
        // Only a checkable button emits toggled, the signal the base form connects to the bold,
        // italic and underline slots.
        button->setCheckable(true);
    }
    if (!rotationOffered) {
        TextLabel1->hide();
        // The combo is hidden but still filled and selected below, as GetRotation reads it either
        // way.
        cmbRotate->hide();
    }
    SelectComboText(cmbFonts, font.family());
    SelectComboText(cmbSize, QString::number(font.pointSize()));
    SelectComboText(cmbRotate, QString::number(rotation));
}

void DlgTextEdit::BuildLegendTable()
{
    m_legendTable = new QTableWidget(0, 3, m_legendPage);
    m_legendTable->setObjectName(QStringLiteral("m_legendTable"));
    m_legendTable->setHorizontalHeaderLabels(
        {QStringLiteral("Line"), QStringLiteral("Legend text"), QStringLiteral("Show legend")});
    m_legendTable->setShowGrid(false);
    m_legendTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_legendTable->verticalHeader()->hide();
    // The base form has already given this page its layout, so layout() is not null here.
    m_legendPage->layout()->addWidget(m_legendTable);
    connect(m_legendTable, &QTableWidget::cellClicked, this, &DlgTextEditBase::OnTableClicked);
}

void DlgTextEdit::FillLegendTable(const QList<TextEditStruct1>& entries, const QFont& font)
{
    m_legendTable->setColumnWidth(SampleColumn, 50);
    m_legendTable->setColumnWidth(TextColumn, 200);
    m_legendTable->setColumnWidth(ShownColumn, 100);
    m_legendTable->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        auto* sample = new QTableWidgetItem;
        // Enabled without the editable or selectable flag: the sample can be clicked but not
        // changed.
        sample->setFlags(Qt::ItemIsEnabled);
        sample->setData(Qt::DecorationRole, entries[row].pixmap);
        m_legendTable->setItem(row, SampleColumn, sample);

        auto* editor = new QTextEdit;
        editor->setFrameStyle(QFrame::NoFrame);
        editor->setLineWrapMode(QTextEdit::NoWrap);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setFont(font);
        editor->setHtml(entries[row].text);
        // Connected after setHtml, so that loading a row's text does not call setFontInfo.
        connect(editor, &QTextEdit::cursorPositionChanged, this, &DlgTextEditBase::setFontInfo);
        editor->installEventFilter(this);
        // The table takes ownership of the editor; m_legendEdits keeps plain pointers that are
        // valid only as long as the table keeps its rows.
        m_legendTable->setCellWidget(row, TextColumn, editor);
        m_legendEdits.append(editor);

        auto* shown = new QTableWidgetItem;
        shown->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        shown->setCheckState(entries[row].shown ? Qt::Checked : Qt::Unchecked);
        m_legendTable->setItem(row, ShownColumn, shown);
    }
}

// ---- Current editor

void DlgTextEdit::ChooseLegendEditor(QTextEdit* editor)
{
    // Another press in the row already current must not put the controls' format over its text
    // again.
    if (editor == m_currentEdit) {
        return;
    }
    // Set before the format is applied, because the slots act on m_currentEdit. They also call
    // setFocus, whose FocusIn event comes back here through the event filter and ends at the check
    // above.
    m_currentEdit = editor;
    ApplyFormatToEditor();
    for (QTextEdit* other : std::as_const(m_legendEdits)) {
        if (other != editor) {
            // textCursor() returns a copy, so the cleared cursor must be set back to take effect.
            QTextCursor cursor = other->textCursor();
            cursor.clearSelection();
            other->setTextCursor(cursor);
        }
    }
}

void DlgTextEdit::ApplyFormatToEditor()
{
    setFontFamily(cmbFonts->currentText());
    // SetVerticalAlignment makes no null check of its own; an editor is current here because
    // ChooseLegendEditor has just set it.
    SetVerticalAlignment(m_vertAlign);
    textSize(cmbSize->currentText());
    OnBoldBtn(btnBold->isChecked());
    OnItalicBtn(btnItalic->isChecked());
    OnUnderlineBtn(btnUnderline->isChecked());
    setFontColor(cmbFontColor->currentIndex());
}

void DlgTextEdit::OnTableClicked(int, int column)
{
    if (column != TextColumn) {
        m_currentEdit = nullptr;
    }
}

bool DlgTextEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The table is null in text mode.
    if (m_legendTable != nullptr && event->type() == QEvent::MouseButtonPress &&
        (watched == m_legendTable || watched == m_legendTable->viewport())) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int row = m_legendTable->rowAt(at.y());
        // rowAt and columnAt return -1 outside the cells, so a press below the last row chooses
        // nothing.
        if (m_legendTable->columnAt(at.x()) == SampleColumn && row >= 0 && row < m_legendEdits.size()) {
            m_legendTable->setCurrentCell(row, TextColumn);
            ChooseLegendEditor(m_legendEdits[row]);
            // The press ends here: were the table to take it as a click on the sample column,
            // OnTableClicked would drop the editor just chosen.
            return true;
        }
    }
    auto* rowEditor = qobject_cast<QTextEdit*>(watched);
    // FocusIn covers a row reached by keyboard. The event goes on to the editor afterwards, which
    // still has to place its cursor.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) && rowEditor != nullptr &&
        m_legendEdits.contains(rowEditor)) {
        ChooseLegendEditor(rowEditor);
    }
    if (watched == txtEdit && event->type() == QEvent::KeyPress && IsLineBreakKey(static_cast<QKeyEvent*>(event))) {
        // A line separator keeps the text in one block, where the editor's own handling of Return
        // would begin a new paragraph and so one more entry in GetParagraphs. Returning true
        // prevents that handling.
        txtEdit->textCursor().insertText(QString(QChar::LineSeparator));
        return true;
    }
    return DlgTextEditBase::eventFilter(watched, event);
}

// ---- Format controls

void DlgTextEdit::setFontFamily(const QString& family)
{
    if (m_currentEdit == nullptr) {
        return;
    }
    m_currentEdit->setFontFamily(family);
    // Gives the keyboard back to the text after the combo was used.
    m_currentEdit->setFocus();
}

void DlgTextEdit::SetVerticalAlignment(int alignment)
{
    QTextCharFormat format;
    format.setVerticalAlignment(alignment == Superscript  ? QTextCharFormat::AlignSuperScript
                                : alignment == Subscript ? QTextCharFormat::AlignSubScript
                                                         : QTextCharFormat::AlignNormal);
    // Merging changes the alignment alone; family, size and colour stay. With a selection it
    // applies to the selected text, otherwise to what is typed next.
    m_currentEdit->mergeCurrentCharFormat(format);
}

void DlgTextEdit::setSubSuper(int id)
{
    if (m_currentEdit == nullptr || (id != 0 && id != 1)) {
        return;
    }
    const int chosen = id == 0 ? Superscript : Subscript;
    // Either button takes a raised or lowered state back to normal first. From superscript (1),
    // the subscript button gives 0, and a second press gives 2.
    m_vertAlign = m_vertAlign == Normal ? chosen : Normal;
    SetVerticalAlignment(m_vertAlign);
    m_currentEdit->setFocus();
}

void DlgTextEdit::textSize(const QString& size)
{
    if (m_currentEdit == nullptr) {
        return;
    }
    bool ok = false;
    const int points = size.trimmed().toInt(&ok, 10);
    // Text that is no number, zero or negative leaves the size as it was: " 12 " sets 12, "0" sets
    // nothing.
    if (ok && points > 0) {
        m_currentEdit->setFontPointSize(points);
    }
    m_currentEdit->setFocus();
}

void DlgTextEdit::setFontColor(int index)
{
    if (m_currentEdit == nullptr || index < 0) {
        return;
    }
    QColor color;
    // Indexes 0 to 14 are listed colours; 15, "Custom...", asks for one, beginning with the text's
    // present colour.
    if (index < kListedColors) {
        color = VGLGraphWidget::GetDefaultColorList().value(index);
    } else {
        color = ChoosePlotColor(m_currentEdit->textColor(), this);
    }
    // An invalid colour leaves the text's colour unchanged.
    if (color.isValid()) {
        m_currentEdit->setTextColor(color);
    }
    m_currentEdit->setFocus();
}

void DlgTextEdit::OnBoldBtn(bool on)
{
    if (m_currentEdit != nullptr) {
        m_currentEdit->setFontWeight(on ? QFont::Bold : QFont::Normal);
    }
}

void DlgTextEdit::OnItalicBtn(bool on)
{
    if (m_currentEdit != nullptr) {
        m_currentEdit->setFontItalic(on);
    }
}

void DlgTextEdit::OnUnderlineBtn(bool on)
{
    if (m_currentEdit != nullptr) {
        m_currentEdit->setFontUnderline(on);
    }
}

void DlgTextEdit::setFontInfo()
{
    if (m_currentEdit == nullptr) {
        return;
    }
    // A copy of the cursor: moving it below leaves the visible cursor and the selection alone.
    QTextCursor cursor = m_currentEdit->textCursor();
    cursor.clearSelection();
    // charFormat() describes the character before the cursor, so at a paragraph's start the copy
    // steps over the first character. In an empty paragraph that step would land in the next one,
    // hence the second test.
    if (cursor.atBlockStart() && !cursor.atBlockEnd()) {
        cursor.movePosition(QTextCursor::NextCharacter);
    }
    const QTextCharFormat format = cursor.charFormat();
    // Attributes the text does not set itself come from the document's default font.
    const QFont font = format.font().resolve(m_currentEdit->document()->defaultFont());
    SelectComboText(cmbFonts, ShownFamily(font.family()));
    // Affects the display only. A 6 point text shows as 8, and so does a font sized in pixels,
    // whose pointSize() is -1.
    SelectComboText(cmbSize, QString::number(std::max(font.pointSize(), kSmallestShownSize)));
    // Text without a colour of its own leaves the combo's choice as it is.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color().isValid()) {
        const QList<QColor> colors = VGLGraphWidget::GetDefaultColorList().mid(0, kListedColors);
        const qsizetype listed = colors.indexOf(format.foreground().color());
        // An unlisted colour selects index 15, "Custom...". Setting the index from code does not
        // emit activated, so setFontColor does not run and no colour dialog opens.
        cmbFontColor->setCurrentIndex(listed >= 0 ? int(listed) : kListedColors);
    }
    // Any weight above normal counts as bold, medium and demi-bold included.
    btnBold->setChecked(font.weight() > QFont::Normal);
    btnItalic->setChecked(font.italic());
    btnUnderline->setChecked(font.underline());
    m_currentEdit->setFocus();
}
