#pragma once

// The record in which the engine's simulation-file readers describe a file
// to the set-up application: what the application asks for (format and path)
// and what the reader found (times, mesh sizes, names, species). Fixed-size
// fields as the engine exchanges them, but for the times, the blocks and the
// element-variable names, which are as many as the file holds; texts are
// NUL-terminated or fill their field (an element-variable name ends at its
// first NUL). The last three members are the application's own: the
// connectivity that the file-information query adds after the reader.

#include <cstdint>
#include <string>
#include <vector>

namespace hydro_file_limits {
inline constexpr int kMaxEntries = 20;  // particle species (LSP, LSP-2)
inline constexpr int kMaxDimensions = 3;
inline constexpr int kNameLength = 33;
inline constexpr int kTitleLength = 256;
inline constexpr int kFileNameLength = 320;  // with its NUL
inline constexpr int kNodesPerElement = 8;   // room per element in the connectivity
}  // namespace hydro_file_limits

// Values of inputType: the engine's input_data_type of each file format.
enum HydroInputType : std::int32_t {
    kHydroInputNone = 0,
    kHydroInputExodus = 1,
    kHydroInputPdb = 2,
    kHydroInputLsp = 5,
    kHydroInputLsp2 = 6,
};

struct HydroFileInfoRecord {
    std::vector<double> times;                             // s
    double entryValues[hydro_file_limits::kMaxEntries]{};  // a species' mass (amu), -1 for electrons
    std::int32_t numTimes = 0;
    std::int32_t inputType = kHydroInputNone;
    std::int32_t numDimensions = 0;
    std::int32_t numNodes = 0;
    std::int32_t numNodalVars = 0;
    std::int32_t numElements = 0;
    std::int32_t numElementVars = 0;
    std::int32_t numBlocks = 0;
    std::int32_t entryCount = 0;
    std::int32_t numEnergyBins = 0;
    std::vector<std::int32_t> elementsPerBlock;
    std::int32_t cellCounts[3]{};
    std::int32_t entryKinds[hydro_file_limits::kMaxEntries]{};  // 0 a material species, 1 electrons, 2 hot electrons
    std::int32_t entryIndices[hydro_file_limits::kMaxEntries]{};
    char fileName[hydro_file_limits::kFileNameLength]{};
    char title[hydro_file_limits::kTitleLength]{};
    std::vector<std::string> elementVarNames;
    char coordNames[hydro_file_limits::kMaxDimensions][hydro_file_limits::kNameLength]{};
    char nodalVarNames[hydro_file_limits::kMaxDimensions][hydro_file_limits::kNameLength]{};

    // Nodes of each element, and their node numbers packed element after
    // element: room for eight per element, numConnectivityEntries used.
    std::vector<std::int32_t> nodesPerElement;
    std::vector<std::int32_t> elementNodes;
    std::int32_t numConnectivityEntries = 0;
};
