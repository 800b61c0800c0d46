/*
 * Builds a dialog shaped like a periodic table, with read-only property boxes and OK and Cancel
 * buttons below it, and leaves the reaction to clicks to a subclass. The constructor first makes
 * the element and isotope buttons; BuildTable then walks the rows of cells from TableRows and puts
 * these buttons, and fillers made on the spot, into layouts. The texts come last, from
 * languageChange, which needs the widgets to exist. Clicks go to virtual slots, so a subclass's
 * override runs although the connections are made here.
 */
#include "setup/periodic_table_selector.h"

#include "setup/form_widgets.h"
#include "workspace/element_table.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr const char* kForm = "PeriodicTableSelector";
constexpr int kCellSize = 24;

// One cell of a row of the table: an element by atomic number, an isotope
// button, or a run of fillers (enabled or not).
struct Cell {
    enum Kind { Element, Deuterium, Tritium, Helium3, Fillers } kind;
    // Isotope cells carry 0 here, which BuildTable doesn't read.
    int value;  // atomic number, or the number of fillers
    // Read for Fillers only; placing an element or isotope button leaves its enabled state alone.
    bool enabled = true;
};

// Both ends are included: ElementRun(3, 4) gives two cells, lithium and beryllium.
std::vector<Cell> ElementRun(int first, int last)
{
    std::vector<Cell> cells;
    for (int z = first; z <= last; ++z)
        cells.push_back({Cell::Element, z});
    return cells;
}

std::vector<Cell> Joined(std::initializer_list<std::vector<Cell>> parts)
{
    std::vector<Cell> cells;
    for (const auto& part : parts)
        cells.insert(cells.end(), part.begin(), part.end());
    return cells;
}

// The seven periods, then the lanthanides and the actinides.
std::vector<std::vector<Cell>> TableRows()
{
    // Periods 2 and 3 have 2 elements on the left and 6 on the right, so 10 fillers bring them to
    // the 18 columns of the long periods.
    const Cell lockedFillers10{Cell::Fillers, 10, false};
    // Period 7 comes to 18 cells as 3 elements, the blank button, 3 fillers and 11 fillers.
    // Periods 6 and 7 leave out 58 to 71 and 90 to 103, which have their own rows at the end; a
    // widget can sit in one layout only, so no number may appear twice.
    return {
        {{Cell::Element, 1}, {Cell::Deuterium, 0}, {Cell::Tritium, 0}, {Cell::Fillers, 12, false},
         {Cell::Helium3, 0}, {Cell::Element, 2}},
        Joined({ElementRun(3, 4), {lockedFillers10}, ElementRun(5, 10)}),
        Joined({ElementRun(11, 12), {lockedFillers10}, ElementRun(13, 18)}),
        ElementRun(19, 36),
        ElementRun(37, 54),
        Joined({ElementRun(55, 57), ElementRun(72, 86)}),
        Joined({ElementRun(87, 89),
                {{Cell::Element, PeriodicTableSelector::kBlankAtomicNumber}, {Cell::Fillers, 3, false},
                 {Cell::Fillers, 11, true}}}),
        ElementRun(58, 71),
        ElementRun(90, 103),
    };
}

// Object names of the row layouts, indexed by the row in TableRows: a row added there needs a name
// here, or BuildTable reads past the end.
const char* const kRowLayoutNames[] = {"layout17",     "layout22_3",   "layout22_3_2", "layout22_2",  "layout22_2_2",
                                       "layout22_2_3", "layout22_2_4", "layout22_2_5", "layout22_2_6"};
constexpr int kPeriodRows = 7;

QPushButton* FixedButton(QWidget* parent, const QString& name, int width, int height)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(width, height);
    // A push button in a QDialog is auto-default unless told otherwise, and a focused cell would
    // then take the Enter key from the default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

PeriodicTableSelector::PeriodicTableSelector(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name.isEmpty() ? QString::fromLatin1(kForm) : name);
    setModal(modal);
    setSizeGripEnabled(true);
    resize(523, 413);
    auto* column = new QVBoxLayout(this);
    // The frame is the parent of the table's buttons, so it comes first; BuildTable in turn places
    // the buttons that BuildElementButtons has stored.
    frame6 = Named(new QFrame(this), "frame6");
    BuildElementButtons();
    BuildTable();
    column->addWidget(frame6);
    BuildPropertiesGroup();
    column->addWidget(m_elementPropsGroupBox);
    auto* buttons = new QHBoxLayout();
    m_okButton = Named(new QPushButton(this), "m_okButton");
    m_okButton->setDefault(true);
    m_cancelButton = Named(new QPushButton(this), "m_cancelButton");
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_okButton);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    column->addLayout(buttons);
    // Runs this class's version even when a subclass is being built, since virtual calls in a
    // constructor don't reach overrides.
    languageChange();
    connect(m_okButton, &QPushButton::clicked, this, &PeriodicTableSelector::OnOKButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &PeriodicTableSelector::OnCancelButton);
}

