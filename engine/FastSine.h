#pragma once

#include "PhaseWrap.h"

#include <juce_dsp/juce_dsp.h>

// Sine from JUCE's rational approximation, driven over a whole 0..2pi cycle. The approximation
// is only exact up to pi, so the second half-cycle bulges and ends at about -0.105; that step
// back to 0 at every wrap is part of the oscillator's timbre and must not be "fixed".
class FastSine
{
public:
    // Starts the cycle afresh: whatever phase the last rate left behind is meaningless at the new one.
    void prepare (double newSampleRate) noexcept
    {
        // Without a usable rate the sine stands still, as it does before any prepare.
        sampleRate = (float) newSampleRate;
        inverseSampleRate = sampleRate > 0.0f ? 1.0f / sampleRate : 0.0f;
        phase = 0.0f;
    }

    float process (float frequency) noexcept
    {
        phase = frequency * inverseSampleRate + phase;
        if (phase >= 1.0f)
            phase -= 1.0f;
        if (phase < 0.0f)
            phase += 1.0f;
        if (! (phase >= 0.0f && phase < 1.0f))
            phase = PhaseWrap::wholeCycles (phase);

        return juce::dsp::FastMathApproximations::sin (phase * 6.2831855f);
    }

    float getPhase() const noexcept { return phase; }

private:
    float sampleRate = 0.0f;
    float inverseSampleRate = 0.0f;
    float phase = 0.0f;
};
