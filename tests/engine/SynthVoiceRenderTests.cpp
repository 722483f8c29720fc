#include <gtest/gtest.h>

#include "VoiceTestSupport.h"

#include <cmath>

using Access = SynthVoiceTestAccess;

namespace
{
// Renders one sample of a sounding note and returns the voice's pitch and swarm.
std::pair<float, float> pitchAndSwarmFor (VoiceRig& rig, int note)
{
    rig.applyParams();
    rig.noteOn (note);
    rig.render (1);
    return { rig.pitch(), rig.swarm() };
}

float rms (const std::vector<float>& v, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) v[i] * v[i];
    return (float) std::sqrt (sum / (double) (to - from));
}
} // namespace

TEST (SynthVoiceRender, RightChannelIsTheLeftDelayedAcrossBlocks)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        VoiceRig rig (rate);
        rig.noteOn (48);
        for (int block : { 37, 512, 1, 200, 333, 64, 512, 512 })
            rig.render (block);

        const auto delay = (size_t) Access::delaySamples (*rig.voice);
        EXPECT_EQ (delay, rate == 44100.0 ? 132u : 144u);
        ASSERT_GT (rms (rig.left, 0, rig.left.size()), 0.01f);

        for (size_t n = 0; n < rig.right.size(); ++n)
            ASSERT_EQ (rig.right[n], n < delay ? 0.0f : rig.left[n - delay]) << "sample " << n;
    }
}

TEST (SynthVoiceRender, DelayRingCarriesTheEndOfOneNoteIntoTheNext)
{
    VoiceRig rig;
    rig.noteOn (48);
    rig.render (3000);
    const std::vector<float> endOfFirst (rig.left.end() - 144, rig.left.end());
    rig.noteOff (48, false); // cut off, so the ring holds full-level samples

    rig.render (500); // idle: nothing written, nothing read
    EXPECT_EQ (rms (rig.left, 3000, 3500), 0.0f);

    rig.left.clear();
    rig.right.clear();
    rig.noteOn (50);
    rig.render (200);
    for (size_t n = 0; n < 144; ++n)
        ASSERT_EQ (rig.right[n], endOfFirst[n]) << "sample " << n;
    EXPECT_GT (rms (endOfFirst, 0, 144), 0.01f);
}

TEST (SynthVoiceRender, MonoOutputWritesOneChannelAndLeavesTheRingAlone)
{
    VoiceRig rig (48000.0, 1);
    rig.noteOn (48);
    rig.render (2000);
    EXPECT_GT (rms (rig.left, 0, 2000), 0.01f);
    EXPECT_EQ (Access::delayLine (*rig.voice), std::vector<float> (146, 0.0f));
}

TEST (SynthVoiceRender, ChannelsBeyondTheSecondReceiveNothing)
{
    VoiceRig rig (48000.0, 3);
    rig.noteOn (48);
    const auto& buffer = rig.render (1000);
    EXPECT_GT (buffer.getMagnitude (0, 0, 1000), 0.01f);
    EXPECT_GT (buffer.getMagnitude (1, 0, 1000), 0.01f);
    EXPECT_EQ (buffer.getMagnitude (2, 0, 1000), 0.0f);
}

TEST (SynthVoiceRender, AddsIntoTheOutputFromTheStartSample)
{
    VoiceRig plain, mixed;
    plain.noteOn (48);
    mixed.noteOn (48);
    plain.render (500);

    juce::AudioBuffer<float> buffer (2, 600);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 600);
    mixed.synth.renderNextBlock (buffer, mixed.midi, 100, 500);

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.25f);
    for (int i = 0; i < 500; ++i)
    {
        ASSERT_NEAR (buffer.getSample (0, 100 + i) - 0.25f, plain.left[(size_t) i], 1.0e-6f);
        ASSERT_NEAR (buffer.getSample (1, 100 + i) - 0.25f, plain.right[(size_t) i], 1.0e-6f);
    }
}

