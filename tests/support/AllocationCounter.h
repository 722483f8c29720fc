#pragma once

#include <cstddef>

// Counts heap allocations made on this thread while a ScopedAllocationCounter is alive. A test
// binary that links this file routes malloc, calloc, realloc and every global operator new through the
// counter, so both JUCE's HeapBlock and C++ allocations are seen. Built with AddressSanitizer, it
// counts through the sanitizer's allocation hook instead, with the same result.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t getCount() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};
