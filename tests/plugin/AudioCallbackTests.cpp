/*
 * Tests the processor's audio callback. Host MIDI passes through or is filtered depending on the A
 * and B buttons and the gate flag. The ribbon gate, driven by setGate, starts and stops a voice
 * note on the next block. An interrupt request releases held notes once a voice is prepared. Every
 * output sample of stereo or mono goes through softClip. Some tests replace the synthesiser's
 * voice with a counting or ramp voice and call prepareToPlay again afterwards so the processor
 * adopts it.
 */
#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

#include <atomic>
#include <limits>
#include <thread>

using namespace processor_test;

namespace
{
// Each test gets a fresh processor, prepared at 44.1 kHz with 512-sample blocks, and a short
// envelope.
struct AudioCallbackFixture : ::testing::Test
{
    AudioCallbackFixture()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        // Short envelope so notes start and end within a few blocks.
        setParameter (processor, "Attack", 0.0f);
        setParameter (processor, "Decay", 0.0f);
        setParameter (processor, "Sustain", 1.0f);
        // A 0.01 s release is 441 samples at 44.1 kHz, less than one 512-sample block. That is why
        // ten blocks after a note-off are enough before the tests expect silence.
        setParameter (processor, "Release", 0.01f);
    }

    // Plays the MIDI through one block and returns what the synthesiser was given (the callback
    // gates the buffer in place before rendering).
    juce::MidiBuffer gate (const juce::MidiBuffer& input)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        // processBlock edits the MIDI buffer in place, so a copy is passed and returned; the
        // caller's buffer stays intact.
        juce::MidiBuffer midi (input);
        processor.processBlock (buffer, midi);
        return midi;
    }

    // Turns events into (sample position, hex bytes) pairs so EXPECT_EQ can compare whole event
    // lists and print them readably on failure.
    static std::vector<std::pair<int, juce::String>> describe (const juce::MidiBuffer& midi)
    {
        std::vector<std::pair<int, juce::String>> events;
        for (const auto metadata : midi)
            events.emplace_back (metadata.samplePosition, juce::String::toHexString (metadata.data, metadata.numBytes));
        return events;
    }

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;

    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
};

// Holds two sounding note-ons (channel 1 note 60, channel 3 note 65), a velocity-0 note-on, a
// note-off, controller 7 and a pitch-wheel change, at distinct sample positions.
juce::MidiBuffer mixedMidi()
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64), 3);
    midi.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 0), 10);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 20);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 30);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 40);
    midi.addEvent (juce::MidiMessage::noteOn (3, 65, (juce::uint8) 127), 50);
    return midi;
}
} // namespace

TEST_F (AudioCallbackFixture, ButtonsGateTheHostMidi)
{
    const auto all = describe (mixedMidi());

    juce::MidiBuffer withoutSoundingNoteOns;
    withoutSoundingNoteOns.addEvent (juce::MidiMessage::noteOn (2, 62, (juce::uint8) 0), 10);
    withoutSoundingNoteOns.addEvent (juce::MidiMessage::noteOff (1, 60), 20);
    withoutSoundingNoteOns.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 30);
    withoutSoundingNoteOns.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 40);
    const auto filtered = describe (withoutSoundingNoteOns);
    // none is the empty list: no event reaches the synthesiser.
    const decltype (all) none;

    struct Row { float a, b; bool gate; const decltype (all)& reaches; };
    // With A on, every event passes whatever B and the gate are. With A and B off, nothing passes.
    // With A off and B on, an open gate passes everything. A closed gate removes only the two
    // note-ons with non-zero velocity and keeps the velocity-0 one.
    const Row rows[] {
        { 1.0f, 0.0f, false, all },
        { 1.0f, 1.0f, false, all },
        { 1.0f, 1.0f, true,  all },
        { 0.0f, 0.0f, false, none },
        { 0.0f, 0.0f, true,  none },
        { 0.0f, 1.0f, true,  all },
        { 0.0f, 1.0f, false, filtered },
    };

    for (const auto& row : rows)
    {
        setParameter (processor, "A Button", row.a);
        setParameter (processor, "B Button", row.b);
        // Sets the flag directly instead of calling setGate, so the row's gate state is what the
        // callback reads while gating.
        processor.gateOn = row.gate;

        EXPECT_EQ (describe (gate (mixedMidi())), row.reaches) << "A " << row.a << " B " << row.b << " gate " << row.gate;
    }
}

