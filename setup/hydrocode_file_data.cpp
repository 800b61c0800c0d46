/*
 * Reads a simulation file's description through the engine and keeps it in members the set-up
 * pages can use. ReadFile clears the old data, resolves and encodes the path, lets the engine fill
 * a temporary record and passes that to ExtractFileInfo. There CountsFit checks the reported
 * counts against the lists that hold them before anything is copied, and the later loops and
 * resizes rely on that check. An EXODUS-II or particle file then gets its own extraction step, and
 * a particle file also updates the owner's species names.
 */
#include "setup/hydrocode_file_data.h"

#include "setup/engine_queries.h"
#include "setup/hydro_file_info_record.h"
#include "setup/wait_cursor.h"
#include "workspace/element_table.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace_messages.h"
#include "workspace/workspace_run_params.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int kLspSpeciesKind = 0;  // a species that is a material of the file

// The workspace's format codes and the engine's type values differ: format 2 becomes type 5 and
// format 3 becomes type 6. An unknown format becomes kHydroInputNone.
std::int32_t InputTypeOfFormat(int fileFormat)
{
    switch (fileFormat) {
    case 0: return kHydroInputExodus;
    case 1: return kHydroInputPdb;
    case 2: return kHydroInputLsp;
    case 3: return kHydroInputLsp2;
    default: return kHydroInputNone;
    }
}

// A text field up to its first NUL, never past the field.
template <std::size_t N>
QByteArray FieldBytes(const char (&field)[N])
{
    // Without a NUL, std::find returns the end of the field, so a completely filled 33-byte name
    // yields all 33 bytes.
    return QByteArray(field, std::find(field, field + N, '\0') - field);
}

// A name without surrounding blanks.
QString NameText(const QByteArray& name)
{
    return QString::fromLatin1(name).trimmed();
}

template <std::size_t N>
QString FieldText(const char (&field)[N])
{
    return NameText(FieldBytes(field));
}

// A name the engine passes as a text: up to its first NUL.
QString FieldText(const std::string& name)
{
    // When there is no NUL, find returns npos, the largest size value, and the minimum falls back
    // to the full length.
    return NameText(QByteArray(name.data(), static_cast<qsizetype>(std::min(name.find('\0'), name.size()))));
}

template <typename T>
std::vector<T> FirstOf(const T* values, int count)
{
    // A negative count gives an empty list rather than an invalid range.
    return std::vector<T>(values, values + std::max(count, 0));
}

// Node count of the structured particle-in-cell grid from its cells along
// the three axes: the two axes that carry cells span the nodes.
long long ParticleGridNodes(const std::int32_t (&cells)[3])
{
    const long long nx = cells[0];
    const long long ny = cells[1];
    const long long nz = cells[2];
    // Cells of 10, 20, 1 give 11 * 21 = 231 nodes, and so do 10, 1, 20 and 1, 10, 20. The 64-bit
    // factors keep the product of two 32-bit counts from overflowing.
    if (nx > 1)
        return ny > 1 ? (nx + 1) * (ny + 1) : (nx + 1) * (nz + 1);
    return (ny + 1) * (nz + 1);
}

// The entries a list of the record holds, as a count.
template <typename T>
long long Held(const std::vector<T>& entries)
{
    // Capped at INT_MAX because the counts are kept as int.
    return static_cast<long long>(std::min<std::size_t>(entries.size(), INT_MAX));
}

bool IsParticleInput(std::int32_t inputType)
{
    return inputType == kHydroInputLsp || inputType == kHydroInputLsp2;
}

}  // namespace

HydrocodeFileData::HydrocodeFileData(EngineQueries& queries) : queries_(queries)
{
    Clear(nullptr);
}

void HydrocodeFileData::Clear(WorkspaceRunParams* newOwner)
{
    owner = newOwner;
    times.clear();
    numTimes = numDimensions = numNodes = numPositionNames = numElements = 0;
    numElementVars = numBlocks = entryCount = numMaterialEntries = numEnergyBins = 0;
    numConnectivityEntries = 0;
    elementsPerBlock.clear();
    entryKinds.clear();
    entryValues.clear();
    entryIndices.clear();
    // Three zeros rather than an empty list, so the cells of each axis can be indexed before any
    // file is read.
    cellCounts.assign(3, 0);
    title.clear();
    materialNames.clear();
    elementVarNames.clear();
    coordNames.clear();
    nodalVarNames.clear();
    nodesPerElement.clear();
    elementNodes.clear();
}