TEST (SynthVoiceRender, PitchRangeIsTruncatedAndLimited)
{
    struct Case { float pitchRange; float span; };
    const Case cases[] = {
        { 0.0f, 12.0f }, { 1.0f, 24.0f }, { 2.7f, 36.0f }, { 3.0f, 48.0f }, { 4.99f, 60.0f }, { 5.0f, 72.0f },
        { 9.0f, 72.0f }, { -0.5f, 12.0f }, { -3.0f, 12.0f }, { std::nanf (""), 12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pitchRange);
        VoiceRig rig;
        rig.pitchRange = c.pitchRange;
        rig.pitchRibbon = 1.0f;
        EXPECT_FLOAT_EQ (pitchAndSwarmFor (rig, 60).first, 60.0f + c.span);
    }
}

TEST (SynthVoiceRender, PitchFloorAppliesUnlessTheAButtonIsOn)
{
    struct Case { int aButton; float expectedPitch; };
    // The ribbon gate's note 0, ribbon half-way over a 36-semitone span, floor 20.
    const Case cases[] = { { 0, 38.0f }, { 1, 18.0f }, { 2, 38.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.aButton);
        VoiceRig rig;
        rig.aButton = c.aButton;
        rig.pitchFloor = 20.0f;
        rig.pitchRange = 2.0f;
        rig.pitchRibbon = 0.5f;
        EXPECT_FLOAT_EQ (pitchAndSwarmFor (rig, 0).first, c.expectedPitch);
    }
}

TEST (SynthVoiceRender, ClusterPresetReplacesTheControlValue)
{
    struct Case { float clusterPreset; float amount; };
    // Swarm ribbon 0.4 is the control value when no cluster preset applies.
    const Case cases[] = {
        { 0.0f, 0.4f }, { 0.9f, 0.4f }, { -2.0f, 0.4f }, { 1.0f, 0.58f }, { 2.0f, 1.01f }, { 2.9f, 1.01f },
        { 3.0f, 1.29f }, { 4.0f, 1.73f }, { 5.0f, 2.3f }, { 7.5f, 2.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clusterPreset);
        VoiceRig rig;
        rig.swarmFilterControl = 1;
        rig.swarmRibbon = 0.4f;
        rig.swarmControlRange = 2.0f;
        rig.clusterPreset = c.clusterPreset;
        EXPECT_FLOAT_EQ (pitchAndSwarmFor (rig, 60).second, 2.0f * c.amount);
    }
}

TEST (SynthVoiceRender, SwarmControlComesFromTheRibbonOrTheKnob)
{
    struct Case { int swarmFilterControl; float swarmRibbon, knob, envelopeAmount; bool trackingOn; float tracking; int note; float control; };
    const Case cases[] = {
        { 1, 1.5f, 0.0f, 0.5f, true, 1.0f, 72, 1.5f },    // the ribbon, not limited
        { 0, 0.9f, 0.5f, 0.25f, false, 1.0f, 72, 0.75f }, // knob + envelope
        { 0, 0.9f, 0.5f, 0.25f, true, 1.0f, 72, 0.95f },  // + tracking, 1/60 per note
        { 0, 0.9f, 0.5f, 0.25f, true, -0.5f, 84, 0.55f },
        { 0, 0.0f, 0.9f, 0.25f, false, 0.0f, 60, 1.0f },  // limited to 1
        { 0, 0.0f, 0.1f, 0.0f, true, 1.0f, 0, 0.0f },     // limited to 0
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "knob " << c.knob << ", note " << c.note);
        VoiceRig rig;
        rig.attack = 0.0f; // envelope straight at a sustain of 1
        rig.decay = 0.0f;
        rig.sustain = 1.0f;
        // The pitch lies 18 semitones above the note; tracking must follow the note.
        rig.aButton = 0;
        rig.pitchFloor = 12.0f;
        rig.pitchRibbon = 0.5f;
        rig.swarmControlRange = 2.0f;
        rig.swarmFilterControl = c.swarmFilterControl;
        rig.swarmRibbon = c.swarmRibbon;
        rig.filterSwarmFrequency = c.knob;
        rig.filterEnvelope = c.envelopeAmount;
        rig.filterTrackingOn = c.trackingOn;
        rig.filterTracking = c.tracking;
        EXPECT_NEAR (pitchAndSwarmFor (rig, c.note).second, 2.0f * c.control, 1.0e-6f);
    }
}

