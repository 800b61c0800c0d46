#include "plot/dialog_fields.h"

#include "plot/blocking_calls.h"
#include "plot/plot_message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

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

bool ValidateNumberField(QLineEdit* field, const QString& message, QWidget* parent)
{
    QString text = field->text();
    int position = 0;
    const QValidator* validator = field->validator();
    if (validator == nullptr || validator->validate(text, position) == QValidator::Acceptable) {
        return true;
    }
    ShowPlotMessage(message, parent);
    field->setFocus();
    field->selectAll();
    return false;
}

double NumberFieldValue(const QLineEdit* field)
{
    return QLocale::c().toDouble(field->text().trimmed());
}

void LoadDigitsField(int digits, QCheckBox* defaultBox, QLineEdit* field)
{
    const bool automatic = digits == -1;
    defaultBox->setChecked(automatic);
    field->setEnabled(!automatic);
    field->setText(automatic ? QString() : QString::number(digits));
}

int StoredDigits(const QCheckBox* defaultBox, const QLineEdit* field)
{
    return defaultBox->isChecked() ? -1 : DecimalFieldValue(field);
}

SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    RunPlotDialog(box);
    if (box.clickedButton() == yes) {
        return SaveChangesAnswer::Yes;
    }
    return box.clickedButton() == no ? SaveChangesAnswer::No : SaveChangesAnswer::Cancel;
}

QPoint BesideParentPosition(const QPoint& parentTopLeft, int parentWidth, const QSize& dialog, const QRect& screen)
{
    constexpr int kEdge = 5;
    const int right = parentTopLeft.x() + parentWidth;
    int x = kEdge;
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
    const QPoint topLeft = parent->mapToGlobal(QPoint(0, 0));
    dialog->move(BesideParentPosition(topLeft, parent->frameGeometry().width(), dialog->size(), screen->geometry()));
}
