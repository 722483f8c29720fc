#include <gtest/gtest.h>
#include "RibbonGateSynthesiser.h"

namespace
{
struct AnySound : juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

// Records the note calls it receives and releases over a few rendered samples, like a voice
// with a short tail.
struct CountingVoice : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }

    void startNote (int note, float, juce::SynthesiserSound*, int) override
    {
        ++starts;
        lastStartedNote = note;
        tailing = false;
    }

    void stopNote (float, bool allowTailOff) override
    {
        ++stops;
        if (allowTailOff)
            tailing = true;
        else
            clearCurrentNote();
    }

    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}

    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override
    {
        if (tailing)
        {
            tailing = false;
            clearCurrentNote();
        }
    }

    int starts = 0, stops = 0, lastStartedNote = -1;
    bool tailing = false;
};

struct GateSynthFixture : ::testing::Test
{
    GateSynthFixture()
    {
        synth.addSound (new AnySound());
        voice = new CountingVoice();
        synth.addVoice (voice);
        synth.setCurrentPlaybackSampleRate (44100.0);
        voice->stops = 0; // JUCE stops every voice when the rate is first set
    }

    // Feeds host MIDI through the synthesiser's render path, as the audio callback does.
    void hostMidi (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        juce::AudioBuffer<float> buffer (2, 0);
        synth.renderNextBlock (buffer, midi, 0, 0);
    }

    void renderOneBlock()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        synth.renderNextBlock (buffer, juce::MidiBuffer(), 0, 64);
    }

    RibbonGateSynthesiser synth;
    CountingVoice* voice = nullptr;
};

constexpr int gateChannel = RibbonGateSynthesiser::gateChannel;
} // namespace

TEST_F (GateSynthFixture, GateNoteStartsAndStopsTheVoiceOnNoteZero)
{
    synth.startGateNote (127.0f);
    EXPECT_EQ (voice->starts, 1);
    EXPECT_EQ (voice->lastStartedNote, 0);
    EXPECT_TRUE (synth.isGateNoteSounding());

    synth.stopGateNote (127.0f, true);
    EXPECT_EQ (voice->stops, 1);
    EXPECT_TRUE (voice->tailing);

    renderOneBlock();
    EXPECT_FALSE (synth.isGateNoteSounding());

    // Nothing left to stop.
    synth.stopGateNote (127.0f, true);
    EXPECT_EQ (voice->stops, 1);
}

TEST_F (GateSynthFixture, HostMessagesOnTheGateChannelNeverReachTheGateNote)
{
    synth.startGateNote (127.0f);

    hostMidi (juce::MidiMessage::noteOff (gateChannel, 0));
    hostMidi (juce::MidiMessage::allNotesOff (gateChannel));
    hostMidi (juce::MidiMessage::allSoundOff (gateChannel));
    hostMidi (juce::MidiMessage::controllerEvent (gateChannel, 0x40, 127)); // sustain down
    hostMidi (juce::MidiMessage::controllerEvent (gateChannel, 0x42, 127)); // sostenuto down

    EXPECT_EQ (voice->stops, 0);
    EXPECT_TRUE (voice->isKeyDown());
    EXPECT_FALSE (voice->isSustainPedalDown());
    EXPECT_FALSE (voice->isSostenutoPedalDown());

    // The pedals on the gate's channel must not hold the gate's note once the ribbon lets go...
    synth.stopGateNote (127.0f, true);
    EXPECT_EQ (voice->stops, 1);

    // ...nor stop it again on their release while it tails off.
    hostMidi (juce::MidiMessage::controllerEvent (gateChannel, 0x40, 0));
    hostMidi (juce::MidiMessage::controllerEvent (gateChannel, 0x42, 0));
    EXPECT_EQ (voice->stops, 1);
}

