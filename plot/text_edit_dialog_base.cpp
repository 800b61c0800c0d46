#include "plot/text_edit_dialog_base.h"

#include "plot/form_building.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QPushButton* StyleButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMaximumWidth(40);
    QFont font(QStringLiteral("System"));
    font.setWeight(QFont::Bold);
    button->setFont(font);
    return button;
}

// A black arrow on grey, 16 x 14 pixels, pointing up or down.
QPixmap ArrowPixmap(bool up)
{
    QPixmap pixmap(16, 14);
    pixmap.fill(QColor(0xc6, 0xc3, 0xc6));
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const QPolygon head = up ? QPolygon({QPoint(8, 1), QPoint(13, 7), QPoint(3, 7)})
                             : QPolygon({QPoint(8, 12), QPoint(13, 6), QPoint(3, 6)});
    painter.drawPolygon(head);
    painter.drawRect(up ? QRect(6, 7, 4, 6) : QRect(6, 1, 4, 6));
    return pixmap;
}

}  // namespace

DlgTextEditBase::DlgTextEditBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgTextEditBase"));
    setModal(modal);
    auto* grid = new QGridLayout(this);

    TextLabel2 = NamedWidget(new QLabel(this), "TextLabel2");
    cmbFonts = NamedWidget(new QComboBox(this), "cmbFonts");
    cmbFonts->setMinimumSize(140, 20);
    TextLabel3 = NamedWidget(new QLabel(this), "TextLabel3");
    cmbSize = NamedWidget(new QComboBox(this), "cmbSize");
    cmbSize->setMinimumSize(50, 20);
    TextLabel4 = NamedWidget(new QLabel(this), "TextLabel4");
    cmbFontColor = NamedWidget(new QComboBox(this), "cmbFontColor");
    cmbFontColor->setMinimumSize(105, 20);
    auto* topRow = new QHBoxLayout;
    for (const auto& [label, combo] : {std::pair<QLabel*, QComboBox*>{TextLabel2, cmbFonts},
                                      {TextLabel3, cmbSize},
                                      {TextLabel4, cmbFontColor}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(combo);
        topRow->addLayout(column);
    }
    topRow->addStretch();
    grid->addLayout(topRow, 0, 0);

    chkSystemFont = NamedWidget(new QCheckBox(this), "chkSystemFont");
    TextLabel1 = NamedWidget(new QLabel(this), "TextLabel1");
    cmbRotate = NamedWidget(new QComboBox(this), "cmbRotate");
    cmbRotate->setDuplicatesEnabled(false);
    auto* rotationRow = new QHBoxLayout;
    rotationRow->addWidget(chkSystemFont);
    rotationRow->addStretch();
    rotationRow->addWidget(TextLabel1);
    rotationRow->addWidget(cmbRotate);
    grid->addLayout(rotationRow, 1, 0);

    btnBold = StyleButton(this, "btnBold");
    btnItalic = StyleButton(this, "btnItalic");
    btnUnderline = StyleButton(this, "btnUnderline");
    QFont underlined = btnUnderline->font();
    underlined.setUnderline(true);
    btnUnderline->setFont(underlined);
    btnSuper = NamedWidget(new QPushButton(this), "btnSuper");
    btnSuper->setIcon(ArrowPixmap(true));
    btnSub = NamedWidget(new QPushButton(this), "btnSub");
    btnSub->setIcon(ArrowPixmap(false));
    m_alignButtonGroup = NamedWidget(new QButtonGroup(this), "m_alignButtonGroup");
    m_alignButtonGroup->addButton(btnSuper, 0);
    m_alignButtonGroup->addButton(btnSub, 1);
    auto* styleRow = new QHBoxLayout;
    for (QPushButton* button : {btnBold, btnItalic, btnUnderline, btnSuper, btnSub}) {
        styleRow->addWidget(button);
    }
    styleRow->addStretch();
    grid->addLayout(styleRow, 2, 0);

    m_wgtStack = NamedWidget(new QStackedWidget(this), "m_wgtStack");
    m_textEditPage = NamedWidget(new QWidget(m_wgtStack), "m_textEditPage");
    txtEdit = NamedWidget(new QTextEdit(m_textEditPage), "txtEdit");
    (new QVBoxLayout(m_textEditPage))->addWidget(txtEdit);
    m_legendPage = NamedWidget(new QWidget(m_wgtStack), "m_legendPage");
    new QVBoxLayout(m_legendPage);
    m_wgtStack->addWidget(m_textEditPage);
    m_wgtStack->addWidget(m_legendPage);
    grid->addWidget(m_wgtStack, 3, 0);

    btnCancel = NamedWidget(new QPushButton(this), "btnCancel");
    btnCancel->setAutoDefault(false);
    btnOK = NamedWidget(new QPushButton(this), "btnOK");
    btnOK->setDefault(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(btnCancel);
    buttonRow->addWidget(btnOK);
    grid->addLayout(buttonRow, 4, 0);

    languageChange();
    resize(QSize(440, 339).expandedTo(minimumSizeHint()));

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmbFonts, &QComboBox::textActivated, this, &DlgTextEditBase::setFontFamily);
    connect(cmbSize, &QComboBox::textActivated, this, &DlgTextEditBase::textSize);
    connect(cmbFontColor, &QComboBox::activated, this, &DlgTextEditBase::setFontColor);
    connect(txtEdit, &QTextEdit::cursorPositionChanged, this, &DlgTextEditBase::setFontInfo);
    connect(m_alignButtonGroup, &QButtonGroup::idClicked, this, &DlgTextEditBase::setSubSuper);
    connect(btnBold, &QPushButton::toggled, this, &DlgTextEditBase::OnBoldBtn);
    connect(btnItalic, &QPushButton::toggled, this, &DlgTextEditBase::OnItalicBtn);
    connect(btnUnderline, &QPushButton::toggled, this, &DlgTextEditBase::OnUnderlineBtn);

    setTabOrder(cmbFonts, cmbSize);
    setTabOrder(cmbSize, cmbFontColor);
    setTabOrder(cmbFontColor, chkSystemFont);
    setTabOrder(chkSystemFont, cmbRotate);
    setTabOrder(cmbRotate, txtEdit);
    setTabOrder(txtEdit, btnCancel);
    setTabOrder(btnCancel, btnOK);
}