TEST_F (AudioCallbackFixture, HostNotePlaysAudibleFiniteBoundedStereo)
{
    processMidi (processor, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
    // Twenty blocks of 512 samples, about 0.23 s, let the note sound past its attack. The peak
    // must be audible and stay within ±1.
    const auto playing = renderSilence (processor, 20);

    EXPECT_TRUE (playing.finite);
    EXPECT_GT (playing.peak, 0.01f);
    EXPECT_LE (playing.peak, 1.0f);

    processMidi (processor, juce::MidiMessage::noteOff (1, 57));
    renderSilence (processor, 10);
    // The ten blocks just rendered cover the 441-sample release, so these two blocks must be
    // completely silent.
    EXPECT_EQ (renderSilence (processor, 2).peak, 0.0f);
}

TEST_F (AudioCallbackFixture, OutputIsClearedBeforeRendering)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, blockSize);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (stats (buffer).peak, 0.0f);
}

TEST_F (AudioCallbackFixture, RibbonGatePlaysTheVoiceWithoutMidi)
{
    // Turning both buttons off blocks host MIDI, so any sound after this can only come from the
    // gate.
    setParameter (processor, "A Button", 0.0f);
    setParameter (processor, "B Button", 0.0f);

    EXPECT_EQ (renderSilence (processor, 4).peak, 0.0f);

    processor.setGate (true);
    EXPECT_TRUE (processor.gateOn.load());
    EXPECT_GT (renderSilence (processor, 10).peak, 0.01f);

    processor.setGate (false);
    renderSilence (processor, 10);
    EXPECT_EQ (renderSilence (processor, 2).peak, 0.0f);
}

namespace
{
// stopNote frees the voice at once with no tail, so each note-off counts exactly once and the
// voice is ready for the next start.
struct CountingVoice : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int note, float, juce::SynthesiserSound*, int) override { ++starts; lastNote = note; }
    void stopNote (float, bool) override { ++stops; clearCurrentNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}

    int starts = 0, stops = 0, lastNote = -1;
};
} // namespace

// Replaces the processor's voice with a counting one. The gate's notes reach the synthesiser at
// the start of the next block, so the tests render one after each gate change.
CountingVoice& useCountingVoice (Quorvel2AudioProcessor& processor)
{
    auto& synth = processor.getSynthesiser();
    synth.clearVoices();
    auto* voice = new CountingVoice();
    // The synthesiser takes ownership of the new voice, so the returned reference stays valid
    // until the voices are cleared again.
    synth.addVoice (voice);

    // The processor lets go of the voice it had prepared.
    processor.prepareToPlay (44100.0, 512);
    return *voice;
}

TEST_F (AudioCallbackFixture, GateSendsOneNoteOnPerPressAndOneNoteOffPerRelease)
{
    auto& voice = useCountingVoice (processor);

    setParameter (processor, "A Button", 0.0f);

    processor.setGate (true);
    renderSilence (processor, 1);
    // A second press while the gate is already on adds no note, so starts stays 1.
    processor.setGate (true);
    renderSilence (processor, 1);
    EXPECT_EQ (voice.starts, 1);
    // The gate plays note number 0.
    EXPECT_EQ (voice.lastNote, 0);

    processor.setGate (false);
    renderSilence (processor, 1);
    // Likewise, a repeated release adds no second stop.
    processor.setGate (false);
    renderSilence (processor, 1);
    EXPECT_EQ (voice.stops, 1);
    EXPECT_FALSE (processor.gateOn.load());
}

