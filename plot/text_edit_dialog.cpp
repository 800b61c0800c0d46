#include "plot/text_edit_dialog.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

DlgTextEdit::DlgTextEdit(const QString& text, const QFont& font, int rotation, bool, QWidget* parent,
                         const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), textEdit_(new QTextEdit(this)), rotation_(rotation)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    textEdit_->setFont(font);
    textEdit_->setHtml(text);
}

DlgTextEdit::DlgTextEdit(const QList<TextEditStruct1>& entries, const QFont& font, int rotation, bool,
                         QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), textEdit_(new QTextEdit(this)), entries_(entries), rotation_(rotation)
{
    setObjectName(QString::fromLatin1(name));
    setModal(modal);
    textEdit_->setFont(font);
}

QStringList DlgTextEdit::GetParagraphs() const
{
    QStringList paragraphs;
    for (QTextBlock block = textEdit_->document()->begin(); block.isValid(); block = block.next()) {
        paragraphs.append(block.text().toHtmlEscaped());
    }
    return paragraphs;
}