int HydrocodeFileData::ReadFile(const QString& path, int fileFormat)
{
    // Clearing before the read means a failure at any later point cannot leave the previous file's
    // data behind. Passing the current owner keeps it attached.
    Clear(owner);
    auto record = std::make_unique<HydroFileInfoRecord>();
    const WaitCursor waiting;
    QString fileName = path;
    if (QDir::isRelativePath(path))
        fileName = MakeAbsoluteWorkspacePath(path, owner != nullptr ? owner->workspaceDir() : QString(), true);
    record->inputType = InputTypeOfFormat(fileFormat);
    const QByteArray encoded = QFile::encodeName(fileName);
    // The limit applies to the encoded bytes, not the characters, so on a UTF-8 system an accented
    // letter counts as two or more. 319 bytes pass and 320 are refused, which leaves room for the
    // NUL.
    if (encoded.size() >= hydro_file_limits::kFileNameLength) {
        workspace_messages::ShowWarning(QStringLiteral("Hydro file name is longer than the 319 characters allowed."));
        return 1;
    }
    // No terminator is copied: the new record's field is all zeros, so the byte after the path is
    // already NUL.
    std::memcpy(record->fileName, encoded.constData(), static_cast<std::size_t>(encoded.size()));

    int status = queries_.GetHydroFileInfo(*record);
    if (status == 0)
        status = ExtractFileInfo(*record);
    if (status != 0)
        Clear(owner);
    return status;
}

bool HydrocodeFileData::CountsFit(const HydroFileInfoRecord& record) const
{
    using namespace hydro_file_limits;
    // The connectivity holds eight node numbers per element; its size is
    // taken in size_t so that no element count can wrap it.
    const std::size_t elementsHeld =
        std::min(record.nodesPerElement.size(), record.elementNodes.size() / kNodesPerElement);
    // An element needs both a node count and eight node slots. With 100 node counts and 720 slots
    // the limit is min(100, 90) = 90.
    const long long elementLimit = static_cast<long long>(std::min<std::size_t>(elementsHeld, INT_MAX));
    // Clamping keeps the connectivity limit below from going negative; a bad element count is
    // still refused by its own row. Ten elements allow up to 80 connectivity entries.
    const long long elementsKept = std::clamp<long long>(record.numElements, 0, elementLimit);
    const bool particles = IsParticleInput(record.inputType);
    const struct {
        const char* field;
        long long value;
        long long limit;
    } counts[] = {
        {"numTimes", record.numTimes, Held(record.times)},
        {"numDimensions", record.numDimensions, kMaxDimensions},
        {"numElementVars", record.numElementVars, Held(record.elementVarNames)},
        {"numBlocks", record.numBlocks, Held(record.elementsPerBlock)},
        {"entryCount", record.entryCount, kMaxEntries},
        {"numElements", record.numElements, elementLimit},
        {"numConnectivityEntries", record.numConnectivityEntries, elementsKept * kNodesPerElement},
        {"numNodes", particles ? ParticleGridNodes(record.cellCounts) : record.numNodes, INT_MAX},
    };
    // The first count out of range is reported and ends the check. Both ends of the range are
    // allowed.
    for (const auto& count : counts) {
        if (count.value < 0 || count.value > count.limit) {
            // One pass over the text: the path is data, never a place for markers.
            workspace_messages::ShowWarning(
                QStringLiteral("The simulation file %1 reports %2 = %3, outside 0 to %4.")
                    .arg(QFile::decodeName(FieldBytes(record.fileName)), QString::fromLatin1(count.field),
                         QString::number(count.value), QString::number(count.limit)));
            return false;
        }
    }
    return true;
}

int HydrocodeFileData::ExtractFileInfo(HydroFileInfoRecord& record)
{
    // Must stay first: the record's counts drive the copies and resizes below, and a refusal here
    // happens before any member is written.
    if (!CountsFit(record))
        return 1;
    numTimes = record.numTimes;
    times = FirstOf(record.times.data(), numTimes);
    numDimensions = record.numDimensions;
    numElements = record.numElements;
    // Other types, PDB among them, take neither branch: they keep the times, dimensions, elements
    // and connectivity, while numNodes and the name lists stay empty.
    if (record.inputType == kHydroInputExodus)
        ExtractExodusInfo(record);
    else if (IsParticleInput(record.inputType))
        ExtractParticleInfo(record);
    // The counts fit (CountsFit): the lists only shrink.
    const auto elements = static_cast<std::size_t>(numElements);
    // The lists are moved, not copied, so the record's connectivity must not be read after this
    // point.
    nodesPerElement = std::move(record.nodesPerElement);
    nodesPerElement.resize(elements);
    elementNodes = std::move(record.elementNodes);
    // The list keeps eight slots per element even where elements have fewer nodes;
    // numConnectivityEntries tells how many of them are in use.
    elementNodes.resize(elements * hydro_file_limits::kNodesPerElement);
    numConnectivityEntries = record.numConnectivityEntries;
    return 0;
}

