#pragma once

// The periodic table of the application: name, symbol and atomic weight for
// atomic numbers 1 to 103, and the isotopes of hydrogen (D, T) and helium
// (He3). Filled once by the constructor.

#include <QString>

#include <array>
#include <memory>
#include <vector>

struct PTElement {
    QString name;
    QString symbol;
    double atomicWeight = 0.0;
    int numIsotopeSlots = 0;
    std::vector<std::unique_ptr<PTElement>> isotopes;  // size numIsotopeSlots

    void SetValues(const QString& name, const QString& symbol, double atomicWeight,
                   int numIsotopeSlots);
    // Ignored for a slot outside 0 .. numIsotopeSlots - 1.
    void AddIsotope(const QString& name, const QString& symbol, double atomicWeight, int slot);
};

class ElementTable {
public:
    static constexpr int kMaxAtomicNumber = 103;

    ElementTable();
    ElementTable(const ElementTable&) = delete;
    ElementTable& operator=(const ElementTable&) = delete;

    // An isotope index below 0 selects the element, 0 and up an isotope slot.
    // Outside 0 to 103, or for a slot the element does not have or left
    // empty, the answers are an empty text and 0.0.
    double GetAtomicWeight(int atomicNumber, int isotopeIndex) const;
    QString GetName(int atomicNumber, int isotopeIndex) const;
    QString GetSymbol(int atomicNumber, int isotopeIndex) const;

private:
    const PTElement* Find(int atomicNumber, int isotopeIndex) const;

    std::array<PTElement, kMaxAtomicNumber + 1> entries_;
};