TEST (SynthVoiceRender, CutoffFollowsItsControls)
{
    struct Case { int swarmFilterControl; float knob, floor, envelopeAmount; bool trackingOn; float tracking, swarmRibbon; int note; float hz; };
    const Case cases[] = {
        { 1, 0.5f, 72.0f, 0.0f, false, 0.0f, 0.0f, 60, 2093.0f },       // note 96
        { 1, 1.0f, 90.0f, 0.0f, false, 0.0f, 0.0f, 60, 12543.85f },     // 138, limited to 127
        { 1, 0.0f, -10.0f, 0.0f, false, 0.0f, 0.0f, 60, 20.0f },        // 8.18 Hz raised to 20
        { 1, 0.5f, 48.0f, 0.25f, false, 0.0f, 0.0f, 60, 1046.502f },    // +12 from the envelope
        { 1, 0.25f, 48.0f, 0.0f, true, 0.5f, 0.0f, 84, 523.2511f },     // +12 from tracking
        { 1, 0.25f, 48.0f, 0.0f, false, 0.5f, 0.0f, 84, 261.6256f },
        { 0, 0.9f, 72.0f, 1.0f, true, 1.0f, 0.5f, 84, 2093.0f },        // ribbon + floor only
        { 0, 0.0f, 0.0f, 0.0f, false, 0.0f, 0.0f, 60, 20.0f },
        { 0, 0.0f, 100.0f, 0.0f, false, 0.0f, 1.0f, 60, 12543.85f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "control " << c.swarmFilterControl << ", floor " << c.floor << ", knob " << c.knob);
        VoiceRig rig;
        rig.attack = 0.0f;
        rig.decay = 0.0f;
        rig.sustain = 1.0f;
        rig.aButton = 0; // pitch 18 semitones above the note; tracking follows the note
        rig.pitchFloor = 12.0f;
        rig.pitchRibbon = 0.5f;
        rig.swarmFilterControl = c.swarmFilterControl;
        rig.filterSwarmFrequency = c.knob;
        rig.filterFloor = c.floor;
        rig.filterEnvelope = c.envelopeAmount;
        rig.filterTrackingOn = c.trackingOn;
        rig.filterTracking = c.tracking;
        rig.swarmRibbon = c.swarmRibbon;
        pitchAndSwarmFor (rig, c.note);
        EXPECT_NEAR (Access::lastCutoffHz (*rig.voice), c.hz, c.hz * 3.0e-6f);
    }
}

TEST (SynthVoiceRender, AConstantCutoffIsSentToTheLadderOnce)
{
    // Two identical voices; one has its ladder retuned behind its back. Were the voice to send
    // the unchanged cutoff again, it would undo that and the two would sound the same.
    VoiceRig reference, tampered;
    for (auto* rig : { &reference, &tampered })
    {
        rig->swarmRibbon = 0.5f;
        rig->filterFloor = 72.0f;
        rig->applyParams();
        rig->noteOn (48);
        rig->render (512);
    }
    ASSERT_EQ (reference.left, tampered.left);
    const float cutoff = Access::lastCutoffHz (*tampered.voice);
    EXPECT_NEAR (cutoff, 2093.0f, 0.01f);

    Access::ladder (*tampered.voice).setCutoffFrequencyHz (100.0f);
    reference.render (4800);
    tampered.render (4800);
    EXPECT_LT (rms (tampered.left, 2912, 5312), 0.5f * rms (reference.left, 2912, 5312));
    EXPECT_EQ (Access::lastCutoffHz (*tampered.voice), cutoff);

    // Moving the ribbon sends the new value, which brings the two back together.
    for (auto* rig : { &reference, &tampered })
    {
        rig->swarmRibbon = 0.25f;
        rig->applyParams();
        rig->render (48000);
        EXPECT_NEAR (Access::lastCutoffHz (*rig->voice), 1046.502f, 0.01f);
    }
    for (size_t n = reference.left.size() - 1000; n < reference.left.size(); ++n)
        ASSERT_NEAR (tampered.left[n], reference.left[n], 1.0e-4f) << "sample " << n;
}

