/*
 * Holds a run's list of atomic elements and its choice of atomic data directory, and carries both
 * through copying, saving, loading, validation and the transfer to the engine's record. The list
 * can be rebuilt from the run's materials, with one item per pair of atomic number and isotope
 * index. Items point back to the owning run parameters, so a change of owner has to reach them
 * too. Write and Read depend on the same order of lines.
 */
#include "workspace/atomic_data_run_params.h"

#include "workspace/data_library_paths.h"
#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/list_items_copy.h"
#include "workspace/record_limits.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"

#include <istream>
#include <ostream>

namespace {

using Form = AtomicElementRecord::Form;

const QString kElementItems = QStringLiteral("atomic elements");

}  // namespace

AtomicDataRunParams& AtomicDataRunParams::operator=(const AtomicDataRunParams& other)
{
    if (this == &other)
        return *this;
    // The base version sets the owner of this component alone, without walking the items still in
    // the list.
    RunParamsComponent::SetOwner(other.owner());
    userDataDir = other.userDataDir;
    storedEnvPath = other.storedEnvPath;
    dataDirLocation = other.dataDirLocation;
    CopyListItems(elements, other.elements);
    return *this;
}

void AtomicDataRunParams::SetOwner(WorkspaceRunParams* owner)
{
    RunParamsComponent::SetOwner(owner);
    // Each item keeps its own owner pointer, which would otherwise still name the previous owner.
    for (AtomicElementRecord* element = elements.head(); element != nullptr; element = element->next)
        element->owner = owner;
}

void AtomicDataRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    RunParamsComponent::SetOwner(owner);
    userDataDir.clear();
    storedEnvPath.clear();
    dataDirLocation = 0;
    elements.RemoveAllItems();
}

// A nonzero dataDirLocation selects the user's directory whatever the mode, even when it is blank.
// Otherwise mode 1 gives the stored path and any other mode asks the environment at the time of
// the call.
QString AtomicDataRunParams::GetLibraryDirectory(int mode) const
{
    if (dataDirLocation != 0)
        return userDataDir.trimmed();
    if (mode == 1)
        return storedEnvPath.trimmed();
    return GetAtomicDataEnvPath().trimmed();
}

AtomicElementRecord* AtomicDataRunParams::FindElement(int atomicNumber, int isotopeIndex) const
{
    return FindElementIn(elements, atomicNumber, isotopeIndex);
}

void AtomicDataRunParams::UpdateElementsFromMaterials()
{
    // Emptied before the owner is checked, so without an owner the result is an empty list, not
    // the old one.
    elements.RemoveAllItems();
    if (owner() == nullptr)
        return;
    for (const MaterialRecord* material = owner()->materials.materials.head(); material != nullptr;
         material = material->next) {
        for (const AtomicElementRecord* source = material->elements.head(); source != nullptr;
             source = source->next) {
            // The first material to name an element decides its model settings. If two materials
            // both hold atomic number 6 with isotope index 0, the second one's specifier and file
            // are skipped.
            if (FindElement(source->atomicNumber, source->isotopeIndex) != nullptr)
                continue;
            AtomicElementRecord* element = elements.AddNewItem();
            element->owner = owner();
            element->SetElement(source->atomicNumber, source->isotopeIndex);
            element->atmSpecifier = source->atmSpecifier;
            element->customModelFile = source->customModelFile;
            element->defaultModelID = source->defaultModelID;
        }
    }
}

void AtomicDataRunParams::Write(std::ostream& out, int, bool runCopy) const
{
    // The count comes first because Read uses it to know how many elements follow.
    WriteIntLine(out, "  Number of Atomic Elements        = ", elements.count());
    WriteIntLine(out, "  Atomic directory location        = ", dataDirLocation);
    // As for the opacity tables: this environment's directory goes into
    // the run copy only.
    WriteTextLine(out, "  Atomic environment variable Path = ", runCopy ? GetAtomicDataEnvPath() : storedEnvPath);
    WriteTextLine(out, "  User set atomic directory        = ", userDataDir);
    for (const AtomicElementRecord* element = elements.head(); element != nullptr;
         element = element->next)
        element->Write(out, Form::AtomicData, runCopy);
    out << "#\n";
}

int AtomicDataRunParams::Read(std::istream& in, int formatId)
{
    const int count = ReadIntValue(in);
    if (!in || count < 0)
        return 1;
    // For format 1 and below the directory lines are not read, and the three members keep the
    // values they had before the call.
    if (formatId > 1) {
        dataDirLocation = ReadIntValue(in);
        // Stripped: written back after "= ", a kept blank would grow with
        // every save.
        storedEnvPath = ReadStringValue(in).trimmed();
        userDataDir = ReadStringValue(in).trimmed();
    }
    // Items are appended to whatever the list already holds. On a failure the elements read so
    // far, including the failing one, stay in it.
    for (int i = 0; i < count; ++i) {
        AtomicElementRecord* element = elements.AddNewItem();
        element->owner = owner();
        const int result = element->Read(in, formatId, Form::AtomicData);
        if (result > 0)
            return result;
    }
    return in ? 0 : 1;
}

// Reports only the first blank name, then stops, so the user sees one warning at a time.
int AtomicDataRunParams::ValidateCustomAtmFiles() const
{
    for (const AtomicElementRecord* element = elements.head(); element != nullptr;
         element = element->next) {
        if (element->atmSpecifier == AtomicElementRecord::kCustomModel &&
            element->customModelFile.isEmpty()) {
            workspace_messages::ShowWarning(QStringLiteral("The custom atomic file name for ") +
                                            element->DisplayName() +
                                            QStringLiteral(" is blank."));
            return 1;
        }
    }
    return 0;
}

int AtomicDataRunParams::Validate()
{
    // Blank names are ruled out first, so the path check below deals with custom models that do
    // have a file name.
    if (ValidateCustomAtmFiles() != 0)
        return 1;
    if (CheckRecordCount(elements.count(), record_capacity::elements, kElementItems) != 0)
        return 1;
    for (const AtomicElementRecord* element = elements.head(); element != nullptr;
         element = element->next) {
        if (element->atmSpecifier == AtomicElementRecord::kCustomModel &&
            CheckRecordText(element->ModelFile(0), record_text::path,
                            RecordTextEncoding::FileSystemPath,
                            QStringLiteral("The atomic model file of ") + element->DisplayName()) != 0)
            return 1;
    }
    return 0;
}

// Mode 0 stops at the first element that reports a problem and returns its result. Any other mode
// visits every element and returns 0 whatever they report.
int AtomicDataRunParams::CheckFiles(int mode)
{
    for (AtomicElementRecord* element = elements.head(); element != nullptr; element = element->next) {
        const int result = element->CheckFiles(mode);
        if (result > 0 && mode == 0)
            return result;
    }
    return 0;
}

int AtomicDataRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    // Tested before the count is stored, so a list beyond the record's capacity is turned away
    // before this method fills anything in.
    if (CheckRecordCount(elements.count(), record_capacity::elements, kElementItems) != 0)
        return 1;
    record.run_counts.num_atomic_elements = elements.count();
    // An element's index in the record is its position in the list, starting at 0. If one fails to
    // load, the count and the earlier elements are already in the record, so a result of 1 means
    // it is incomplete.
    int j = 0;
    for (const AtomicElementRecord* element = elements.head(); element != nullptr;
         element = element->next, ++j) {
        if (element->LoadRunParamsToStruct(record, j, Form::AtomicData, 0) != 0)
            return 1;
    }
    return 0;
}
