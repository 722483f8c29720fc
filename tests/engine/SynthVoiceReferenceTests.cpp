#include <gtest/gtest.h>

#include "VoiceTestSupport.h"

#include <cstdint>
#include <cstring>

namespace
{
// FNV-1a over the bit patterns of every sample, left channel first: any change of any sample,
// however small, changes the value.
std::uint64_t hashSamples (const std::vector<float>& left, const std::vector<float>& right)
{
    std::uint64_t hash = 14695981039346656037ull;

    for (const auto* channel : { &left, &right })
    {
        for (auto sample : *channel)
        {
            std::uint32_t bits;
            std::memcpy (&bits, &sample, sizeof (bits));

            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    }

    return hash;
}

// A fixed performance touching every path of the voice: both waveforms, low notes clamped to
// 20 Hz and high ones up to the 15 kHz clamp, wide swarms, cluster presets, both settings of the
// swarm/filter switch with the cutoff up to its top, envelope and key tracking, resonance and
// drive, a subset of the oscillators, a volume change, a B-button hold, note changes and release
// tails, in blocks of uneven sizes. Times are in seconds, so every rate plays the same music.
std::uint64_t renderPerformance (double rate)
{
    VoiceRig rig (rate, 2, 512);
    const auto seconds = [rate] (double s) { return (int) (s * rate); };

    // Renders in blocks of 512, 37 and 1000 samples in turn, as hosts and MIDI splits do.
    int blockIndex = 0;
    const auto play = [&] (double s)
    {
        static constexpr int blockSizes[] { 512, 37, 1000 };
        for (int remaining = seconds (s); remaining > 0;)
        {
            const auto n = juce::jmin (remaining, blockSizes[blockIndex++ % 3]);
            rig.render (n);
            remaining -= n;
        }
    };

    rig.noteOn (45);
    play (0.15);

    rig.sinSaw = 0;
    rig.swarmControlRange = 2.0f;
    rig.filterSwarmFrequency = 0.7f;
    rig.resonance = 0.9f;
    rig.drive = 4.0f;
    rig.applyParams();
    play (0.1);

    // High: pitch 108 + 12 + 72 semitones of ribbon, the upper oscillators far above 15 kHz.
    rig.aButton = 0;
    rig.pitchFloor = 12.0f;
    rig.pitchRange = 5.0f;
    rig.pitchRibbon = 1.0f;
    rig.swarmControlRange = 10.0f;
    rig.filterSwarmFrequency = 1.0f;
    rig.applyParams();
    rig.noteOn (108);
    play (0.1);

    rig.sinSaw = 1;
    rig.pitchRibbon = 0.3f;
    rig.applyParams();
    play (0.1);

    // Low: below 20 Hz, the cutoff driven by the knob, the envelope and tracking to its top.
    rig.aButton = 1;
    rig.pitchRibbon = 0.0f;
    rig.clusterPreset = 3.0f;
    rig.swarmFilterControl = 1;
    rig.filterFloor = 100.0f;
    rig.filterSwarmFrequency = 0.4f;
    rig.filterEnvelope = 0.5f;
    rig.filterTrackingOn = true;
    rig.filterTracking = -0.8f;
    rig.resonance = 0.5f;
    rig.drive = 1.5f;
    rig.applyParams();
    rig.noteOn (0);
    play (0.1);

    rig.sinSaw = 0;
    rig.filterFloor = 20.0f;
    rig.filterTracking = -1.0f;
    rig.clusterPreset = 0.0f;
    rig.swarmRibbon = 0.9f;
    rig.applyParams();
    rig.noteOn (30);
    play (0.1);

    // Three oscillators, quieter, through the release tail to the end of the note.
    rig.enables = { true, false, false, true, false, false, false, true };
    rig.volumeDb = -6.0f;
    rig.release = 0.05f;
    rig.swarmFilterControl = 0;
    rig.swarmRibbon = 0.2f;
    rig.applyParams();
    rig.noteOn (64);
    play (0.08);
    rig.noteOff (64);
    play (0.1);

    // The B button holds through note-offs and note changes.
    rig.enables.fill (true);
    rig.bButton = 1;
    rig.sinSaw = 1;
    rig.applyParams();
    rig.noteOn (60);
    play (0.05);
    rig.noteOff (60);
    play (0.05);
    rig.noteOn (72);
    play (0.05);
    rig.bButton = 0;
    rig.applyParams();
    rig.noteOff (72);
    play (0.15);

    return hashSamples (rig.left, rig.right);
}
} // namespace

// The values were recorded from the voice as it shipped. They hold on every build that
// computes IEEE single precision without contraction or fast-math (Release, the sanitised
// build); a change here means a change of the sound.
TEST (SynthVoiceReference, RendersEverySampleAsRecorded)
{
    struct Case { double rate; std::uint64_t hash; };
    const Case cases[] = {
        { 44100.0, 0x87df2caa07dd81e5ull },
        { 48000.0, 0x0051d37fbdf04a25ull },
        { 96000.0, 0x66213d47b2d33db5ull },
        { 192000.0, 0xae47c66adbc86959ull },
    };

    for (const auto& c : cases)
    {
        const auto hash = renderPerformance (c.rate);
        EXPECT_EQ (hash, c.hash) << "at " << c.rate << " Hz: 0x" << std::hex << hash;
    }
}