TEST (SynthVoiceRender, ReleasedNoteFreezesPitchAndSwarmButNotTheCutoff)
{
    VoiceRig rig;
    rig.release = 1.0f;
    rig.pitchRange = 1.0f;
    rig.pitchRibbon = 0.5f;
    rig.applyParams();
    rig.noteOn (48);
    rig.render (2000);
    const float pitch = rig.pitch(), swarm = rig.swarm();
    rig.noteOff (48);

    rig.pitchRibbon = 1.0f;
    rig.swarmRibbon = 0.75f; // drives the cutoff here
    rig.filterSwarmFrequency = 0.8f; // drives the swarm here
    rig.applyParams();
    rig.render (100);
    EXPECT_EQ (rig.pitch(), pitch);
    EXPECT_EQ (rig.swarm(), swarm);
    EXPECT_NEAR (Access::lastCutoffHz (*rig.voice), 2093.0f, 0.01f); // 48 x 0.75 + 60 = 96

    rig.noteOn (48);
    rig.render (1);
    EXPECT_FLOAT_EQ (rig.pitch(), 48.0f + 24.0f);
    EXPECT_FLOAT_EQ (rig.swarm(), 0.8f);
}

TEST (SynthVoiceRender, PowerOffStandsStillAndResumes)
{
    VoiceRig paused, straight;
    for (auto* rig : { &paused, &straight })
    {
        rig->attack = 0.1f;
        rig->applyParams();
        rig->noteOn (48);
        rig->render (1000); // mid-attack
    }

    const float level = Access::peekEnvelope (*paused.voice);
    paused.power = 0;
    paused.applyParams();
    paused.render (3000);
    EXPECT_EQ (rms (paused.left, 1000, 4000), 0.0f);
    EXPECT_EQ (rms (paused.right, 1000, 4000), 0.0f);
    EXPECT_TRUE (paused.voice->isVoiceActive());
    EXPECT_EQ (Access::peekEnvelope (*paused.voice), level);

    paused.power = 1;
    paused.applyParams();
    paused.render (2000);
    straight.render (2000);
    EXPECT_TRUE (std::equal (paused.left.begin() + 4000, paused.left.end(), straight.left.begin() + 1000));
    EXPECT_TRUE (std::equal (paused.right.begin() + 4000, paused.right.end(), straight.right.begin() + 1000));
}

TEST (SynthVoiceRender, VolumeInDecibelsAppliesAtOnce)
{
    struct Case { float volumeDb; float gain; };
    const Case cases[] = { { -6.0f, 0.50118723f }, { -99.9f, 1.0115795e-5f }, { -100.0f, 0.0f }, { -150.0f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.volumeDb);
        VoiceRig loud, quiet;
        quiet.volumeDb = c.volumeDb;
        quiet.applyParams();
        loud.noteOn (48);
        quiet.noteOn (48);
        loud.render (3000);
        quiet.render (3000);

        ASSERT_GT (rms (loud.left, 0, 3000), 0.01f);
        for (size_t n = 0; n < loud.left.size(); ++n)
        {
            if (c.gain == 0.0f)
            {
                ASSERT_EQ (quiet.left[n], 0.0f) << "sample " << n;
            }
            else if (std::abs (loud.left[n]) > 1.0e-3f)
            {
                ASSERT_NEAR (quiet.left[n] / loud.left[n], c.gain, c.gain * 1.0e-5f) << "sample " << n;
            }
        }

        // Silence does not stop the note: it runs its course.
        EXPECT_TRUE (quiet.voice->isVoiceActive());
    }
}

