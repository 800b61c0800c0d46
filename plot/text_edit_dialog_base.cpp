/*
 * Builds the dialog's widgets, lays them out in five grid rows, sets their texts and connects
 * their signals to virtual slots. A derived class overrides those slots, so a signal from a
 * control here ends in the derived behaviour, while the versions below only warn. The combos stay
 * empty and the legend page bare: the derived class fills both after this constructor has run.
 * Child widgets belong to the dialog through Qt's parent chain, so there is nothing to delete by
 * hand.
 */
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
    // Caps the width, as the button carries a single letter.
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
    // Without a pen the shapes get no outline, which would widen them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The down arrow is the up arrow mirrored by y -> 13 - y: the tip goes from 1 to 12 and the
    // base of the head from 7 to 6. The shaft follows, from rows 7 to 12 to rows 1 to 6, so a
    // change to one arrow needs the same change in the other.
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
    // A null name, the default in DlgTextEdit too, falls back to this class's name.
    setObjectName(name != nullptr ? QString::fromLatin1(name) : QStringLiteral("DlgTextEditBase"));
    setModal(modal);
    auto* grid = new QGridLayout(this);

    TextLabel2 = Named(new QLabel(this), "TextLabel2");
    cmbFonts = Named(new QComboBox(this), "cmbFonts");
    cmbFonts->setMinimumSize(140, 20);
    TextLabel3 = Named(new QLabel(this), "TextLabel3");
    cmbSize = Named(new QComboBox(this), "cmbSize");
    cmbSize->setMinimumSize(50, 20);
    TextLabel4 = Named(new QLabel(this), "TextLabel4");
    cmbFontColor = Named(new QComboBox(this), "cmbFontColor");
    cmbFontColor->setMinimumSize(105, 20);
    auto* topRow = new QHBoxLayout;
    // The first pair spells out its type so that the list's element type can be deduced; the other
    // two convert to it.
    for (const auto& [label, combo] : {std::pair<QLabel*, QComboBox*>{TextLabel2, cmbFonts},
                                      {TextLabel3, cmbSize},
                                      {TextLabel4, cmbFontColor}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(label);
        column->addWidget(combo);
        topRow->addLayout(column);
    }
    // The stretch takes the spare width, which keeps the three columns together at the left.
    topRow->addStretch();
    grid->addLayout(topRow, 0, 0);

    chkSystemFont = Named(new QCheckBox(this), "chkSystemFont");
    TextLabel1 = Named(new QLabel(this), "TextLabel1");
    cmbRotate = Named(new QComboBox(this), "cmbRotate");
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
    // font() gives the button's present font, so the copy keeps the family and weight from
    // StyleButton, and setFont puts it back with the underline added.
    QFont underlined = btnUnderline->font();
    underlined.setUnderline(true);
    btnUnderline->setFont(underlined);
    btnSuper = Named(new QPushButton(this), "btnSuper");
    btnSuper->setIcon(ArrowPixmap(true));
    btnSub = Named(new QPushButton(this), "btnSub");
    btnSub->setIcon(ArrowPixmap(false));
    m_alignButtonGroup = Named(new QButtonGroup(this), "m_alignButtonGroup");
    // The ids 0 and 1 are what idClicked passes to setSubSuper, which reads 0 as superscript and 1
    // as subscript.
    m_alignButtonGroup->addButton(btnSuper, 0);
    m_alignButtonGroup->addButton(btnSub, 1);
    auto* styleRow = new QHBoxLayout;
    for (QPushButton* button : {btnBold, btnItalic, btnUnderline, btnSuper, btnSub}) {
        styleRow->addWidget(button);
    }
    styleRow->addStretch();
    grid->addLayout(styleRow, 2, 0);

    m_wgtStack = Named(new QStackedWidget(this), "m_wgtStack");
    m_textEditPage = Named(new QWidget(m_wgtStack), "m_textEditPage");
    txtEdit = Named(new QTextEdit(m_textEditPage), "txtEdit");
    (new QVBoxLayout(m_textEditPage))->addWidget(txtEdit);
    m_legendPage = Named(new QWidget(m_wgtStack), "m_legendPage");
    // Left empty here. DlgTextEdit finds this layout through m_legendPage->layout() and adds its
    // table to it.
    new QVBoxLayout(m_legendPage);
    // The order of these two calls sets the page indexes, 0 for the text and 1 for the legend,
    // which DlgTextEdit passes to setCurrentIndex.
    m_wgtStack->addWidget(m_textEditPage);
    m_wgtStack->addWidget(m_legendPage);
    grid->addWidget(m_wgtStack, 3, 0);

    btnCancel = Named(new QPushButton(this), "btnCancel");
    // Push buttons in a QDialog are auto-default, which lets the focused one take over Enter. With
    // that off, OK stays the default button even while Cancel has the focus.
    btnCancel->setAutoDefault(false);
    btnOK = Named(new QPushButton(this), "btnOK");
    btnOK->setDefault(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(btnCancel);
    buttonRow->addWidget(btnOK);
    grid->addLayout(buttonRow, 4, 0);

    // Called before the resize, because the texts count towards minimumSizeHint(). A virtual call
    // in a constructor runs this class's version, not an override.
    languageChange();
    // 440 x 339 is a lower bound in each direction: a hint of 460 x 300 would give 460 x 339.
    resize(QSize(440, 339).expandedTo(minimumSizeHint()));

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // textActivated and activated come from the user's choice only, so filling the combos or
    // selecting an entry from code does not call these slots.
    connect(cmbFonts, &QComboBox::textActivated, this, &DlgTextEditBase::setFontFamily);
    connect(cmbSize, &QComboBox::textActivated, this, &DlgTextEditBase::textSize);
    connect(cmbFontColor, &QComboBox::activated, this, &DlgTextEditBase::setFontColor);
    connect(txtEdit, &QTextEdit::cursorPositionChanged, this, &DlgTextEditBase::setFontInfo);
    // Connecting to the base's virtual slots is enough: the call is dispatched to the override of
    // the finished object.
    connect(m_alignButtonGroup, &QButtonGroup::idClicked, this, &DlgTextEditBase::setSubSuper);
    // toggled also fires when code changes the checked state, unlike clicked. The buttons are not
    // checkable yet; DlgTextEdit makes them so.
    connect(btnBold, &QPushButton::toggled, this, &DlgTextEditBase::OnBoldBtn);
    connect(btnItalic, &QPushButton::toggled, this, &DlgTextEditBase::OnItalicBtn);
    connect(btnUnderline, &QPushButton::toggled, this, &DlgTextEditBase::OnUnderlineBtn);

    // Each call places its second widget right after its first, so the calls must follow the order
    // of the chain.
    setTabOrder(cmbFonts, cmbSize);
    setTabOrder(cmbSize, cmbFontColor);
    setTabOrder(cmbFontColor, chkSystemFont);
    setTabOrder(chkSystemFont, cmbRotate);
    setTabOrder(cmbRotate, txtEdit);
    setTabOrder(txtEdit, btnCancel);
    setTabOrder(btnCancel, btnOK);
}

// Holds the form's visible texts in one place. It only sets properties, so it can be called again
// at any time; the two arrow buttons have icons and need no text.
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

// Reached only when no derived class overrides the slot; the same holds for the slots below.
void DlgTextEditBase::setFontFamily(const QString&)
{
    WarnNotImplemented("DlgTextEditBase::setFontFamily(const QString&)");
}

void DlgTextEditBase::setSubSuper(int)
{
    WarnNotImplemented("DlgTextEditBase::setSubSuper(int)");
}

void DlgTextEditBase::textSize(const QString&)
{
    WarnNotImplemented("DlgTextEditBase::textSize(const QString&)");
}

// Connected to the text editor's cursor, so a plain base form warns whenever that cursor moves.
void DlgTextEditBase::setFontInfo()
{
    WarnNotImplemented("DlgTextEditBase::setFontInfo()");
}

void DlgTextEditBase::setFontColor(int)
{
    WarnNotImplemented("DlgTextEditBase::setFontColor(int)");
}

void DlgTextEditBase::OnBoldBtn(bool)
{
    WarnNotImplemented("DlgTextEditBase::OnBoldBtn(bool)");
}

void DlgTextEditBase::OnItalicBtn(bool)
{
    WarnNotImplemented("DlgTextEditBase::OnItalicBtn(bool)");
}

void DlgTextEditBase::OnUnderlineBtn(bool)
{
    WarnNotImplemented("DlgTextEditBase::OnUnderlineBtn(bool)");
}

// No widget of this form is connected to this slot; DlgTextEdit connects its table's cellClicked
// to it.
void DlgTextEditBase::OnTableClicked(int, int)
{
    WarnNotImplemented("DlgTextEditBase::OnTableClicked(int,int)");
}
