#pragma once

// The rich-text edit dialog that text boxes and legends run on a double
// click. Text mode edits one rich text and its rotation in txtEdit; legend
// mode edits one table row per line plot (sample picture, legend text in an
// editor of its own, "Show legend"). The format controls act on the editor
// that is current: txtEdit in text mode, the chosen row's editor in legend
// mode (none before a row is chosen). Return and Enter, with any modifier,
// break the line inside the paragraph of txtEdit.

#include "plot/text_edit_dialog_base.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QTableWidget;

// One legend row, passed into legend mode and returned from it.
struct TextEditStruct1 {
    TextEditStruct1() = default;
    TextEditStruct1(const QPixmap& samplePixmap, const QString& legendText, bool isShown)
        : pixmap(samplePixmap), shown(isShown), text(legendText)
    {
    }

    QPixmap pixmap;
    bool shown = false;
    QString text;
};

class DlgTextEdit : public DlgTextEditBase {
    Q_OBJECT

public:
    // Entries of cmbFontColor before "Custom...": the first colours of the
    // graph's default colour list.
    static constexpr int kListedColors = 15;

    // Text mode.
    DlgTextEdit(const QString& text, const QFont& font, int rotation, bool rotationOffered, QWidget* parent,
                const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
    // Legend mode.
    DlgTextEdit(const QList<TextEditStruct1>& entries, const QFont& font, int rotation, bool rotationOffered,
                QWidget* parent, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

    QTextEdit* GetTextEdit() const { return txtEdit; }
    // Each paragraph of txtEdit as one rich-text line (rich_text_lines.h).
    QStringList GetParagraphs() const;
    // The rotation combo's text as a decimal integer.
    int GetRotation() const;
    // One record per legend row, in row order: null pixmap, the "Show
    // legend" check, the row's text as one rich-text line (paragraphs
    // joined by "<br />").
    QList<TextEditStruct1> GetLegendEntries() const;

    QTextEdit* GetCurrentEdit() const { return m_currentEdit; }
    QTableWidget* GetLegendTable() const { return m_legendTable; }
    const QList<QTextEdit*>& GetLegendEdits() const { return m_legendEdits; }

public slots:
    void setFontFamily(const QString& family) override;
    void setSubSuper(int id) override;
    void textSize(const QString& size) override;
    // Shows the current editor's format at its cursor: the character before
    // the cursor, or the first character when the cursor starts a paragraph.
    void setFontInfo() override;
    void setFontColor(int index) override;
    void OnBoldBtn(bool on) override;
    void OnItalicBtn(bool on) override;
    void OnUnderlineBtn(bool on) override;
    // A click in any column but the text column leaves no current editor.
    void OnTableClicked(int row, int column) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFormatLists();
    void LoadFontAndRotation(const QFont& font, int rotation, bool rotationOffered);
    void BuildLegendTable();
    void FillLegendTable(const QList<TextEditStruct1>& entries, const QFont& font);
    // The row's editor becomes current and takes the controls' format; the
    // other rows lose their selections.
    void ChooseLegendEditor(QTextEdit* editor);
    void ApplyFormatToEditor();
    void SetVerticalAlignment(int alignment);

    // 0 normal, 1 superscript, 2 subscript: the last choice of the buttons.
    int m_vertAlign = 0;
    QTextEdit* m_currentEdit = nullptr;
    QList<QTextEdit*> m_legendEdits;
    QTableWidget* m_legendTable = nullptr;
};
