/*
 * Small functions that property dialogs call to fill, check and read their fields, and to place
 * and decorate themselves. None of them keeps state; everything lives in the widgets and values
 * passed in. Numbers go through the C locale both ways, so text written by FormatFieldNumber reads
 * back through NumberInField whatever the user's system locale. A field is to pass
 * ValidateNumberField before its number is used, since the readers turn unreadable text into 0
 * without complaint.
 */
#include "plot/dialog_fields.h"

#include "plot/blocking_calls.h"
#include "plot/graph_widget.h"
#include "plot/on_screen_placement.h"
#include "plot/plot_message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QValidator>

// A field without a validator counts as failed, and so does text that is merely Intermediate, such
// as an empty field under a QDoubleValidator.
bool ValidateNumberField(QLineEdit* edit, const QString& message, QWidget* dialog)
{
    // validate() takes both arguments by non-const reference, so it works on a copy and the
    // field's own text stays as typed.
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
    // Must match the locale NumberInField reads in; a validator in a comma-decimal locale would
    // accept text that then reads as 0.
    validator->setLocale(QLocale::c());
    return validator;
}

double NumberInField(const QLineEdit* edit)
{
    return QLocale::c().toDouble(edit->text());
}

QString FormatFieldNumber(double value)
{
    // Large values turn to exponent form: 1234567 gives 1.23457e+06.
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
        // changed is left as it is here; clearing it after a save is up to apply.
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
    // At least one pixel each way, because QPainter cannot paint on a null pixmap.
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

void FillFontFamilies(QComboBox* combo, bool fixedPitchOnly)
{
    combo->clear();
    for (const QString& family : QFontDatabase::families()) {
        if (!fixedPitchOnly || QFontDatabase::isFixedPitch(family)) {
            combo->addItem(family);
        }
    }
}

void FillPointSizes(QComboBox* combo)
{
    combo->clear();
    for (const int size : QFontDatabase::standardSizes()) {
        combo->addItem(QString::number(size));
    }
}

bool SelectComboText(QComboBox* combo, const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < combo->count(); ++i) {
        // The first match wins and case counts; without a match the current selection stays.
        if (combo->itemText(i).trimmed() == wanted) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QFont BuildDialogFont(const QFont& base, const QString& family, const QString& sizeText, bool bold, bool italic)
{
    QFont font = base;
    font.setFamily(family);
    bool ok = false;
    const int size = sizeText.trimmed().toInt(&ok, 10);
    // Text that is no positive whole number, such as 12.5, keeps the size of base.
    if (ok && size > 0) {
        font.setPointSize(size);
    }
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    return font;
}

int DecimalFieldValue(const QLineEdit* field)
{
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

void LoadDigitsField(int digits, QCheckBox* defaultBox, QLineEdit* field)
{
    // -1 stands for automatic digits; StoredDigits turns the ticked box back into it. An unticked
    // box with an empty field stores 0 instead.
    const bool automatic = digits == -1;
    defaultBox->setChecked(automatic);
    field->setEnabled(!automatic);
    field->setText(automatic ? QString() : QString::number(digits));
}

int StoredDigits(const QCheckBox* defaultBox, const QLineEdit* field)
{
    return defaultBox->isChecked() ? -1 : DecimalFieldValue(field);
}

QPoint BesideParentPosition(const QPoint& parentTopLeft, int parentWidth, const QSize& dialog, const QRect& screen)
{
    constexpr int kEdge = 5;
    const int right = parentTopLeft.x() + parentWidth;
    int x = kEdge;
    // Right of the parent first, then left, else near the screen's edge. On a screen 1920 wide
    // with a dialog 300 wide, a parent at 100 and 800 wide gives x = 900; a parent at 1000 would
    // need 2100, so the dialog goes left to 700.
    if (right + dialog.width() < screen.width()) {
        x = right;
    } else if (parentTopLeft.x() - dialog.width() > 0) {
        x = parentTopLeft.x() - dialog.width();
    }
    const int y = parentTopLeft.y() + dialog.height() < screen.height() ? parentTopLeft.y() + kEdge : kEdge;
    return QPoint(x, y);
}

void PlaceBesideParent(QWidget* dialog)
{
    QWidget* parent = dialog->parentWidget();
    if (parent == nullptr) {
        return;
    }
    const QScreen* screen = parent->screen();
    if (screen == nullptr) {
        dialog->move(5, 5);
        return;
    }
    dialog->move(BesideParentPosition(parent->mapToGlobal(QPoint(0, 0)), FramedGeometry(*parent).width(),
                                      dialog->size(), screen->geometry()));
}
