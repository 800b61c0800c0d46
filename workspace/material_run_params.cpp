/*
 * Keeps the list of materials and the opacity-directory settings, and carries them between the
 * workspace text, the checks and the engine record. Read fills the list, Validate checks it and
 * may rescale fractions in place, and LoadRunParamsToStruct exports the materials in list order,
 * so rescaled values are the ones that go out. The owner links the component to the rest of the
 * run and decides whether fractions or simulation variables are checked.
 */
#include "workspace/material_run_params.h"

#include "workspace/data_library_paths.h"
#include "workspace/engine_input_record.h"
#include "workspace/line_readers.h"
#include "workspace/line_writers.h"
#include "workspace/list_items_copy.h"
#include "workspace/number_fractions.h"
#include "workspace/record_limits.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"
#include "workspace/value_ranges.h"

#include <istream>
#include <ostream>

namespace {

const QString kMaterialItems = QStringLiteral("materials");

}  // namespace

MaterialRunParams& MaterialRunParams::operator=(const MaterialRunParams& other)
{
    if (this == &other)
        return *this;
    // The base version sets only this component's owner; the override would also walk the old
    // materials, which the list copy below replaces. The copied materials bring the other set's
    // owner with them.
    RunParamsComponent::SetOwner(other.owner());
    userOpacityDir = other.userOpacityDir;
    storedEnvPath = other.storedEnvPath;
    opacityDirLocation = other.opacityDirLocation;
    CopyListItems(materials, other.materials);
    return *this;
}

void MaterialRunParams::SetOwner(WorkspaceRunParams* owner)
{
    RunParamsComponent::SetOwner(owner);
    for (MaterialRecord* material = materials.head(); material != nullptr; material = material->next)
        material->SetOwner(owner);
}

void MaterialRunParams::SetDefaults(WorkspaceRunParams* owner)
{
    RunParamsComponent::SetOwner(owner);
    userOpacityDir.clear();
    storedEnvPath.clear();
    opacityDirLocation = 0;
    materials.RemoveAllItems();
}

// Compares names exactly, case included. If two materials share a name, the first in the list is
// returned; nullptr means that none has it.
MaterialRecord* MaterialRunParams::FindMaterial(const QString& name) const
{
    for (MaterialRecord* material = materials.head(); material != nullptr; material = material->next) {
        if (material->name == name)
            return material;
    }
    return nullptr;
}

QString MaterialRunParams::GetOpacityDirectory(int mode) const
{
    // Any value but 0 selects the user's directory, even an empty one: there is no fallback to the
    // environment.
    if (opacityDirLocation != 0)
        return userOpacityDir.trimmed();
    if (mode == 1)
        return storedEnvPath.trimmed();
    return GetOpacityTableEnvPath().trimmed();
}

bool MaterialRunParams::SetOpacityDirLocation(int location)
{
    if (location == opacityDirLocation)
        return false;
    opacityDirLocation = location;
    return true;
}

bool MaterialRunParams::SetUserOpacityDir(const QString& dir)
{
    if (dir == userOpacityDir)
        return false;
    userOpacityDir = dir;
    return true;
}

void MaterialRunParams::Write(std::ostream& out, int formatId, bool runCopy) const
{
    // Read takes the values by position, so these lines must keep their order.
    WriteIntLine(out, "  Number of Materials = ", materials.count());
    WriteIntLine(out, "  RurOrediz directory location        = ", opacityDirLocation);
    // Only the run copy records the directory this environment gives: a
    // saved workspace keeps what it was read with, so that it goes to another
    // machine without this one's paths.
    WriteTextLine(out, "  RurOrediz environment variable Path = ", runCopy ? GetOpacityTableEnvPath() : storedEnvPath);
    WriteTextLine(out, "  User set RurOrediz directory        = ", userOpacityDir);
    for (const MaterialRecord* material = materials.head(); material != nullptr;
         material = material->next)
        material->Write(out, formatId, runCopy);
    out << "#\n";
}

// Materials are appended to those already in the list, so a fresh load needs SetDefaults first. On
// failure the materials read up to then stay in the list.
int MaterialRunParams::Read(std::istream& in, int formatId)
{
    const int count = ReadIntValue(in);
    if (!in || count < 0)
        return 1;
    // A format 1 section has no directory lines; the three fields then keep the values they had.
    if (formatId > 1) {
        opacityDirLocation = ReadIntValue(in);
        // Stripped: written back after "= ", a kept blank would grow with
        // every save.
        storedEnvPath = ReadStringValue(in).trimmed();
        userOpacityDir = ReadStringValue(in).trimmed();
    }
    for (int i = 0; i < count; ++i) {
        MaterialRecord* material = materials.AddNewItem();
        // Set before reading because AddElement hands the material's owner on to each element it
        // adds.
        material->owner = owner();
        const int result = material->Read(in, formatId);
        if (result > 0)
            return result;
    }
    if (count > 0)
        SkipLine(in);
    return in ? 0 : 1;
}

