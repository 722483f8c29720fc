#pragma once

#include "Quorvel2AudioProcessor.h"
#include "TestSupport.h"

#include <cmath>

// Helpers shared by the processor tests: parameter access by ID and block rendering.
namespace processor_test
{
inline void setParameter (Quorvel2AudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float parameterValue (Quorvel2AudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

struct BlockStats
{
    float peak = 0.0f;
    bool finite = true;
};

inline BlockStats stats (const juce::AudioBuffer<float>& buffer)
{
    BlockStats s;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = buffer.getSample (channel, i);
            s.finite = s.finite && std::isfinite (x);
            s.peak = std::max (s.peak, std::abs (x));
        }

    return s;
}

// Renders `blocks` blocks of `blockSize` samples with no MIDI and returns the peak over all.
inline BlockStats renderSilence (Quorvel2AudioProcessor& processor, int blocks, int blockSize = 512)
{
    BlockStats total;
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);

    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        const auto s = stats (buffer);
        total.peak = std::max (total.peak, s.peak);
        total.finite = total.finite && s.finite;
    }

    return total;
}

// The processor's host state block, and a restore from one.
inline juce::MemoryBlock stateOf (Quorvel2AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (Quorvel2AudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Any bytes wrapped as JUCE wraps XML for hosts: magic number, length, the text, a zero byte.
inline juce::MemoryBlock wrapAsStateBlock (const void* text, size_t numBytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) numBytes);
    out.write (text, numBytes);
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline void processMidi (Quorvel2AudioProcessor& processor, const juce::MidiMessage& message, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (message, 0);
    processor.processBlock (buffer, midi);
}
} // namespace processor_test
