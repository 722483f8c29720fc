#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// The voice's amplitude envelope: JUCE's ADSR, set from four plain values.
struct Envelope
{
    void setParameters (float attack, float decay, float sustain, float release) noexcept
    {
        adsr.setParameters ({ attack, decay, sustain, release });
    }

    // Whether the level the next sample takes is a number. JUCE's ADSR does not show its level,
    // so a copy is advanced instead of the envelope itself.
    bool nextLevelIsFinite() const noexcept
    {
        auto next = adsr;
        return std::isfinite (next.getNextSample());
    }

    juce::ADSR adsr;
};