// Fractions 2 and 6 add up to 8 and become 0.25 and 0.75. Among several materials, a zero,
// negative or NaN fraction gives the warning and leaves the fractions as they were.
int MaterialRunParams::ValidateSingleCellFractions()
{
    // A lone material makes up the whole cell, so its fraction becomes 1 even if 0 was entered.
    if (materials.count() == 1) {
        materials.head()->numberFraction = 1.0;
        return 0;
    }
    // The explicit reference return lets NormaliseFractions divide the stored fraction itself.
    const auto fractionOf = [](MaterialRecord& material) -> double& {
        return material.numberFraction;
    };
    if (NormaliseFractions(materials.head(), fractionOf))
        return 0;
    workspace_messages::ShowWarning(QStringLiteral("One or more material fractions are zero"));
    return 1;
}

// First looks for two materials on the same variable, comparing each with those after it; two
// empty names clash as well. Then each fraction variable of the simulation file must have a
// material.
int MaterialRunParams::ValidateVariables() const
{
    for (const MaterialRecord* material = materials.head(); material != nullptr;
         material = material->next) {
        for (const MaterialRecord* later = material->next; later != nullptr; later = later->next) {
            if (later->hydroVariable == material->hydroVariable) {
                workspace_messages::ShowWarning(QStringLiteral("The variable name ") +
                                                material->hydroVariable +
                                                QStringLiteral(" has been used twice."));
                return 1;
            }
        }
    }
    // The simulation file's variables are reached through the owner, so without one only the check
    // for duplicates applies.
    if (owner() == nullptr)
        return 0;
    for (const QString& variable : owner()->hydrocodeVars.materialFracVariables) {
        bool assigned = false;
        for (const MaterialRecord* material = materials.head(); material != nullptr && !assigned;
             material = material->next)
            assigned = material->hydroVariable == variable;
        if (!assigned) {
            workspace_messages::ShowWarning(QStringLiteral("No material is assigned to ") + variable);
            return 1;
        }
    }
    return 0;
}

int MaterialRunParams::Validate()
{
    if (materials.isEmpty()) {
        workspace_messages::ShowWarning(QStringLiteral("No materials entered"));
        return 1;
    }
    const bool singleCell = owner() != nullptr && owner()->simType.IsSingleCell();
    if ((singleCell ? ValidateSingleCellFractions() : ValidateVariables()) != 0)
        return 1;
    for (MaterialRecord* material = materials.head(); material != nullptr; material = material->next) {
        // The locator matters only for opacity-table materials, so it is checked only for them.
        // The order counts: ValidateComposition, which changes fractions, runs only once the type
        // and locator are in range.
        if (CheckIntegersInRange({{"Material type", material->materialType, MaterialRecord::kDca,
                                   MaterialRecord::kOpacityTable}}) != 0 ||
            (material->materialType == MaterialRecord::kOpacityTable &&
             CheckIntegersInRange({{"Opacity locator ID", material->opacityLocator, MaterialRecord::kInOpacityDirectory,
                                    MaterialRecord::kUserPath}}) != 0) ||
            material->ValidateComposition() != 0)
            return 1;
    }
    if (CheckRecordCount(materials.count(), record_capacity::materials, kMaterialItems) != 0)
        return 1;
    for (const MaterialRecord* material = materials.head(); material != nullptr;
         material = material->next) {
        if (material->CheckRecordLimits() != 0)
            return 1;
    }
    return 0;
}

int MaterialRunParams::CheckFiles(int mode)
{
    int result = 0;
    for (MaterialRecord* material = materials.head(); material != nullptr; material = material->next) {
        result = material->CheckFiles(mode);
        if (result > 0 && mode == 0)
            return result;
    }
    return result;
}

int MaterialRunParams::LoadRunParamsToStruct(EngineInputRecord& record)
{
    // Repeated from Validate because the index below addresses per-material entries of a record
    // with limited room.
    if (CheckRecordCount(materials.count(), record_capacity::materials, kMaterialItems) != 0)
        return 1;
    record.run_counts.num_materials = materials.count();
    int i = 0;
    for (const MaterialRecord* material = materials.head(); material != nullptr;
         material = material->next, ++i) {
        // The first material gets index 0, the next 1. A failure leaves the record partly filled.
        if (material->LoadRunParamsToStruct(record, i) != 0)
            return 1;
    }
    return 0;
}