TEST_F (AudioCallbackFixture, GateFollowsTheRibbonButPlaysNothingWhileAIsOn)
{
    auto& voice = useCountingVoice (processor);

    processor.setGate (true); // A on: recorded, not played
    renderSilence (processor, 1);
    EXPECT_TRUE (processor.gateOn.load());
    EXPECT_EQ (voice.starts, 0);

    setParameter (processor, "A Button", 0.0f);
    processor.setGate (true); // the timer repeating the held ribbon: state already matches
    renderSilence (processor, 1);
    EXPECT_EQ (voice.starts, 0);

    processor.setGate (false); // no gate note was started, so nothing stops
    renderSilence (processor, 1);
    EXPECT_EQ (voice.stops, 0);
    EXPECT_FALSE (processor.gateOn.load());
}

// Presses and releases that come faster than the audio blocks while they run: a tap still plays
// its note and ends it, a release and a new press restart it, and the gate ends up as the ribbon is.
TEST_F (AudioCallbackFixture, GateChangesWithinOneBlockStillPlayAndEndTheirNote)
{
    auto& voice = useCountingVoice (processor);
    setParameter (processor, "A Button", 0.0f);
    renderSilence (processor, 1);

    processor.setGate (true);
    // A press and a release within the same block still produce one start and one stop, in that
    // order.
    processor.setGate (false);
    renderSilence (processor, 1);
    EXPECT_EQ (voice.starts, 1);
    EXPECT_EQ (voice.stops, 1);

    processor.setGate (true);
    renderSilence (processor, 1);
    processor.setGate (false);
    // Releasing and pressing again before the next block stops the ringing note and starts a new
    // one, which gives starts 3 and stops 2.
    processor.setGate (true);
    renderSilence (processor, 1);
    EXPECT_EQ (voice.starts, 3);
    EXPECT_EQ (voice.stops, 2); // the second press restarted the note

    processor.setGate (false);
    renderSilence (processor, 1);
    EXPECT_EQ (voice.stops, 3);
}

