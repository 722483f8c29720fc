#pragma once

#include "PhaseWrap.h"

#include <cmath>

// Rising sawtooth with a two-sample polynomial band-limited step at the wrap, followed by a
// gentle DC blocker. The drop sits at phase 0.5, so the saw crosses 0 at phase 0.
class PolyBlepSaw
{
public:
    // Sets the rate only: the phase and the DC blocker run on. Either one that is no longer
    // finite restarts on its own (the blocker's recursion would keep a NaN for good).
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = (float) newSampleRate;
        resetIfNotFinite();
    }

    void reset() noexcept
    {
        phase = 0.0f;
        prevRaw = 0.0f;
        dcOut = 0.0f;
    }

    void resetIfNotFinite() noexcept
    {
        if (! std::isfinite (phase))
            phase = 0.0f;

        if (! (std::isfinite (prevRaw) && std::isfinite (dcOut)))
        {
            prevRaw = 0.0f;
            dcOut = 0.0f;
        }
    }

    float process (float frequency) noexcept
    {
        const float dt = frequency / sampleRate;
        const float shifted = phase + 0.5f;
        const float t = shifted - (float) (int) shifted;
        const float naive = 2.0f * t - 1.0f;
        float out = naive;

        // Before prepare there is no rate to step by: the saw stands still at its naive value.
        if (sampleRate > 0.0f && dt != 0.0f)
        {
            if (t < dt)
            {
                const float r = t / dt;
                out = naive - (((r + r) - r * r) - 1.0f);
            }
            else if (t + dt > 1.0f)
            {
                const float r = (t - 1.0f) / dt;
                out = naive - (((r * r) + (r + r)) + 1.0f);
            }

            phase = phase + dt;
            if (phase >= 1.0f)
                phase -= 1.0f;
            if (! (phase >= 0.0f && phase < 1.0f))
                phase = PhaseWrap::wholeCycles (phase);
        }

        const float y = (out - prevRaw) + dcOut * 0.9997f;
        prevRaw = out;
        dcOut = y;
        return y;
    }

    float getPhase() const noexcept { return phase; }

private:
    friend struct OscillatorTestAccess;

    float sampleRate = 0.0f;
    float phase = 0.0f;
    float prevRaw = 0.0f;
    float dcOut = 0.0f;
};
