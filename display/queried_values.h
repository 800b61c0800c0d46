#pragma once

// The values an engine query writes into the caller's buffer, one a node or
// an element of the simulation file's mesh: millions of them. The buffer is
// made a piece at a time, with a look at the work's stop between pieces, so
// that a stop requested before the query starts is answered within a piece
// rather than once a whole mesh's worth of zeros is written; the query then
// reads in pieces of its own.

#include "display/hydro_mesh.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Answers 0 when it filled the values it was given.
using ValuesQuery = std::function<int(std::span<double> values)>;

// `count` values as `query` wrote them; nothing when `stop` ended the making
// of the buffer (the query is then not asked) or the query did not answer 0.
std::optional<std::vector<double>> QueriedValues(std::size_t count, const MeshWorkStop& stop,
                                                 const ValuesQuery& query);