TEST (SynthVoiceRender, RendersNothingBeforeTheEnableFlagsArrive)
{
    VoiceRig rig;
    rig.voice->setOscEnables (nullptr);
    rig.noteOn (48);
    const float level = Access::peekEnvelope (*rig.voice);
    rig.render (1000);
    EXPECT_EQ (rms (rig.left, 0, 1000), 0.0f);
    EXPECT_TRUE (rig.voice->isVoiceActive());
    EXPECT_EQ (Access::peekEnvelope (*rig.voice), level);
}

TEST (SynthVoiceRender, EmptyBlockAddsNothingButFreesAFinishedVoice)
{
    // The synthesiser never asks for an empty block, so the voice is called directly.
    VoiceRig rig;
    rig.noteOn (48);
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    rig.voice->renderNextBlock (buffer, 0, 0);
    EXPECT_TRUE (rig.voice->isVoiceActive());

    Access::adsr (*rig.voice).reset();
    rig.voice->renderNextBlock (buffer, 8, 0);
    EXPECT_FALSE (rig.voice->isVoiceActive());
    EXPECT_EQ (buffer.getMagnitude (0, 16), 0.0f);
}

TEST (SynthVoiceRender, ReleaseEndsTheNoteAndFreesTheVoice)
{
    VoiceRig rig;
    rig.noteOn (48);
    rig.render (4800);
    rig.noteOff (48);
    const int releaseSamples = (int) (rig.release * 48000.0f);
    rig.render (releaseSamples - 50);
    EXPECT_TRUE (rig.voice->isVoiceActive());
    rig.render (100);
    EXPECT_FALSE (rig.voice->isVoiceActive());
    EXPECT_LT (std::abs (rig.left[4800 + (size_t) releaseSamples - 60]), 0.01f);
}

TEST (SynthVoiceRender, EachSampleRunsTheChainInItsOrder)
{
    // The voice against the same pieces wired by hand: envelope, oscillators at the pitch and
    // swarm, cutoff, ladder on channel 0, low-pass, low peak, tone stage, and only then volume
    // and envelope. Applying the envelope before the (non-linear) tone stage, or the stage
    // before the filters, gives a different sound. Compared bit for bit: even regrouping the
    // final (gain x y) x env changes the rounding, and the order of the float operations is
    // part of the sound.
    constexpr double rate = 48000.0;
    VoiceRig rig (rate, 2, 512);
    rig.attack = 0.02f;
    rig.decay = 0.05f;
    rig.sustain = 0.6f;
    rig.release = 0.03f;
    rig.aButton = 0;
    rig.pitchFloor = 5.0f;
    rig.pitchRange = 1.0f;
    rig.pitchRibbon = 0.25f;
    rig.swarmFilterControl = 1;
    rig.swarmRibbon = 0.6f;
    rig.swarmControlRange = 0.8f;
    rig.filterSwarmFrequency = 0.4f;
    rig.filterFloor = 50.0f;
    rig.filterEnvelope = 0.5f;
    rig.resonance = 0.6f;
    rig.drive = 3.0f;
    rig.volumeDb = -3.0f;
    rig.applyParams();

    OscillatorBank bank;
    bank.prepare (rate);
    for (int i = 0; i < 8; ++i)
        bank.getOscillator (i).setDriftSeed (1000 + i);

    juce::ADSR adsr;
    adsr.setSampleRate (rate);
    adsr.setParameters ({ rig.attack, rig.decay, rig.sustain, rig.release });

    VoiceLadderFilter ladder;
    ladder.prepare ({ rate, 512, 2 });
    ladder.setMode (juce::dsp::LadderFilterMode::LPF24);
    ladder.setResonance (rig.resonance);
    ladder.setDrive (rig.drive);

    juce::dsp::IIR::Filter<float> lowPass (juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (rate, 5000.0f));
    juce::dsp::IIR::Filter<float> peak (juce::dsp::IIR::Coefficients<float>::makePeakFilter (rate, 70.0f, 0.4f, 2.1f));

    OutputStage stage;
    stage.sampleRate = (float) rate;
    stage.curve = 3.0f;
    stage.outputGain = 1.1220185f;

    const float gain = std::pow (10.0f, -3.0f * 0.05f);
    const float pitch = 24.0f * 0.25f + (60.0f + 5.0f); // range 1 spans 24 semitones
    const float swarm = 0.8f * 0.6f;
    float lastHz = -1.0f;
    std::vector<float> expected;

    const auto run = [&] (int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float env = adsr.getNextSample();
            const float x = bank.process (pitch, swarm, 1, rig.enables.data());

            const float b = juce::jlimit (0.0f, 127.0f, (48.0f * 0.4f + 50.0f) + (env * 0.5f) * 48.0f);
            const float hz = juce::jmax (20.0f, std::exp ((b - 69.0f) * 0.057762265f) * 440.0f);
            if (hz != lastHz)
                ladder.setCutoffFrequencyHz (lastHz = hz);

            ladder.updateSmoothers();
            float y = ladder.processSample (x, 0);
            y = lowPass.processSample (y);
            y = peak.processSample (y);
            y = stage.processSample (y);
            expected.push_back ((gain * y) * env);
        }
    };

    rig.noteOn (60);
    adsr.noteOn();
    for (int block : { 512, 300, 1000 })
    {
        rig.render (block);
        run (block);
    }
    rig.noteOff (60);
    adsr.noteOff();
    rig.render (2000);
    run (2000);

    ASSERT_EQ (rig.left.size(), expected.size());
    ASSERT_GT (rms (expected, 0, expected.size()), 0.01f);
    for (size_t n = 0; n < expected.size(); ++n)
        ASSERT_EQ (rig.left[n], expected[n]) << "sample " << n;
}

