/*
 * Keeps one element's identity and the choice of its atomic-model file, and moves them between the
 * workspace text, the file checks and the engine's record. The form passed in selects which fields
 * are written, read or exported. ModelFile decides between the custom file and the library's, and
 * both the file check and the export go through it. Element facts come from the table reached
 * through the owner, and a record without an owner still works with a table of its own and the
 * environment's library path.
 */
#include "workspace/atomic_element_record.h"

#include "workspace/data_library_paths.h"
#include "workspace/engine_input_record.h"
#include "workspace/file_helpers.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/linked_list.h"
#include "workspace/record_limits.h"
#include "workspace/workspace_run_params.h"

#include <istream>

namespace {

const QString kCaption = QStringLiteral("Setup - Atomic Data");

}  // namespace

// The list links stay this record's own, so an item can be overwritten while it sits in a list. A
// field added to the class must be added here too, or CopyFrom silently drops it.
AtomicElementRecord& AtomicElementRecord::operator=(const AtomicElementRecord& other)
{
    if (this == &other)
        return *this;
    owner = other.owner;
    symbol = other.symbol;
    name = other.name;
    atomicNumber = other.atomicNumber;
    isotopeIndex = other.isotopeIndex;
    atomicWeight = other.atomicWeight;
    numberFraction = other.numberFraction;
    atmSpecifier = other.atmSpecifier;
    defaultModelID = other.defaultModelID;
    customModelFile = other.customModelFile;
    return *this;
}

const ElementTable& AtomicElementRecord::Table() const
{
    // Every set holds an equal table; a record outside a set uses its own.
    static const ElementTable ownerless;
    return owner != nullptr ? owner->elements : ownerless;
}

QString AtomicElementRecord::WorkspaceDir() const
{
    return owner != nullptr ? owner->workspaceDir() : QString();
}

// Symbol and weight are derived from the two numbers. Code that changes the numbers directly has
// to refresh them as well, as Read does.
void AtomicElementRecord::SetElement(int atomicNumber_, int isotopeIndex_)
{
    atomicNumber = atomicNumber_;
    isotopeIndex = isotopeIndex_;
    symbol = Table().GetSymbol(atomicNumber, isotopeIndex);
    atomicWeight = Table().GetAtomicWeight(atomicNumber, isotopeIndex);
}

// A name made only of blanks counts as no name.
QString AtomicElementRecord::DisplayName() const
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? Table().GetName(atomicNumber, isotopeIndex) : trimmed;
}

bool AtomicElementRecord::NamesAnElement() const
{
    // Index -1 means the element without a particular isotope and passes on the atomic number
    // alone, while -2 is refused and 0 or above must have a symbol in the table.
    if (atomicNumber < 0 || atomicNumber > ElementTable::kMaxAtomicNumber || isotopeIndex < -1)
        return false;
    // The table answers an empty symbol for an isotope slot it does not have.
    return isotopeIndex == -1 || !Table().GetSymbol(atomicNumber, isotopeIndex).isEmpty();
}

QString AtomicElementRecord::FindAtomicModelFile(int mode) const
{
    const QString libraryDir = owner != nullptr ? owner->atomicData.GetLibraryDirectory(mode)
                                                : GetAtomicDataEnvPath();
    // The symbol is looked up with index -1 and the isotope index is not passed on, so records
    // that differ only in isotope share one library file.
    return FindLibraryModelFile(libraryDir, atomicNumber, Table().GetSymbol(atomicNumber, -1),
                                defaultModelID);
}

QString AtomicElementRecord::ModelFile(int mode) const
{
    if (atmSpecifier == kCustomModel)
        return ResolveWorkspacePath(customModelFile, WorkspaceDir());
    return FindAtomicModelFile(mode);
}

