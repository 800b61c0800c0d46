/*
 * Builds an in-memory table from the constant rows below and answers lookups by atomic number and
 * isotope index. The constructor copies each row into the entry at its atomic number, which sizes
 * the isotope slots of hydrogen and helium, and then fills those slots. That order matters,
 * because AddIsotope drops an isotope whose slot does not exist yet. The three getters share Find,
 * which turns the two numbers into a pointer or null, and they replace null with 0.0 or an empty
 * text.
 */
#include "workspace/element_table.h"

namespace {

// A row holds bare pointers to string literals, so the table can be constexpr; the QString copies
// are made in the constructor.
struct ElementData {
    const char* symbol;
    const char* name;
    double atomicWeight;
};

// Indexed by atomic number - 1.
constexpr ElementData kElements[ElementTable::kMaxAtomicNumber] = {
    {"H", "Hydrogen", 1.00797},      {"He", "Helium", 4.0026},
    {"Li", "Lithium", 6.939},        {"Be", "Beryllium", 9.0122},
    {"B", "Boron", 10.811},          {"C", "Carbon", 12.0112},
    {"N", "Nitrogen", 14.0067},      {"O", "Oxygen", 15.9994},
    {"F", "Fluorine", 18.9984},      {"Ne", "Neon", 20.183},
    {"Na", "Sodium", 22.9898},       {"Mg", "Magnesium", 24.312},
    {"Al", "Aluminum", 26.9815},     {"Si", "Silicon", 28.086},
    {"P", "Phosphorus", 30.9738},    {"S", "Sulfur", 32.064},
    {"Cl", "Chlorine", 35.453},      {"Ar", "Argon", 39.948},
    {"K", "Potassium", 39.102},      {"Ca", "Calcium", 40.08},
    {"Sc", "Scandium", 44.956},      {"Ti", "Titanium", 47.9},
    {"V", "Vanadium", 50.942},       {"Cr", "Chromium", 51.996},
    {"Mn", "Manganese", 54.938},     {"Fe", "Iron", 55.847},
    {"Co", "Cobalt", 58.933},        {"Ni", "Nickel", 58.71},
    {"Cu", "Copper", 63.54},         {"Zn", "Zinc", 65.37},
    {"Ga", "Gallium", 69.72},        {"Ge", "Germanium", 72.59},
    {"As", "Arsenic", 74.922},       {"Se", "Selenium", 78.96},
    {"Br", "Bromine", 79.909},       {"Kr", "Krypton", 83.8},
    {"Rb", "Rubidium", 85.47},       {"Sr", "Strontium", 87.62},
    {"Y", "Yttrium", 88.905},        {"Zr", "Zirconium", 91.22},
    {"Nb", "Niobium", 92.906},       {"Mo", "Molybdenum", 95.94},
    {"Tc", "Technetium", 98},        {"Ru", "Ruthenium", 101.07},
    {"Rh", "Rhodium", 102.905},      {"Pd", "Palladium", 106.4},
    {"Ag", "Silver", 107.87},        {"Cd", "Cadmium", 112.4},
    {"In", "Indium", 114.82},        {"Sn", "Tin", 118.69},
    {"Sb", "Antimony", 121.75},      {"Te", "Tellurium", 127.6},
    {"I", "Iodine", 126.904},        {"Xe", "Xenon", 131.3},
    {"Cs", "Cesium", 132.905},       {"Ba", "Barium", 137.34},
    {"La", "Lanthanum", 138.91},     {"Ce", "Cerium", 140.12},
    {"Pr", "Praseodymium", 140.907}, {"Nd", "Neodymium", 144.24},
    {"Pm", "Promethium", 147},       {"Sm", "Samarium", 150.35},
    {"Eu", "Europium", 151.96},      {"Gd", "Gadolinium", 157.25},
    {"Tb", "Terbium", 158.924},      {"Dy", "Dysprosium", 162.5},
    {"Ho", "Holmium", 164.93},       {"Er", "Erbium", 167.26},
    {"Tm", "Thulium", 168.934},      {"Yb", "Ytterbium", 173.04},
    {"Lu", "Lutetium", 174.97},      {"Hf", "Hafnium", 178.49},
    {"Ta", "Tantalum", 180.948},     {"W", "Tungsten", 183.85},
    {"Re", "Rhenium", 186.2},        {"Os", "Osmium", 190.2},
    {"Ir", "Iridium", 192.2},        {"Pt", "Platinum", 195.09},
    {"Au", "Gold", 196.967},         {"Hg", "Mercury", 200.59},
    {"Tl", "Thallium", 204.37},      {"Pb", "Lead", 207.19},
    {"Bi", "Bismuth", 208.98},       {"Po", "Polonium", 210},
    {"At", "Astatine", 210},         {"Rn", "Radon", 222},
    {"Fr", "Francium", 223},         {"Ra", "Radium", 226},
    {"Ac", "Actinium", 227},         {"Th", "Thorium", 232.038},
    {"Pa", "Protactinium", 231},     {"U", "Uranium", 238.03},
    {"Np", "Neptunium", 237},        {"Pu", "Plutonium", 242},
    {"Am", "Americium", 243},        {"Cm", "Curium", 247},
    {"Bk", "Berkelium", 247},        {"Cf", "Californium", 249},
    {"Es", "Einsteinium", 254},      {"Fm", "Fermium", 253},
    {"Md", "Mendelevium", 256},      {"No", "Nobelium", 254},
    {"Lw", "Lawrencium", 257},
};

// The counts must cover the slots that the constructor fills through AddIsotope. With 1 for helium
// only slot 0 exists, so a second helium isotope added there without raising the count would be
// silently dropped.
int IsotopeSlotsOf(int atomicNumber)
{
    switch (atomicNumber) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}

}  // namespace