TEST (SynthVoiceRender, EachOscillatorSoundsAtItsPitch)
{
    // One oscillator at a time, heard at the output: the rising zero crossings over a second
    // give its frequency. Expected values from 440 Hz x 2^((note + detune + swarm x ratio - 69) / 12).
    struct Case { double rate; int saw; int osc; int note; float pitchRange, pitchRibbon; int control; float swarmRibbon, clusterPreset, range, hz; };
    const Case cases[] = {
        { 44100.0, 0, 0, 69, 0.0f, 0.0f, 0, 0.0f, 0.0f, 1.0f, 440.0f },
        { 48000.0, 1, 0, 45, 0.0f, 0.0f, 0, 0.0f, 0.0f, 1.0f, 110.0f },
        { 48000.0, 0, 0, 57, 1.0f, 0.5f, 0, 0.0f, 0.0f, 1.0f, 440.0f },     // ribbon: 24 x 0.5 above the note
        { 48000.0, 0, 3, 48, 0.0f, 0.0f, 0, 0.0f, 2.0f, 1.0f, 156.04073f }, // 48 + 0.02 + 3.003 x 1.01
        { 96000.0, 1, 7, 36, 0.0f, 0.0f, 0, 0.0f, 5.0f, 0.5f, 104.14151f }, // 36 + 0.06 + 6.95 x 2.3 x 0.5
        { 44100.0, 0, 6, 60, 0.0f, 0.0f, 1, 0.7f, 0.0f, 0.5f, 296.45988f }, // 60 + 0.05 + 6.04 x 0.7 x 0.5
        { 48000.0, 1, 1, 40, 0.0f, 0.0f, 0, 0.0f, 1.0f, 1.0f, 85.282415f }, // 40 + 0.008 + 1.01 x 0.58
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, oscillator " << c.osc + 1 << ", note " << c.note);
        VoiceRig rig (c.rate);
        rig.enables.fill (false);
        rig.enables[(size_t) c.osc] = true;
        rig.sinSaw = c.saw;
        rig.attack = 0.0f;
        rig.decay = 0.0f;
        rig.sustain = 1.0f;
        rig.pitchRange = c.pitchRange;
        rig.pitchRibbon = c.pitchRibbon;
        rig.swarmFilterControl = c.control;
        rig.swarmRibbon = c.swarmRibbon;
        rig.clusterPreset = c.clusterPreset;
        rig.swarmControlRange = c.range;
        rig.filterSwarmFrequency = 0.0f; // with the ribbon as cutoff control (0) the swarm is 0
        rig.filterFloor = 110.0f;        // cutoff far above the pitch
        rig.resonance = 0.0f;
        rig.applyParams();

        rig.noteOn (c.note);
        const auto settle = (size_t) (c.rate / 4.0);
        rig.render ((int) (settle + (size_t) c.rate));

        double first = -1.0, last = -1.0;
        int cycles = -1;
        for (size_t n = settle; n < rig.left.size(); ++n)
        {
            const float a = rig.left[n - 1], b = rig.left[n];
            ASSERT_TRUE (std::isfinite (b));
            if (a < 0.0f && b >= 0.0f)
            {
                last = (double) (n - 1) + (double) a / (double) (a - b);
                if (first < 0.0)
                    first = last;
                ++cycles;
            }
        }
        ASSERT_GT (cycles, 10);
        EXPECT_NEAR (cycles * c.rate / (last - first), c.hz, c.hz * 5.0e-4);
    }
}

