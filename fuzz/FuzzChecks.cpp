/*
 * Holds the two properties checked after every fuzz input. One walks the processor's parameters
 * and its preset snapshot for non-finite values. The other prepares at 48 kHz, then plays a note
 * on and off over eight 128-sample blocks and inspects each output sample. Either check stops at
 * the first broken property by calling fail.
 */
#include "FuzzChecks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck
{
void fail (const char* after, const juce::String& what)
{
    std::fprintf (stderr, "==quorvel2-fuzz== after %s: %s\n", after, what.toRawUTF8());
    std::fflush (stderr);
    // abort rather than exit, so libFuzzer treats the run as a crash and keeps the input; the
    // flush comes first because abort need not flush stdio.
    std::abort();
}

void parametersAreFinite (Quorvel2AudioProcessor& processor, const char* after)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // A parameter that is not ranged has no ID, so its name, cut to 64 characters, labels its
        // messages instead.
        const auto id = ranged != nullptr ? ranged->getParameterID() : parameter->getName (64);

        if (! std::isfinite (parameter->getValue()))
            fail (after, "parameter \"" + id + "\" has a non-finite normalised value");

        if (auto* raw = processor.apvts.getRawParameterValue (id))
            if (! std::isfinite (raw->load()))
                fail (after, "parameter \"" + id + "\" has a non-finite value");
    }

    const auto snapshot = processor.presetManager.getSnapshot();

    for (int i = 0; i < snapshot.size(); ++i)
        if (! std::isfinite (snapshot[i]))
            fail (after, "preset snapshot value " + juce::String (i) + " is not finite");
}

void rendersFiniteAndBounded (Quorvel2AudioProcessor& processor, const char* after)
{
    // Short: the render is most of an input's time, and a non-finite value shows in the first
    // samples it reaches.
    constexpr int blockSize = 128;
    constexpr int numBlocks = 8;
    constexpr int noteOffBlock = 4;

    processor.prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        midi.clear();

        // The note-off lands mid-block in the fifth block, so the release is rendered over the
        // last three and a half blocks.
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        else if (block == noteOffBlock)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), blockSize / 2);

        // Cleared each block because the voice adds into the buffer, and a stale sample would
        // otherwise be summed into the next block's output.
        buffer.clear();
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = buffer.getSample (channel, i);

                // A value of exactly plus or minus 1 passes; only a larger magnitude or a
                // non-finite sample fails.
                if (! std::isfinite (sample) || std::abs (sample) > 1.0f)
                    fail (after, "block " + juce::String (block) + ", channel " + juce::String (channel)
                                     + ", sample " + juce::String (i) + " is " + juce::String (sample));
            }
        }
    }

    processor.releaseResources();
}
} // namespace fuzzcheck
