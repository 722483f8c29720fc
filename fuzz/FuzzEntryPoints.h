#pragma once

#include <cstddef>
#include <cstdint>

// libFuzzer's entry points, which every target defines: set-up once per process, then one call
// per input.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