// "A Button" as it stands at the press decides whether the gate plays; a release always ends a
// note that its press started, also when "A Button" was switched on in between.
TEST_F (AudioCallbackFixture, ReleaseEndsTheGateNoteThatItsPressStarted)
{
    struct Case { float aAtPress, aAtRelease; int starts, stops; };
    // Only A at the moment of the press decides whether a note starts. A release stops exactly the
    // notes its press started, whatever A has become by then.
    const Case cases[] {
        { 0.0f, 0.0f, 1, 1 },
        { 0.0f, 1.0f, 1, 1 },
        { 1.0f, 1.0f, 0, 0 },
        { 1.0f, 0.0f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Each case installs a fresh counting voice, so its counts start at zero.
        auto& voice = useCountingVoice (processor);

        setParameter (processor, "A Button", c.aAtPress);
        processor.setGate (true);
        renderSilence (processor, 1);
        setParameter (processor, "A Button", c.aAtRelease);
        processor.setGate (false);
        renderSilence (processor, 1);

        EXPECT_EQ (voice.starts, c.starts) << "A " << c.aAtPress << " then " << c.aAtRelease;
        EXPECT_EQ (voice.stops, c.stops) << "A " << c.aAtPress << " then " << c.aAtRelease;
        EXPECT_FALSE (processor.gateOn.load());
    }
}

TEST_F (AudioCallbackFixture, GateNoteFallsSilentWhenReleasedAfterAIsSwitchedOn)
{
    setParameter (processor, "A Button", 0.0f);
    setParameter (processor, "B Button", 0.0f);

    processor.setGate (true);
    EXPECT_GT (renderSilence (processor, 10).peak, 0.01f);

    setParameter (processor, "A Button", 1.0f);
    // A is switched on while the gate note sounds; the release must still end that note.
    renderSilence (processor, 2);
    processor.setGate (false);
    renderSilence (processor, 10);
    EXPECT_EQ (renderSilence (processor, 2).peak, 0.0f);
}

TEST_F (AudioCallbackFixture, InterruptReleasesANoteThatBHolds)
{
    setParameter (processor, "B Button", 1.0f);

    processMidi (processor, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    processMidi (processor, juce::MidiMessage::noteOff (1, 60));
    // The note-off has already arrived, so sound after ten blocks shows that B is holding the
    // note.
    EXPECT_GT (renderSilence (processor, 10).peak, 0.01f) << "B holds the released note";

    processor.interruptRequested = true;
    renderSilence (processor, 1);
    // The callback clears the request within one block once a voice is prepared.
    EXPECT_FALSE (processor.interruptRequested.load());

    renderSilence (processor, 10);
    EXPECT_EQ (renderSilence (processor, 2).peak, 0.0f);
    EXPECT_FALSE (processor.getSynthesiser().getVoice (0)->isVoiceActive());
}

TEST (AudioCallback, InterruptBeforeTheFirstPrepareWaitsForTheVoice)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    // Before any prepareToPlay there is no prepared voice, so the request stays set across a
    // block. It is cleared on the first block after preparing.
    processor.interruptRequested = true;
    renderSilence (processor, 1);
    EXPECT_TRUE (processor.interruptRequested.load());

    processor.prepareToPlay (44100.0, 512);
    renderSilence (processor, 1);
    EXPECT_FALSE (processor.interruptRequested.load());
}

TEST (AudioCallback, MonoOutputRendersIntoItsOneChannel)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // The mono layout must be accepted, and the callback must still render a bounded, audible note
    // into the single channel.
    ASSERT_TRUE (processor.setBusesLayout (mono));
    ASSERT_EQ (processor.getTotalNumOutputChannels(), 1);

    processor.prepareToPlay (44100.0, 512);
    processMidi (processor, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
    const auto s = renderSilence (processor, 20);
    EXPECT_TRUE (s.finite);
    EXPECT_GT (s.peak, 0.01f);
    EXPECT_LE (s.peak, 1.0f);
}

TEST (AudioCallback, SoftClipperKeepsSmallSamplesAndBendsLargeOnesTowardsOne)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();

    struct Case { float in, out, tolerance; };
    // Inputs up to magnitude 0.8 come out unchanged. Above that, 1.0 becomes 0.8 +
    // 0.2·tanh((1.0−0.8)·5) = 0.8 + 0.2·0.76159 ≈ 0.95232. At 3.0 the tanh argument is 11, whose
    // float result is 1, so the output is exactly 1. Infinity gives ±1.
    const Case cases[] {
        { 0.0f,   0.0f,      0.0f },
        { 0.5f,   0.5f,      0.0f },
        { 0.8f,   0.8f,      0.0f },
        { -0.8f,  -0.8f,     0.0f },
        { 1.0f,   0.95232f,  1.0e-5f },
        { -1.0f,  -0.95232f, 1.0e-5f },
        { 2.0f,   0.999998f, 1.0e-6f },
        { 3.0f,   1.0f,      0.0f },
        { 100.0f, 1.0f,      0.0f },
        { inf,    1.0f,      0.0f },
        { -inf,   -1.0f,     0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Quorvel2AudioProcessor::softClip (c.in), c.out, c.tolerance) << c.in;

    // NaN is not clipped; it comes out as NaN.
    EXPECT_TRUE (std::isnan (Quorvel2AudioProcessor::softClip (std::numeric_limits<float>::quiet_NaN())));
}

TEST_F (AudioCallbackFixture, RibbonGateAndAudioThreadShareTheVoiceWithoutDeadlock)
{
    setParameter (processor, "A Button", 0.0f);
    setParameter (processor, "B Button", 1.0f);

    std::atomic<bool> running { true };
    // The audio thread renders 64-sample blocks in a loop, each with a note-on, a note-off and an
    // interrupt request, while the main thread toggles the gate.
    std::thread audio ([this, &running]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        while (running)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90), 5);
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 40);
            processor.interruptRequested = true;
            processor.processBlock (buffer, midi);
        }
    });

    // Even iterations press and odd ones release, 2000 in all, so the last call releases. The test
    // passes if the join returns and the output afterwards is finite.
    for (int i = 0; i < 2000; ++i)
        processor.setGate (i % 2 == 0);

    running = false;
    audio.join();
    processor.setGate (false);
    EXPECT_TRUE (renderSilence (processor, 2).finite);
}

