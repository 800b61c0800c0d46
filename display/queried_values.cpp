#include "display/queried_values.h"

std::optional<std::vector<double>> QueriedValues(std::size_t count, const MeshWorkStop& stop,
                                                 const ValuesQuery& query)
{
    std::vector<double> values;
    // Reserved, the buffer grows without moving; its pages are written as
    // the pieces reach them.
    values.reserve(count);
    if (!InMeshPieces(count, stop, [&values](std::size_t, std::size_t end) { values.resize(end); }))
        return std::nullopt;
    if (query(values) != 0)
        return std::nullopt;
    return values;
}
