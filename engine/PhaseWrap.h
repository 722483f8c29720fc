#pragma once

#include <cmath>

// Brings an oscillator's phase back into [0, 1) when the usual single step back was not enough:
// a note at or above the sample rate advances the phase by a whole cycle or more per sample, and
// without this the phase would grow until its fraction, and then the float itself, meant nothing.
// The oscillators call it only for a phase still outside [0, 1), so every ordinary phase keeps
// its exact value.
struct PhaseWrap
{
    static float wholeCycles (float phase) noexcept
    {
        // Exact for any finite phase of 1 or more (the phase and its integer part are within a
        // factor of two of each other); infinity and NaN, which have no fraction, restart at 0.
        const auto fraction = phase - std::floor (phase);
        return fraction >= 0.0f && fraction < 1.0f ? fraction : 0.0f;
    }
};
