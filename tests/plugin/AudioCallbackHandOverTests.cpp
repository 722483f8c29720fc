/*
 * Checks that the audio callback passes each parameter's current value to the prepared voice
 * within one block. The friend struct below reads the voice's private members directly. Resonance
 * and drive are not stored where a reader can reach them, so they are checked by running the
 * voice's ladder next to the ladder of a second processor that was configured by hand and
 * comparing their output. A second test sets the eight oscillator switches and, after one note,
 * checks which oscillators ran.
 */
#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

using namespace processor_test;

// Reads what the audio callback handed to the voice. (The voice names this struct as its friend;
// this binary has its own definition, with only the readers these tests need.)
struct SynthVoiceTestAccess
{
    // Most readers return values. adsr and bank return references into the live voice, so a test
    // always sees the state after the latest block.
    static const juce::ADSR::Parameters& adsr (const SynthVoice& v) { return v.envelope.adsr.getParameters(); }
    static float volumeDb (const SynthVoice& v) { return v.volumeDb; }
    static float pitchRange (const SynthVoice& v) { return v.pitchRange; }
    static float clusterPreset (const SynthVoice& v) { return v.clusterPreset; }
    static float pitchFloor (const SynthVoice& v) { return v.pitchFloor; }
    static float filterSwarmFrequency (const SynthVoice& v) { return v.filterSwarmFrequency; }
    static int sinSaw (const SynthVoice& v) { return v.sinSaw; }
    static float swarmControlRange (const SynthVoice& v) { return v.swarmControlRange; }
    static int power (const SynthVoice& v) { return v.power; }
    static int swarmFilterControl (const SynthVoice& v) { return v.swarmFilterControl; }
    static float swarmRibbon (const SynthVoice& v) { return v.swarmRibbon; }
    static float pitchRibbon (const SynthVoice& v) { return v.pitchRibbon; }
    static float filterFloor (const SynthVoice& v) { return v.filterFloor; }
    static float filterEnvelope (const SynthVoice& v) { return v.filterEnvelope; }
    static bool filterTrackingOn (const SynthVoice& v) { return v.filterTrackingOn; }
    static float filterTracking (const SynthVoice& v) { return v.filterTracking; }
    static int aButton (const SynthVoice& v) { return v.aButton; }
    static int bButton (const SynthVoice& v) { return v.bButton; }
    // Takes a non-const voice because laddersAgree calls updateSmoothers and processSample on the
    // ladder it returns.
    static VoiceLadderFilter& ladder (SynthVoice& v) { return v.ladder; }
    static const OscillatorBank& bank (const SynthVoice& v) { return v.oscillatorBank; }
};

namespace
{
using Access = SynthVoiceTestAccess;

// True when two ladders give the same samples for the same input. The audio callback's voice is
// compared with the voice of an untouched twin processor whose ladder was set by hand: the
// ladder keeps resonance and drive to itself, so its output is the only way to see them.
bool laddersAgree (SynthVoice& a, SynthVoice& b)
{
    bool agree = true;

    for (int i = 0; i < 256; ++i)
    {
        // The input is a 0.5-amplitude sine stepping 0.1 radians per sample, so 256 samples cover
        // about four periods (25.6 rad).
        const auto x = 0.5f * std::sin ((float) i * 0.1f);
        // Both ladders update their smoothers before every sample, so they advance in step and
        // stay comparable.
        Access::ladder (a).updateSmoothers();
        Access::ladder (b).updateSmoothers();
        // The ladder comparison sits left of && so both ladders process every sample even after a
        // mismatch. With agree on the left, short-circuiting would skip processing, and the two
        // ladders would fall out of step for later calls.
        agree = (Access::ladder (a).processSample (x, 0) == Access::ladder (b).processSample (x, 0)) && agree;
    }

    return agree;
}

// One parameter id with the value a row assigns to it.
struct Setting { const char* id; float value; };

// Two full sets of distinct values; the switches flip between them, so any two arguments of the
// same type that were swapped show up in one of the rows.
const std::vector<Setting> rows[] {
    {
        { "Attack", 0.25f }, { "Decay", 1.5f }, { "Sustain", 0.3f }, { "Release", 2.5f },
        { "Volume", -7.5f }, { "Pitch Range", 3.0f }, { "Cluster Preset", 4.0f }, { "Pitch Floor", -12.5f },
        { "Filter/Swarm Frequency", 0.37f }, { "Sin/Saw", 0.0f }, { "Swarm Control Range", 0.62f },
        { "Power On/Off", 1.0f }, { "Swarm/Filter Control", 1.0f }, { "Swarm Ribbon", 0.125f },
        { "Pitch Ribbon", 0.875f }, { "Filter Frequency Floor", 60.5f }, { "Filter Resonance", 0.65f },
        { "Filter Drive", 4.5f }, { "Filter Envelope", -0.4f }, { "Filter Tracking On/Off", 0.0f },
        { "Filter Tracking", 0.55f }, { "A Button", 1.0f }, { "B Button", 0.0f },
    },
    {
        { "Attack", 3.5f }, { "Decay", 0.75f }, { "Sustain", 0.9f }, { "Release", 0.05f },
        { "Volume", 6.25f }, { "Pitch Range", 1.0f }, { "Cluster Preset", 2.0f }, { "Pitch Floor", 33.25f },
        { "Filter/Swarm Frequency", 0.81f }, { "Sin/Saw", 1.0f }, { "Swarm Control Range", 0.14f },
        { "Power On/Off", 1.0f }, { "Swarm/Filter Control", 0.0f }, { "Swarm Ribbon", 0.7f },
        { "Pitch Ribbon", 0.2f }, { "Filter Frequency Floor", 101.25f }, { "Filter Resonance", 0.12f },
        { "Filter Drive", 8.75f }, { "Filter Envelope", 0.9f }, { "Filter Tracking On/Off", 1.0f },
        { "Filter Tracking", -0.35f }, { "A Button", 0.0f }, { "B Button", 1.0f },
    },
};
} // namespace