// A positive count creates that many null slots, which stay null until AddIsotope fills them. With
// a count of 0 the vector is left as it is, which for a new element means empty.
void PTElement::SetValues(const QString& newName, const QString& newSymbol,
                          double newAtomicWeight, int newNumIsotopeSlots)
{
    name = newName;
    symbol = newSymbol;
    atomicWeight = newAtomicWeight;
    numIsotopeSlots = newNumIsotopeSlots;
    if (newNumIsotopeSlots > 0)
        isotopes.resize(static_cast<size_t>(newNumIsotopeSlots));
}

void PTElement::AddIsotope(const QString& isotopeName, const QString& isotopeSymbol,
                           double isotopeWeight, int slot)
{
    // The slot is checked against the declared count and also against the real vector size, since
    // both are public fields that can be changed apart. For helium, with one slot, slot 0 passes
    // and slot 1 returns here.
    if (slot < 0 || slot >= numIsotopeSlots || slot >= static_cast<int>(isotopes.size()))
        return;
    auto isotope = std::make_unique<PTElement>();
    // An isotope is itself a PTElement, and the slot count of 0 ends the nesting: it has no
    // isotopes of its own.
    isotope->SetValues(isotopeName, isotopeSymbol, isotopeWeight, 0);
    // The element owns the isotope from here on. Filling the same slot again destroys the earlier
    // isotope and keeps the later one.
    isotopes[static_cast<size_t>(slot)] = std::move(isotope);
}

ElementTable::ElementTable()
{
    // Entry 0 is skipped and keeps its defaults, an empty name and symbol and a weight of 0.0. It
    // is there so that the atomic number can be used directly as the index; only the constant
    // table needs the shift by one, so carbon, z = 6, comes from row 5.
    for (int z = 1; z <= kMaxAtomicNumber; ++z) {
        const ElementData& data = kElements[z - 1];
        entries_[static_cast<size_t>(z)].SetValues(QString::fromLatin1(data.name),
                                                   QString::fromLatin1(data.symbol),
                                                   data.atomicWeight, IsotopeSlotsOf(z));
    }
    // The slot numbers chosen here are the isotope indices callers pass later: 0 for deuterium and
    // 1 for tritium.
    entries_[1].AddIsotope(QStringLiteral("Deuterium"), QStringLiteral("D"), 2.0141, 0);
    entries_[1].AddIsotope(QStringLiteral("Tritium"), QStringLiteral("T"), 3.01605, 1);
    entries_[2].AddIsotope(QStringLiteral("Helium3"), QStringLiteral("He3"), 3.016, 0);
}

const PTElement* ElementTable::Find(int atomicNumber, int isotopeIndex) const
{
    // Atomic number 0 passes this test and reaches the blank entry, whose contents equal the
    // getters' answers for null.
    if (atomicNumber < 0 || atomicNumber > kMaxAtomicNumber)
        return nullptr;
    const PTElement& element = entries_[static_cast<size_t>(atomicNumber)];
    if (isotopeIndex < 0)
        return &element;
    // For an element without isotopes the size is 0, so index 0 already ends here: carbon with
    // index -1 is found, carbon with index 0 is not.
    if (isotopeIndex >= static_cast<int>(element.isotopes.size()))
        return nullptr;
    // The pointer is null for a slot that was never filled. Otherwise it points into the table,
    // which keeps ownership, so it must not be deleted or kept beyond the table's life.
    return element.isotopes[static_cast<size_t>(isotopeIndex)].get();
}

// For hydrogen, index -1 gives 1.00797, index 0 gives 2.0141 and index 2 gives 0.0. A result of
// 0.0 therefore means that nothing was found, as no row of the table has that weight.
double ElementTable::GetAtomicWeight(int atomicNumber, int isotopeIndex) const
{
    const PTElement* entry = Find(atomicNumber, isotopeIndex);
    return entry != nullptr ? entry->atomicWeight : 0.0;
}

QString ElementTable::GetName(int atomicNumber, int isotopeIndex) const
{
    const PTElement* entry = Find(atomicNumber, isotopeIndex);
    return entry != nullptr ? entry->name : QString();
}

QString ElementTable::GetSymbol(int atomicNumber, int isotopeIndex) const
{
    const PTElement* entry = Find(atomicNumber, isotopeIndex);
    return entry != nullptr ? entry->symbol : QString();
}
