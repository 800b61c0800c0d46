#pragma once
// LSP-2 text of any grid size for tests and benchmarks.

#include <cstdint>
#include <sstream>
#include <string>

inline void append_lsp2_block(std::ostringstream& out, std::int32_t s1, std::int32_t s3, std::int32_t bins,
                              double time) {
    out << "Version:\n1\nGenerated block\n" << time << "\n";
    out << "Species\n2\nMasses (amu)\n1.00728 12.011\nDimensions\n2\nGeometry\n1\nSizes\n";
    out << s1 << " 1 " << s3 << " " << bins << "\n";
    out << "Axis 1 (um)\n";
    for (std::int32_t i = 0; i < s1; ++i) out << 10.0 * i << "\n";
    out << "Axis 3 (um)\n";
    for (std::int32_t j = 0; j < s3; ++j) out << 20.0 * j << "\n";
    out << "Bin centres\n";
    for (std::int32_t b = 1; b <= bins; ++b) out << 0.1 * (2 * b - 1) << "\n";
    const auto zone_of = [&](std::int32_t row, std::int32_t cell) {
        return (row >= 3 && row < s3 && cell <= s1 - 3) ? (row - 3) * (s1 - 3) + cell : 0;
    };
    out << "Field 1\n";
    for (std::int32_t row = 1; row <= s3; ++row)
        for (std::int32_t cell = 1; cell <= s1; ++cell) {
            const std::int32_t z = zone_of(row, cell);
            out << 100 + z << " " << 1e20 * z << " " << 1e20 * z << "\n";
        }
    out << "Field 2\n";
    for (std::int32_t row = 1; row <= s3; ++row)
        for (std::int32_t cell = 1; cell <= s1; ++cell) {
            const std::int32_t z = zone_of(row, cell);
            for (std::int32_t b = 1; b <= bins; ++b) out << 1e15 * z * b << (b < bins ? " " : "\n");
        }
}

// An LSP-2 data set on an (s1, 1, s3) grid with guard cells and `bins`
// bins; zone z has Ti = 100 + z, density 1e20 * z of each species and
// hot densities 1e15 * z * b. Concatenated when there is more than one
// data set (times 100, 200, ... ps).
inline std::string generated_lsp2_text(std::int32_t s1, std::int32_t s3, std::int32_t bins, std::int32_t data_sets) {
    std::ostringstream out;
    if (data_sets > 1) {
        out << "Concatenated\n1\nGenerated file\n" << data_sets << "\nTimes (ps)\n";
        for (std::int32_t k = 1; k <= data_sets; ++k) out << 100.0 * k << "\n";
    }
    for (std::int32_t k = 1; k <= data_sets; ++k) append_lsp2_block(out, s1, s3, bins, 100.0 * k);
    return out.str();
}
