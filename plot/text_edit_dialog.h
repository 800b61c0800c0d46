#pragma once

// The rich-text edit dialog that text boxes and legends run on a double
// click. Text mode edits one rich text and its rotation; legend mode edits
// one row per line plot (sample picture, legend text, shown flag).

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QTextEdit;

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

class DlgTextEdit : public QDialog {
    Q_OBJECT

public:
    // Text mode.
    DlgTextEdit(const QString& text, const QFont& font, int rotation, bool rotationOffered, QWidget* parent,
                const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
    // Legend mode.
    DlgTextEdit(const QList<TextEditStruct1>& entries, const QFont& font, int rotation, bool rotationOffered,
                QWidget* parent, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});

    QTextEdit* GetTextEdit() const { return textEdit_; }
    // Each paragraph of the edited text as one rich-text line (its
    // characters escaped).
    QStringList GetParagraphs() const;
    // Degrees: 0, 90, 180 or 270.
    int GetRotation() const { return rotation_; }
    void SetRotation(int rotation) { rotation_ = rotation; }
    // One record per legend row, in row order.
    QList<TextEditStruct1> GetLegendEntries() const { return entries_; }
    void SetLegendEntries(const QList<TextEditStruct1>& entries) { entries_ = entries; }

private:
    QTextEdit* textEdit_;
    QList<TextEditStruct1> entries_;
    int rotation_;
};