void DlgTextEditBase::languageChange()
{
    setWindowTitle(QStringLiteral("Edit text"));
    btnBold->setText(QStringLiteral("B"));
    btnItalic->setText(QStringLiteral("I"));
    btnUnderline->setText(QStringLiteral("U"));
    btnCancel->setText(QStringLiteral("Cancel"));
    btnOK->setText(QStringLiteral("OK"));
    chkSystemFont->setText(QStringLiteral("Use system font"));
    TextLabel1->setText(QStringLiteral("Rotate text by:"));
    TextLabel2->setText(QStringLiteral("Font:"));
    TextLabel3->setText(QStringLiteral("Point size:"));
    TextLabel4->setText(QStringLiteral("Font color:"));
}

void DlgTextEditBase::setFontFamily(const QString&)
{
    qWarning("DlgTextEditBase::setFontFamily(const QString&): Not implemented yet");
}

void DlgTextEditBase::setSubSuper(int)
{
    qWarning("DlgTextEditBase::setSubSuper(int): Not implemented yet");
}

void DlgTextEditBase::textSize(const QString&)
{
    qWarning("DlgTextEditBase::textSize(const QString&): Not implemented yet");
}

void DlgTextEditBase::setFontInfo()
{
    qWarning("DlgTextEditBase::setFontInfo(): Not implemented yet");
}

void DlgTextEditBase::setFontColor(int)
{
    qWarning("DlgTextEditBase::setFontColor(int): Not implemented yet");
}

void DlgTextEditBase::OnBoldBtn(bool)
{
    qWarning("DlgTextEditBase::OnBoldBtn(bool): Not implemented yet");
}

void DlgTextEditBase::OnItalicBtn(bool)
{
    qWarning("DlgTextEditBase::OnItalicBtn(bool): Not implemented yet");
}

void DlgTextEditBase::OnUnderlineBtn(bool)
{
    qWarning("DlgTextEditBase::OnUnderlineBtn(bool): Not implemented yet");
}

void DlgTextEditBase::OnTableClicked(int, int)
{
    qWarning("DlgTextEditBase::OnTableClicked(int,int): Not implemented yet");
}
