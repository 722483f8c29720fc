#pragma once

#include "Oscillator.h"

#include <array>

// The eight swarm oscillators: oscillator i plays the pitch plus a small fixed detune plus the
// swarm amount times a ratio near i, and the bank returns the average of those switched on.
// Switched-off oscillators are not run, so they resume exactly where they stopped.
class OscillatorBank
{
public:
    static constexpr int numOscillators = 8;

    void prepare (double sampleRate) noexcept
    {
        for (auto& oscillator : oscillators)
            oscillator.prepare (sampleRate);
    }

    void reset() noexcept
    {
        for (auto& oscillator : oscillators)
            oscillator.reset();
    }

    float process (float pitch, float swarm, int saw, const bool* enables) noexcept
    {
        for (int i = 0; i < numOscillators; ++i)
        {
            if (enables[i] != cachedEnables[(size_t) i])
            {
                recount (enables);
                break;
            }
        }

        if (enabledCount == 0)
            return 0.0f;

        float sum = 0.0f;
        for (size_t i = 0; i < (size_t) numOscillators; ++i)
            if (enables[i])
                sum += oscillators[i].process (pitch + detuneSemitones[i], swarm * swarmRatios[i], saw);

        return sum * gain;
    }

    int getEnabledCount() const noexcept { return enabledCount; }
    float getGain() const noexcept { return gain; }

    Oscillator& getOscillator (int index) noexcept { return oscillators[(size_t) index]; }
    const Oscillator& getOscillator (int index) const noexcept { return oscillators[(size_t) index]; }

private:
    void recount (const bool* enables) noexcept
    {
        enabledCount = 0;
        for (size_t i = 0; i < (size_t) numOscillators; ++i)
        {
            cachedEnables[i] = enables[i];
            enabledCount += enables[i] ? 1 : 0;
        }
        gain = enabledCount > 0 ? 1.0f / (float) enabledCount : 0.0f;
    }

    std::array<Oscillator, numOscillators> oscillators;
    static constexpr std::array<float, numOscillators> detuneSemitones { 0.0f, 0.008f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f };
    static constexpr std::array<float, numOscillators> swarmRatios { 0.0f, 1.01f, 1.99f, 3.003f, 4.02f, 4.98f, 6.04f, 6.95f };
    int enabledCount = numOscillators;
    float gain = 0.125f;
    std::array<bool, numOscillators> cachedEnables { true, true, true, true, true, true, true, true };
};