TEST (SynthVoiceRender, ARateOfZeroRendersNothingAndLeavesNoTrace)
{
    // A host may prepare with a rate of 0. The voice then stands still like an unprepared one,
    // and sounds normally once it is prepared for a real rate.
    VoiceRig rig (0.0);
    rig.sinSaw = 0;
    rig.applyParams();
    rig.noteOn (69);
    const float level = Access::peekEnvelope (*rig.voice);
    rig.render (2000);
    EXPECT_EQ (rms (rig.left, 0, 2000), 0.0f);
    EXPECT_EQ (rms (rig.right, 0, 2000), 0.0f);
    EXPECT_TRUE (rig.voice->isVoiceActive());
    EXPECT_EQ (Access::peekEnvelope (*rig.voice), level);

    rig.synth.setCurrentPlaybackSampleRate (48000.0);
    rig.voice->prepare (48000.0, 512, 2);
    rig.applyParams();
    rig.noteOn (69);
    rig.render (48000);
    for (size_t n = 2000; n < rig.left.size(); ++n)
        ASSERT_TRUE (std::isfinite (rig.left[n])) << "sample " << n;
    EXPECT_GT (rms (rig.left, 12000, 50000), 0.05f);
}

TEST (SynthVoiceRender, ANoteChangeClicksOnlyWhenTheEnvelopeIsCut)
{
    // The oscillators run on and the envelope attacks from where it stands, so changing the
    // note mid-way (held by the B button, or stolen with a release tail) moves the pitch without
    // a step in the waveform. Only a release time of 0 drops the level to 0 at the change.
    struct Case { int saw; int bButton; float release; bool clicks; };
    const Case cases[] = {
        { 0, 1, 0.2f, false }, { 1, 1, 0.2f, false }, { 0, 0, 0.2f, false },
        { 1, 0, 0.2f, false }, { 0, 1, 0.0f, false }, { 0, 0, 0.0f, true },
    };

    const auto largestStep = [] (const std::vector<float>& v, size_t from, size_t to)
    {
        float step = 0.0f;
        for (size_t n = from + 1; n < to; ++n)
            step = std::max (step, std::abs (v[n] - v[n - 1]));
        return step;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.saw ? "saw" : "sine") << ", B " << c.bButton << ", release " << c.release);
        VoiceRig rig;
        rig.sinSaw = c.saw;
        rig.bButton = c.bButton;
        rig.release = c.release;
        rig.attack = 0.01f;
        rig.applyParams();

        rig.noteOn (60);
        rig.render (9000);
        rig.noteOn (67); // the synthesiser stops the sounding note first, then starts this one
        rig.render (3000);

        const float steady = largestStep (rig.left, 6000, 9000);
        const float atChange = largestStep (rig.left, 8990, 9030);
        ASSERT_GT (steady, 0.005f);
        if (c.clicks)
            EXPECT_GT (atChange, 3.0f * steady);
        else
            EXPECT_LT (atChange, 1.5f * steady);
    }
}