void AtomicElementRecord::Write(std::ostream& out, Form form, bool runCopy) const
{
    out << "#\n";
    WriteTextLine(out, "  Parameters for Atomic Element =  ",
                  Table().GetName(atomicNumber, isotopeIndex));
    WriteIntLine(out, "   Atomic number            = ", atomicNumber);
    WriteIntLine(out, "   Isotope index            = ", isotopeIndex);
    if (form == Form::Material) {
        WriteDoubleLine(out, "   Number fraction          = ", numberFraction);
        return;
    }
    WriteIntLine(out, "   ATM specifier ID         = ", atmSpecifier);
    WriteIntLine(out, "   Default atomic model ID  = ", defaultModelID);
    // An empty custom name stays empty even in a run copy, since it means that no file was chosen.
    const bool writeAbsolute = runCopy && !customModelFile.isEmpty() && !WorkspaceDir().isEmpty();
    WriteTextLine(out, "   Custom ATM filepath      = ",
                  writeAbsolute ? MakeAbsoluteWorkspacePath(customModelFile, WorkspaceDir(), true)
                                : customModelFile);
}

int AtomicElementRecord::Read(std::istream& in, int formatId, Form form)
{
    SkipLine(in);
    name = ReadStringValue(in);
    atomicNumber = ReadIntValue(in);
    // Formats 1 and 2 have no isotope line. The index then keeps its earlier value, which is -1 in
    // a new record.
    if (formatId > 2)
        isotopeIndex = ReadIntValue(in);
    if (form == Form::Material) {
        numberFraction = ReadDoubleValue(in);
    } else {
        atmSpecifier = ReadIntValue(in);
        defaultModelID = ReadIntValue(in);
        // Format 1 holds one more text line here. It is read and dropped, or the custom file name
        // would be taken from the wrong line.
        if (formatId == 1)
            ReadStringValue(in);
        customModelFile = ReadStringValue(in).trimmed();
    }
    // Tested before the table lookups, so a refused record has its new numbers but still its old
    // symbol and weight.
    if (!in || !NamesAnElement())
        return 1;
    symbol = Table().GetSymbol(atomicNumber, isotopeIndex);
    atomicWeight = Table().GetAtomicWeight(atomicNumber, isotopeIndex);
    return 0;
}

int AtomicElementRecord::CheckFiles(int mode)
{
    const QString modelFile = ModelFile(kFileCheckWarn);
    if (modelFile.isEmpty())
        return 1;
    if (CheckFileAccessible(modelFile, mode))
        return 0;
    // A file picked here makes the element a custom-model one, even if the library's default was
    // missing, so ModelFile returns the picked file from then on.
    const QString replacement = AskBrowseForMissingFile(modelFile, kCaption, mode);
    if (replacement.isEmpty())
        return 1;
    customModelFile = replacement;
    atmSpecifier = kCustomModel;
    return 0;
}

int AtomicElementRecord::LoadRunParamsToStruct(EngineInputRecord& record, int elementIndex,
                                               Form form, int materialIndex) const
{
    // Neither index is checked here, so the caller must keep both within the record's arrays. The
    // material index plays no part in the atomic-data form.
    const int j = elementIndex;
    if (form == Form::Material) {
        MaterialInput& input = record.material;
        input.element_atomic_number[j][materialIndex] = atomicNumber;
        input.element_isotope_index[j][materialIndex] = isotopeIndex;
        input.element_number_fraction[j][materialIndex] = numberFraction;
        return 0;
    }
    AtomicModelInput& input = record.atomic_model;
    input.element_atomic_number_real[j] = static_cast<double>(atomicNumber);
    input.element_atomic_weight[j] = atomicWeight;
    input.element_isotope[j] = isotopeIndex;
    // The run mode is taken from the record itself, so the run header must be filled before the
    // elements are exported.
    return CopyRecordText(input.atomic_model_file[j], ModelFile(record.run_header.run_mode),
                          RecordTextEncoding::FileSystemPath,
                          QStringLiteral("The atomic model file of ") + DisplayName());
}

AtomicElementRecord* FindElementIn(const LinkedList<AtomicElementRecord>& elements, int atomicNumber,
                                   int isotopeIndex)
{
    // Both numbers must match: a search for (6, -1) passes over an entry (6, 0).
    for (AtomicElementRecord* element = elements.head(); element != nullptr; element = element->next) {
        if (element->atomicNumber == atomicNumber && element->isotopeIndex == isotopeIndex)
            return element;
    }
    return nullptr;
}