TEST_F (GateSynthFixture, HostNoteZeroOnTheGateChannelTakesTheVoiceOverWithoutAFirstStop)
{
    synth.startGateNote (127.0f);

    hostMidi (juce::MidiMessage::noteOn (gateChannel, 0, (juce::uint8) 100));

    // Stolen: JUCE's startVoice stops the old note without tail-off and starts the host note;
    // the extra "same key" stop with tail-off that a plain Synthesiser sends is not there.
    EXPECT_EQ (voice->starts, 2);
    EXPECT_EQ (voice->stops, 1);
    EXPECT_FALSE (synth.isGateNoteSounding());

    // The voice now belongs to the host: the gate's note-off leaves it, the host's stops it.
    synth.stopGateNote (127.0f, true);
    EXPECT_EQ (voice->stops, 1);
    hostMidi (juce::MidiMessage::noteOff (gateChannel, 0));
    EXPECT_EQ (voice->stops, 2);
}

TEST_F (GateSynthFixture, GateNoteOffLeavesAHostNoteAlone)
{
    hostMidi (juce::MidiMessage::noteOn (gateChannel, 0, (juce::uint8) 100));
    synth.stopGateNote (127.0f, true);
    EXPECT_EQ (voice->stops, 0);
    EXPECT_FALSE (synth.isGateNoteSounding());
}

TEST_F (GateSynthFixture, RepeatedGateNoteStopsTheRingingOneFirst)
{
    synth.startGateNote (127.0f);
    synth.stopGateNote (127.0f, true); // tailing
    synth.startGateNote (127.0f);

    EXPECT_EQ (voice->starts, 2);
    EXPECT_TRUE (synth.isGateNoteSounding());
}

TEST_F (GateSynthFixture, GateNoteIgnoresTheHostSustainPedalAtItsStart)
{
    hostMidi (juce::MidiMessage::controllerEvent (gateChannel, 0x40, 127));
    synth.startGateNote (127.0f);
    EXPECT_FALSE (voice->isSustainPedalDown());

    synth.stopGateNote (127.0f, true);
    EXPECT_EQ (voice->stops, 1);
}

TEST_F (GateSynthFixture, HostTrafficWithoutAGateNoteBehavesAsJuceSynthesiser)
{
    hostMidi (juce::MidiMessage::controllerEvent (gateChannel, 0x40, 127));
    hostMidi (juce::MidiMessage::noteOn (gateChannel, 60, (juce::uint8) 100));
    hostMidi (juce::MidiMessage::noteOff (gateChannel, 60));
    EXPECT_EQ (voice->stops, 0) << "held by the sustain pedal";

    hostMidi (juce::MidiMessage::controllerEvent (gateChannel, 0x40, 0));
    EXPECT_EQ (voice->stops, 1);
    renderOneBlock(); // tail over, voice free

    hostMidi (juce::MidiMessage::noteOn (3, 61, (juce::uint8) 100));
    hostMidi (juce::MidiMessage::allNotesOff (3));
    EXPECT_EQ (voice->stops, 2);
}

TEST_F (GateSynthFixture, AllNotesOffOnTheGateChannelStillResetsThePedals)
{
    hostMidi (juce::MidiMessage::controllerEvent (5, 0x40, 127));
    synth.startGateNote (127.0f);
    hostMidi (juce::MidiMessage::allNotesOff (gateChannel));
    EXPECT_EQ (voice->stops, 0);

    // After the reset a new host note on channel 5 is not held by the earlier pedal.
    hostMidi (juce::MidiMessage::noteOn (5, 64, (juce::uint8) 100));
    EXPECT_FALSE (voice->isSustainPedalDown());
}

TEST_F (GateSynthFixture, TheSynthesisersOwnStopEverythingIncludesTheGateNote)
{
    synth.startGateNote (127.0f);
    synth.setCurrentPlaybackSampleRate (48000.0);
    EXPECT_GE (voice->stops, 1);
    EXPECT_FALSE (synth.isGateNoteSounding());
}
