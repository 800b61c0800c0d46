#pragma once

// For a test program in which one thread runs out of memory, as under a
// limit on the address space that only its allocations reach: from the
// call on, whatever the calling thread asks of the C library's allocator
// (malloc, calloc, realloc, and through them operator new) fails; every
// other thread is served as before. failing_allocations.cpp replaces the
// allocator's entries: it is a source of the program itself, never of a
// library that a program might link without it.
void FailThisThreadsAllocations();