// Both rows go through the same two processors, so the second row also shows that a value already
// handed over gets replaced on the next block.
TEST (AudioCallbackHandOver, EveryParameterReachesItsVoiceArgumentOnTheNextBlock)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto* voice = processor.getPreparedVoice();
    ASSERT_NE (voice, nullptr);

    Quorvel2AudioProcessor twin;
    twin.prepareToPlay (48000.0, 256);
    auto* twinVoice = twin.getPreparedVoice();
    ASSERT_NE (twinVoice, nullptr);

    for (size_t r = 0; r < std::size (rows); ++r)
    {
        SCOPED_TRACE ("row " + std::to_string (r));

        // All 23 settings of the row are applied before a single block is rendered, so every value
        // has to arrive in that one callback.
        for (const auto& s : rows[r])
            setParameter (processor, s.id, s.value);

        // One block of 256 samples is the hand-over point: the voice fields are read only after
        // it.
        renderSilence (processor, 1, 256);

        // The parameter's current value, as the tree holds it (snapped to its interval).
        const auto v = [&] (const char* id) { return parameterValue (processor, id); };

        const auto& adsr = Access::adsr (*voice);
        EXPECT_EQ (adsr.attack, v ("Attack"));
        EXPECT_EQ (adsr.decay, v ("Decay"));
        EXPECT_EQ (adsr.sustain, v ("Sustain"));
        EXPECT_EQ (adsr.release, v ("Release"));

        EXPECT_EQ (Access::volumeDb (*voice), v ("Volume"));
        EXPECT_EQ (Access::pitchRange (*voice), v ("Pitch Range"));
        EXPECT_EQ (Access::clusterPreset (*voice), v ("Cluster Preset"));
        EXPECT_EQ (Access::pitchFloor (*voice), v ("Pitch Floor"));
        EXPECT_EQ (Access::filterSwarmFrequency (*voice), v ("Filter/Swarm Frequency"));
        // Switch-like parameters are stored as ints on the voice, so the float value is truncated
        // for the comparison, e.g. Sin/Saw 1.0f becomes 1.
        EXPECT_EQ (Access::sinSaw (*voice), (int) v ("Sin/Saw"));
        EXPECT_EQ (Access::swarmControlRange (*voice), v ("Swarm Control Range"));
        EXPECT_EQ (Access::power (*voice), (int) v ("Power On/Off"));
        EXPECT_EQ (Access::swarmFilterControl (*voice), (int) v ("Swarm/Filter Control"));
        EXPECT_EQ (Access::swarmRibbon (*voice), v ("Swarm Ribbon"));
        EXPECT_EQ (Access::pitchRibbon (*voice), v ("Pitch Ribbon"));

        EXPECT_EQ (Access::filterFloor (*voice), v ("Filter Frequency Floor"));
        EXPECT_EQ (Access::filterEnvelope (*voice), v ("Filter Envelope"));
        // The tracking switch is a bool on the voice, true for any non-zero parameter value.
        EXPECT_EQ (Access::filterTrackingOn (*voice), v ("Filter Tracking On/Off") != 0.0f);
        EXPECT_EQ (Access::filterTracking (*voice), v ("Filter Tracking"));
        // Overwrites the twin's ladder for this row: 0.65 and 4.5 in row 0, then 0.12 and 8.75 in
        // row 1.
        Access::ladder (*twinVoice).setResonance (v ("Filter Resonance"));
        Access::ladder (*twinVoice).setDrive (v ("Filter Drive"));
        EXPECT_TRUE (laddersAgree (*voice, *twinVoice)) << "resonance and drive";

        EXPECT_EQ (Access::aButton (*voice), (int) v ("A Button"));
        EXPECT_EQ (Access::bButton (*voice), (int) v ("B Button"));
    }

    // The comparison tells a wrong resonance or a wrong drive apart.
    Access::ladder (*twinVoice).setResonance (0.5f);
    // 0.5 differs from the last row's resonance of 0.12, so the ladders must disagree. This proves
    // the comparison can detect a wrong resonance.
    EXPECT_FALSE (laddersAgree (*voice, *twinVoice));
    // Restores the matching resonance so that only the drive is wrong next: 3.0 against the last
    // row's 8.75.
    Access::ladder (*twinVoice).setResonance (parameterValue (processor, "Filter Resonance"));
    Access::ladder (*twinVoice).setDrive (3.0f);
    EXPECT_FALSE (laddersAgree (*voice, *twinVoice));
}

TEST (AudioCallbackHandOver, OscillatorSwitchNRunsOscillatorN)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto* voice = processor.getPreparedVoice();
    ASSERT_NE (voice, nullptr);

    // A Button on lets the host note-on through to the synthesiser.
    setParameter (processor, "A Button", 1.0f);
    setParameter (processor, "Sin/Saw", 0.0f); // sine, whose phase shows that an oscillator ran

    // Enables oscillators 1, 4 and 6, so exactly three are on.
    const bool pattern[8] { true, false, false, true, false, true, false, false };
    for (int i = 0; i < 8; ++i)
        setParameter (processor, ParamID::oscOn[i], pattern[i] ? 1.0f : 0.0f);

    processMidi (processor, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 256);

    const auto& bank = Access::bank (*voice);
    EXPECT_EQ (bank.getEnabledCount(), 3);

    // An oscillator counts as having run when its sine phase has moved off zero; each disabled one
    // must still sit at phase 0.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (bank.getOscillator (i).getSine().getPhase() != 0.0f, pattern[i]) << "oscillator " << i + 1;
}
