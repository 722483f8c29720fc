#pragma once

#include "PhaseWrap.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Sine from JUCE's rational approximation, driven over a whole 0..2pi cycle. The approximation
// is only exact up to pi, so the second half-cycle bulges and ends at about -0.105; that step
// back to 0 at every wrap is part of the oscillator's timbre and must not be "fixed".
class FastSine
{
public:
    // Sets the rate only: the phase runs on, so a host that prepares again mid-note hears no
    // restart. A phase that is no longer a number has nothing to run on from and restarts.
    void prepare (double newSampleRate) noexcept
    {
        // Without a usable rate the sine stands still, as it does before any prepare.
        sampleRate = (float) newSampleRate;
        inverseSampleRate = sampleRate > 0.0f ? 1.0f / sampleRate : 0.0f;
        resetIfNotFinite();
    }

    void reset() noexcept { phase = 0.0f; }

    void resetIfNotFinite() noexcept
    {
        if (! std::isfinite (phase))
            reset();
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
    friend struct OscillatorTestAccess;

    float sampleRate = 0.0f;
    float inverseSampleRate = 0.0f;
    float phase = 0.0f;
};