TEST (AudioCallback, SoftClipperComputesInSinglePrecisionInItsOwnOrder)
{
    // m - 0.8, times 5, single-precision tanh, times 0.2, plus 0.8, sign of x: bit for bit.
    for (int i = -40000; i <= 40000; ++i)
    {
        // Steps 0.0001 from −4 to 4, covering 80001 inputs on both sides of the 0.8 knee.
        const auto x = (float) i * 0.0001f;
        const auto m = std::abs (x);
        auto expected = x;

        // At or below 0.8 in magnitude the expected output is the input itself.
        if (m > 0.8f)
        {
            const float scaled = (m - 0.8f) * 5.0f;
            const float knee = std::tanh (scaled) * 0.2f + 0.8f;
            // copysign gives negative inputs the mirrored result, e.g. −1.0 becomes −0.95232.
            expected = std::copysign (knee, x);
        }

        ASSERT_EQ (Quorvel2AudioProcessor::softClip (x), expected) << x;
    }
}

namespace
{
// Adds a fixed ramp from -3 to +3 to every channel while it plays a note.
struct RampVoice : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override { clearCurrentNote(); }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;

    void renderNextBlock (juce::AudioBuffer<float>& buffer, int start, int num) override
    {
        if (! isVoiceActive())
            return;

        // addSample adds onto the buffer rather than overwriting it, so the test relies on the
        // callback having cleared the buffer first.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = start; i < start + num; ++i)
                buffer.addSample (channel, i, ramp (i, buffer.getNumSamples()) * (channel == 0 ? 1.0f : -1.0f));
    }

    // Runs linearly from −3 at sample 0 to +3 at the last sample, e.g. +3 at i = 255 for 256
    // samples. Channel 1 gets the negated ramp.
    static float ramp (int i, int length) { return -3.0f + 6.0f * (float) i / (float) (length - 1); }
};
} // namespace

TEST (AudioCallback, EveryRenderedSampleOfEveryChannelGoesThroughTheClipper)
{
    for (const int channels : { 2, 1 })
    {
        ScopedTemporaryHome home;
        Quorvel2AudioProcessor processor;

        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout mono;
            mono.outputBuses.add (juce::AudioChannelSet::mono());
            ASSERT_TRUE (processor.setBusesLayout (mono));
        }

        auto& synth = processor.getSynthesiser();
        synth.clearVoices();
        synth.addVoice (new RampVoice());
        // Prepared again after the swap, so the processor adopts the RampVoice.
        processor.prepareToPlay (44100.0, 256);
        // A on lets the host note-on reach the RampVoice.
        setParameter (processor, "A Button", 1.0f);

        juce::AudioBuffer<float> buffer (channels, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto rendered = RampVoice::ramp (i, 256) * (channel == 0 ? 1.0f : -1.0f);
                // Exact equality means each sample reached the clipper unscaled and was clipped
                // only once. Clipping twice would differ: softClip(3) is 1, but softClip(1) is
                // about 0.952.
                ASSERT_EQ (buffer.getSample (channel, i), Quorvel2AudioProcessor::softClip (rendered))
                    << channels << " channels, channel " << channel << ", sample " << i;
            }
    }
}
