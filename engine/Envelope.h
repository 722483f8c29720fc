#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The voice's amplitude envelope: JUCE's ADSR, set from four plain values.
struct Envelope
{
    void setParameters (float attack, float decay, float sustain, float release) noexcept
    {
        adsr.setParameters ({ attack, decay, sustain, release });
    }

    juce::ADSR adsr;
};
