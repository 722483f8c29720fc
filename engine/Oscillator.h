#pragma once

#include "FastSine.h"
#include "OutputStage.h"
#include "PolyBlepSaw.h"

#include <cmath>

// One swarm oscillator: sine or saw at a note plus offset, wandering by a random pitch drift of
// up to +-0.05 semitone that is drawn anew every 64 samples, coloured by its own output stage.
class Oscillator
{
public:
    static constexpr int driftInterval = 64;

    // Sets rates and the tone stage's shape only. The phases, the drift and the tone stage's
    // history run on, so a re-prepare mid-note is inaudible; each part whose state is no longer
    // finite restarts on its own.
    void prepare (double sampleRate) noexcept
    {
        sine.prepare (sampleRate);
        saw.prepare (sampleRate);

        stage.prepare (sampleRate, 2.0f);

        if (! std::isfinite (drift))
            resetDrift();
    }

    // Starts afresh, as a new oscillator would: phases, drift and tone stage. The random
    // sequence alone runs on.
    void reset() noexcept
    {
        sine.reset();
        saw.reset();
        stage.reset();
        resetDrift();
    }

    float process (float note, float offset, int useSaw) noexcept
    {
        if (++driftCounter >= driftInterval)
        {
            driftCounter = 0;
            drift = (random.nextFloat() - 0.5f) * 0.1f;
        }

        float frequency = std::exp ((((note + offset) + drift) - 69.0f) * 0.057762265f) * 440.0f;
        frequency = frequency < 20.0f ? 20.0f : juce::jmin (frequency, 15000.0f);

        const float v = useSaw != 0 ? saw.process (frequency) : sine.process (frequency);
        return stage.processSample (v);
    }

    // Lets a test make the drift sequence repeatable; the product keeps the random seed that
    // juce::Random picks for itself, so every oscillator wanders differently.
    void setDriftSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    float getDrift() const noexcept { return drift; }
    const FastSine& getSine() const noexcept { return sine; }
    const PolyBlepSaw& getSaw() const noexcept { return saw; }

private:
    friend struct OscillatorTestAccess;

    void resetDrift() noexcept
    {
        drift = 0.0f;
        driftCounter = 0;
    }

    OutputStage stage;
    juce::Random random;
    FastSine sine;
    PolyBlepSaw saw;
    float drift = 0.0f;
    int driftCounter = 0;
};
