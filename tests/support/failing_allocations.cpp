#include "tests/support/failing_allocations.h"

#include <cstddef>

namespace {

thread_local bool allocationsFail = false;

}  // namespace

void FailThisThreadsAllocations()
{
    allocationsFail = true;
}

// The C library's allocator, behind the program's: what a thread asks for
// after its call above fails; everything else is served.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;

void* malloc(std::size_t size) noexcept
{
    return allocationsFail ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    return allocationsFail ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept
{
    return allocationsFail ? nullptr : __libc_realloc(block, size);
}
}
