#pragma once

#include <cstddef>

// Counts heap allocations made on this thread while a ScopedAllocationCounter is alive. A test
// binary that links this file routes malloc, calloc, realloc and every global operator new through the
// counter, so both JUCE's HeapBlock and C++ allocations are seen.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t getCount() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};
