#include "viewer/value_room.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Below this, a huge page would not be filled.
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t bytes)
{
#if defined(__linux__)
    if (bytes < 2 * kHugePageBytes)
        return;
    // The advice takes whole pages; the kernel backs the huge-page-aligned
    // parts of the range with huge pages.
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t pageMask = 4095;
    const std::uintptr_t first = (begin + pageMask) & ~pageMask;
    const std::uintptr_t end = (begin + bytes) & ~pageMask;
    // No harm when refused: the pages are then the usual ones.
    madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

void ReserveValueRoom(std::vector<double>& values, std::size_t count)
{
    values.reserve(count);
    AdviseHugePages(values.data(), values.capacity() * sizeof(double));
}