void HydrocodeFileData::ExtractExodusInfo(const HydroFileInfoRecord& record)
{
    numNodes = record.numNodes;
    // The file names a coordinate for every dimension, whatever nodal
    // variables it holds; a moving grid needs a named nodal variable for
    // every dimension.
    numPositionNames = std::clamp(record.numDimensions, 0, hydro_file_limits::kMaxDimensions);
    numElementVars = record.numElementVars;
    numBlocks = record.numBlocks;
    title = FieldText(record.title);
    for (int v = 0; v < numElementVars; ++v)
        elementVarNames.append(FieldText(record.elementVarNames[static_cast<std::size_t>(v)]));
    for (int d = 0; d < numPositionNames; ++d) {
        coordNames.append(FieldText(record.coordNames[d]));
        // Names are taken for all dimensions or for none: a file of three dimensions with two
        // nodal variables leaves nodalVarNames empty.
        if (record.numNodalVars >= numPositionNames)
            nodalVarNames.append(FieldText(record.nodalVarNames[d]));
    }
    // A name of blanks is empty after trimming, and one such name discards the list. Code that
    // finds nodalVarNames filled can thus count on a usable name for each dimension.
    if (nodalVarNames.contains(QString()))
        nodalVarNames.clear();
    elementsPerBlock = FirstOf(record.elementsPerBlock.data(), numBlocks);
}

void HydrocodeFileData::ExtractParticleInfo(const HydroFileInfoRecord& record)
{
    entryCount = record.entryCount;
    numEnergyBins = record.numEnergyBins;
    entryKinds = FirstOf(record.entryKinds, entryCount);
    entryValues = FirstOf(record.entryValues, entryCount);
    numMaterialEntries = 0;
    materialNames.clear();
    for (int e = 0; e < entryCount; ++e) {
        // Electron entries stay in entryKinds and entryValues but get no name. Kinds 1, 0, 0 give
        // two material names, so an index into materialNames is not an entry index.
        if (entryKinds[static_cast<std::size_t>(e)] != kLspSpeciesKind)
            continue;
        ++numMaterialEntries;
        materialNames.append(SpeciesName(record.inputType, entryValues[static_cast<std::size_t>(e)]));
    }
    // The workspace holds its own copy of the names, replaced each time a particle file is
    // extracted.
    if (owner != nullptr)
        owner->pic.nameList = materialNames;
    cellCounts.assign(std::begin(record.cellCounts), std::end(record.cellCounts));
    // The cast cannot lose anything, since CountsFit has checked this same product against
    // INT_MAX.
    numNodes = static_cast<int>(ParticleGridNodes(record.cellCounts));
}

// LSP lists a species by its mass; LSP-2 by the element whose atomic weight
// is nearest to the species' mass (amu).
QString HydrocodeFileData::SpeciesName(int inputType, double value) const
{
    // Fixed notation with two decimals: a mass of 1.00794 is listed as "1.01".
    if (inputType == kHydroInputLsp)
        return QString::number(value, 'f', 2);
    // Without a workspace to borrow the element table from, a local one is built; it lives until
    // the return, as long as the reference to it is used.
    std::optional<ElementTable> localTable;
    if (owner == nullptr)
        localTable.emplace();
    const ElementTable& elements = owner != nullptr ? owner->elements : *localTable;
    int nearest = 1;
    for (int z = 2; z <= ElementTable::kMaxAtomicNumber; ++z) {
        // The strict comparison keeps the lower atomic number on a tie. A mass of 12.1 lies about
        // 0.09 from carbon and 1.9 from nitrogen, so carbon is chosen.
        if (std::abs(elements.GetAtomicWeight(z, -1) - value) < std::abs(elements.GetAtomicWeight(nearest, -1) - value))
            nearest = z;
    }
    return elements.GetName(nearest, -1);
}
