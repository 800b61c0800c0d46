#pragma once
// LSP text of any grid size for tests and benchmarks, laid out as the
// authored fixture tests/data/hydro/lsp/run.lsp: a carbon ion species, a
// thermal and a hot electron species.

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

inline void append_lsp_block(std::ostringstream& out, std::int32_t cells1, std::int32_t cells3, std::int32_t bins,
                             std::int32_t data_set) {
    out << "Species\n 3\n   21874.6600  6 0\n       1.0000 -1 1\n       1.0000 -1 0\nGrid\n";
    out << cells1 << " 1 " << cells3 << "\n";
    for (std::int32_t i = 0; i <= cells1; ++i) out << 0.1 * i << (i < cells1 ? " " : "\n");
    out << "0.0 1.0\n";
    for (std::int32_t j = 0; j <= cells3; ++j) out << 0.2 * j << (j < cells3 ? " " : "\n");
    out << "# Energy bins\n" << bins << "\n";
    for (std::int32_t b = 0; b <= bins; ++b) out << 100.0 * b << (b < bins ? " " : "\n");
    for (std::int32_t z = 1; z <= cells1 * cells3; ++z) {
        out << "zone " << z << "\n";
        out << 1e21 * data_set << " " << 100 + z % 100 << "\n";
        out << 1e22 << " " << 200 + z % 100 << "\n";
        for (std::int32_t b = 1; b <= bins; ++b) out << 1e18 * b << (b < bins ? " " : "\n");
    }
}

// An LSP file of `data_sets` data sets (times 1, 2, ... ns) on a grid of
// cells1 by cells3 cells with `bins` hot-electron bins.
inline std::string generated_lsp_text(std::int32_t cells1, std::int32_t cells3, std::int32_t bins,
                                      std::int32_t data_sets) {
    std::ostringstream out;
    out << " 1\nGenerated LSP file\nNumber of times:" << std::setw(6) << data_sets << "\n";
    for (std::int32_t k = 1; k <= data_sets; ++k)
        out << std::left << std::setw(12) << "Time " + std::to_string(k) + ":" << std::right << std::setw(14)
            << std::fixed << std::setprecision(6) << 1.0 * k << std::defaultfloat << "\n";
    out << "Header line 6\nHeader line 7\n";
    for (std::int32_t k = 1; k <= data_sets; ++k) {
        out << " Time (ns) = " << k << "\n";
        append_lsp_block(out, cells1, cells3, bins, k);
    }
    return out.str();
}