void PeriodicTableSelector::BuildElementButtons()
{
    // One slot more than the highest number, so that the atomic number is the index; slot 0 stays
    // null and must not be dereferenced.
    m_elementButtons.assign(kBlankAtomicNumber + 1, nullptr);
    for (int z = 1; z <= kBlankAtomicNumber; ++z) {
        QPushButton* button = FixedButton(frame6, QStringLiteral("m_buttonZ%1").arg(z), kCellSize, kCellSize);
        // The number is captured by value, so each button reports its own; the blank button is
        // connected too and reports 104.
        connect(button, &QPushButton::clicked, this, [this, z] { OnElementButton(z, -1); });
        m_elementButtons[static_cast<std::size_t>(z)] = button;
    }
    m_elementButtons[kBlankAtomicNumber]->setFlat(true);
    // The button field is a reference to the member pointer, so the loop below sets the members
    // themselves. Isotope indexes start at 0 for each element: deuterium 0 and tritium 1 under
    // hydrogen, helium-3 again 0 under helium.
    const struct {
        QPushButton*& button;
        const char* name;
        int width, height, atomicNumber, isotopeIndex;
    } isotopes[] = {{m_buttonZ1_2, "m_buttonZ1_2", 16, 16, 1, 0},
                    {m_buttonZ1_3, "m_buttonZ1_3", 16, 16, 1, 1},
                    {m_buttonZ2_3, "m_buttonZ2_3", 28, 20, 2, 0}};
    for (const auto& isotope : isotopes) {
        isotope.button = FixedButton(frame6, QString::fromLatin1(isotope.name), isotope.width, isotope.height);
        const int z = isotope.atomicNumber;
        const int index = isotope.isotopeIndex;
        connect(isotope.button, &QPushButton::clicked, this, [this, z, index] { OnElementButton(z, index); });
    }
    QFont small = m_buttonZ2_3->font();
    small.setPointSize(7);
    m_buttonZ2_3->setFont(small);
}

QPushButton* PeriodicTableSelector::MakeFiller(bool enabled)
{
    // The numbering runs on across rows: the 12 fillers of the first row end in 1 to 12, and
    // period 2 starts at 13.
    const QString name = QStringLiteral("pushButton111_%1").arg(m_fillerButtons.size() + 1);
    QPushButton* filler = FixedButton(frame6, name, kCellSize, kCellSize);
    filler->setFlat(true);
    filler->setEnabled(enabled);
    m_fillerButtons.push_back(filler);
    return filler;
}

void PeriodicTableSelector::BuildTable()
{
    auto* grid = new QGridLayout(frame6);
    auto* periods = new QVBoxLayout();
    auto* series = new QVBoxLayout();
    const std::vector<std::vector<Cell>> rows = TableRows();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* row = new QHBoxLayout();
        row->setObjectName(QString::fromLatin1(kRowLayoutNames[r]));
        row->setSpacing(0);
        for (const Cell& cell : rows[r]) {
            switch (cell.kind) {
            case Cell::Element:
                row->addWidget(m_elementButtons[static_cast<std::size_t>(cell.value)]);
                break;
            case Cell::Deuterium:
                row->addWidget(m_buttonZ1_2);
                break;
            case Cell::Tritium:
                row->addWidget(m_buttonZ1_3);
                break;
            case Cell::Helium3:
                row->addWidget(m_buttonZ2_3);
                break;
            case Cell::Fillers:
                for (int i = 0; i < cell.value; ++i)
                    row->addWidget(MakeFiller(cell.enabled));
                break;
            }
        }
        (r < kPeriodRows ? periods : series)->addLayout(row);
    }
    grid->addLayout(periods, 0, 1, 1, 3);
    // Shifts the two series rows to the right of the table's left edge.
    grid->addItem(new QSpacerItem(42, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    grid->addLayout(series, 1, 2);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3, 1, 2);
}

void PeriodicTableSelector::BuildPropertiesGroup()
{
    m_elementPropsGroupBox = Named(new QGroupBox(this), "m_elementPropsGroupBox");
    auto* grid = new QGridLayout(m_elementPropsGroupBox);
    const struct {
        QLineEdit*& edit;
        const char* name;
        const char* caption;
    } boxes[] = {{m_elementNameEdit, "m_elementNameEdit", "Name:"},
                 {m_elementSymbolEdit, "m_elementSymbolEdit", "Symbol:"},
                 {m_elementAtNumberEdit, "m_elementAtNumberEdit", "Atomic Number:"},
                 {m_elementAtWeightEdit, "m_elementAtWeightEdit", "Atomic Weight:"}};
    int line = 0;
    for (const auto& box : boxes) {
        box.edit = Named(new QLineEdit(m_elementPropsGroupBox), box.name);
        box.edit->setReadOnly(true);
        grid->addWidget(new QLabel(QString::fromLatin1(box.caption), m_elementPropsGroupBox), line / 2,
                        (line % 2) * 2);
        grid->addWidget(box.edit, line / 2, (line % 2) * 2 + 1);
        ++line;
    }
}

void PeriodicTableSelector::languageChange()
{
    setWindowTitle(QStringLiteral("Select Element"));
    // Built on the first call and shared by later dialogs.
    static const ElementTable table;
    for (int z = 1; z <= ElementTable::kMaxAtomicNumber; ++z)
        m_elementButtons[static_cast<std::size_t>(z)]->setText(table.GetSymbol(z, -1));
    m_buttonZ1_2->setText(QStringLiteral("D"));
    m_buttonZ1_3->setText(QStringLiteral("T"));
    m_buttonZ2_3->setText(QStringLiteral("He3"));
    m_elementPropsGroupBox->setTitle(QStringLiteral("Element Properties"));
    m_okButton->setText(QStringLiteral("&OK"));
    // Has to follow setText, which replaces the shortcut with the one taken from the ampersand.
    m_okButton->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    m_cancelButton->setText(QStringLiteral("&Cancel"));
}

void PeriodicTableSelector::OnElementButton(int, int) { ReportNotImplemented(kForm, "OnElementButton(int,int)"); }
void PeriodicTableSelector::OnOKButton() { ReportNotImplemented(kForm, "OnOKButton()"); }
void PeriodicTableSelector::OnCancelButton() { ReportNotImplemented(kForm, "OnCancelButton()"); }
