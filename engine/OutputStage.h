#pragma once

#include <cmath>

// Per-sample tone stage behind every oscillator and behind the finished voice: an asymmetric
// square-root waveshaper, a 0.1 s one-pole high-pass held at -1 from below, an output gain and a
// DC blocker. The shaper's coefficients follow from curve, knee and the sample rate and are
// derived lazily on the first sample after the owner raises `dirty`.
//
// Everything is plain 32-bit float arithmetic in a fixed order, because the curve's colour
// depends on it.
class OutputStage
{
public:
    // The owners' set-up: unity drive, knee 10, 0 dB in, +1 dB out; only the curve differs between
    // the oscillators and the voice. The history is left alone, so re-preparing never clicks;
    // only a history that is no longer finite, which these recursions would keep for good, is
    // cleared.
    void prepare (double newSampleRate, float newCurve) noexcept
    {
        sampleRate = (float) newSampleRate;
        drive = 1.0f;
        knee = 10.0f;
        inputGain = decibelsToGain (0.0f);
        curve = newCurve;
        outputGain = decibelsToGain (1.0f);
        dirty = true;

        resetIfNotFinite();
    }

    // Clears the history, as in a new stage; the parameters stay.
    void reset() noexcept
    {
        prevScaled = 0.0f;
        prevOut = 0.0f;
        prevShaped = 0.0f;
        prevHighPass = 0.0f;
    }

    void resetIfNotFinite() noexcept
    {
        if (! (std::isfinite (prevScaled) && std::isfinite (prevOut)
               && std::isfinite (prevShaped) && std::isfinite (prevHighPass)))
            reset();
    }

    float processSample (float x) noexcept
    {
        if (dirty)
            updateCoefficients();

        x = (x * drive) * inputGain;
        const float w = shape (x);

        float p = ((w - prevShaped) + prevHighPass) * hpCoefficient;
        if (p < -1.0f)
            p = -1.0f;

        // Only the stored history is flushed, so the recursions never sink into denormals.
        prevShaped = isTiny (w) ? 0.0f : w;
        prevHighPass = isTiny (p) ? 0.0f : p;

        const float q = p * outputGain;
        const float y = (q - prevScaled) + prevOut * 0.995f;
        prevScaled = q;
        prevOut = y;
        return y;
    }

    // The static curve alone, with the current coefficients: the positive half follows a
    // circular arc (it tops out at posLinear / 2 and falls beyond), the negative half is
    // slightly expanded.
    float shape (float x) const noexcept
    {
        if (x >= 0.0f)
            return (safeSqrt ((posLinear - x) * x + posConstant) + posOffset) * shapeGain;

        // Also taken by NaN, which fails the comparison above.
        return ((safeSqrt (negConstant - (x + negLinear) * x) + negOffset) * shapeGain) * -1.0f;
    }

    // Square root of the magnitude, zero inside +-1e-9 (so a slightly negative argument, or
    // a negative one past the arc's end, still gives a finite value).
    static float safeSqrt (float v) noexcept
    {
        if (v > 1.0e-9f)
            return std::sqrt (v);
        if (v < -1.0e-9f)
            return std::sqrt (-v);
        return 0.0f;
    }

    // State (kept across re-preparation while it is finite).
    float prevScaled = 0.0f;
    float prevOut = 0.0f;

    // Parameters, written by prepare (whoever changes one directly must set `dirty` afterwards).
    float inputGain = 1.0f;
    float outputGain = 1.0f;
    float curve = 1.0f;
    float knee = 10.0f;
    float drive = 1.0f;
    float sampleRate = 44100.0f;
    bool dirty = true;

    // Derived coefficients.
    float posLinear = 0.0f;
    float posOffset = 0.0f;
    float posConstant = 0.0f;
    float negOffset = 0.0f;
    float negLinear = 0.0f;
    float negConstant = 0.0f;
    float hpCoefficient = 0.0f;
    float shapeGain = 0.0f;

    // High-pass state.
    float prevShaped = 0.0f;
    float prevHighPass = 0.0f;

private:
    static float decibelsToGain (float decibels) noexcept { return std::pow (10.0f, decibels * 0.05f); }

    static bool isTiny (float v) noexcept { return v >= -1.0e-9f && v <= 1.0e-9f; }

    void updateCoefficients() noexcept;
};
