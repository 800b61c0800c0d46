#include "plot/dialog_fields.h"

#include "plot/blocking_calls.h"
#include "plot/graph_widget.h"
#include "plot/plot_message.h"

#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QValidator>

bool ValidateNumberField(QLineEdit* edit, const QString& message, QWidget* dialog)
{
    QString text = edit->text();
    int position = 0;
    const QValidator* validator = edit->validator();
    if (validator != nullptr && validator->validate(text, position) == QValidator::Acceptable) {
        return true;
    }
    ShowPlotMessage(message, dialog);
    edit->setFocus();
    edit->selectAll();
    return false;
}

QDoubleValidator* NewFieldValidator(QObject* parent, double bottom, double top, int decimals)
{
    auto* validator = new QDoubleValidator(bottom, top, decimals, parent);
    validator->setLocale(QLocale::c());
    return validator;
}

double NumberInField(const QLineEdit* edit)
{
    return QLocale::c().toDouble(edit->text());
}

QString FormatFieldNumber(double value)
{
    return QString::number(value, 'g', 6);
}

bool ConfirmSaveChanges(QWidget* dialog, const QString& caption, const QString& text, bool& changed,
                        const std::function<bool()>& apply)
{
    if (!changed) {
        return true;
    }
    switch (AskPlotYesNoCancel(dialog, caption, text)) {
    case QMessageBox::Yes:
        return apply();
    case QMessageBox::No:
        changed = false;
        return true;
    case QMessageBox::Cancel:
        return false;
    default:
        return true;
    }
}

QPixmap LineSamplePixmap(int width, int height, const QColor& color, int penStyle, int lineWidth)
{
    QPixmap picture(qMax(width, 1), qMax(height, 1));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(color, lineWidth, Qt::PenStyle(penStyle)));
    const int y = height / 2;
    painter.drawLine(0, y, width, y);
    return picture;
}

void TakeLibraryIcon(QWidget* dialog)
{
    if (const QPixmap* icon = VGLGraphWidget::GetDialogIcon()) {
        dialog->setWindowIcon(QIcon(*icon));
    }
}

void ShowDialogHelp(VGLGraphWidget* graph, const QString& page)
{
    const QString folder = VGLGraphWidget::GetHelpPath();
    if (graph != nullptr && !folder.isEmpty()) {
        graph->ShowHelp(folder + QStringLiteral("/dialogs/") + page);
    }
}
