#include <gtest/gtest.h>

#include "VoiceTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Access = SynthVoiceTestAccess;

namespace
{
struct OtherSound : juce::SynthesiserSound
{
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

std::array<float, 8> sawPhases (SynthVoice& voice)
{
    std::array<float, 8> phases {};
    for (int i = 0; i < 8; ++i)
        phases[(size_t) i] = Access::bank (voice).getOscillator (i).getSaw().getPhase();
    return phases;
}
} // namespace

TEST (SynthVoiceNotes, PlaysOnlyItsOwnSound)
{
    SynthVoice voice;
    SynthSound own;
    juce::SynthesiserSound::Ptr other (new OtherSound());
    EXPECT_TRUE (voice.canPlaySound (&own));
    EXPECT_FALSE (voice.canPlaySound (other.get()));
}

TEST (SynthVoiceNotes, BButtonHoldsTheNoteUntilAForcedRelease)
{
    VoiceRig rig;
    rig.bButton = 1;
    rig.applyParams();

    rig.noteOn (60);
    rig.render (4800);
    rig.noteOff (60);
    EXPECT_TRUE (rig.voice->isVoiceActive());
    EXPECT_FALSE (Access::released (*rig.voice));

    // Held at the sustain level for as long as the button stays on.
    rig.render (4800);
    EXPECT_TRUE (rig.voice->isVoiceActive());
    EXPECT_FLOAT_EQ (Access::peekEnvelope (*rig.voice), rig.sustain);

    rig.voice->forceStop = true;
    rig.voice->stopNote (0.0f, true);
    EXPECT_TRUE (Access::released (*rig.voice));
    EXPECT_FALSE (rig.voice->forceStop);
    EXPECT_TRUE (rig.voice->isVoiceActive()); // the tail still sounds
    EXPECT_LT (Access::peekEnvelope (*rig.voice), rig.sustain);

    rig.render ((int) (rig.release * 48000.0f) + 100);
    EXPECT_FALSE (rig.voice->isVoiceActive());
}

TEST (SynthVoiceNotes, SwitchingBOffDoesNotReleaseAHeldNoteByItself)
{
    VoiceRig rig;
    rig.bButton = 1;
    rig.applyParams();
    rig.noteOn (60);
    rig.render (512);
    rig.noteOff (60);

    rig.bButton = 0;
    rig.applyParams();
    rig.render (4800);
    EXPECT_TRUE (rig.voice->isVoiceActive());
    EXPECT_FALSE (Access::released (*rig.voice));

    rig.noteOff (60);
    EXPECT_TRUE (Access::released (*rig.voice));
}

TEST (SynthVoiceNotes, StoppingFreezesPitchAndSwarmOfTheLastRenderedSample)
{
    VoiceRig rig;
    rig.pitchRibbon = 0.25f;
    rig.applyParams();

    // A note stopped before any sample was rendered holds what was last rendered: nothing yet.
    rig.noteOn (60);
    rig.noteOff (60);
    EXPECT_EQ (Access::heldPitch (*rig.voice), 0.0f);
    EXPECT_EQ (Access::heldSwarm (*rig.voice), 0.0f);

    rig.noteOn (62);
    rig.render (100);
    const float pitch = rig.pitch(), swarm = rig.swarm();
    EXPECT_FLOAT_EQ (pitch, 62.0f + 12.0f * 0.25f);
    rig.noteOff (62);
    EXPECT_EQ (Access::heldPitch (*rig.voice), pitch);
    EXPECT_EQ (Access::heldSwarm (*rig.voice), swarm);

    // A second stop for the same note keeps the first frozen values.
    Access::setPitchAndSwarm (*rig.voice, 99.0f, 9.0f);
    rig.voice->stopNote (0.0f, true);
    EXPECT_EQ (Access::heldPitch (*rig.voice), pitch);
    EXPECT_EQ (Access::heldSwarm (*rig.voice), swarm);
    rig.render (10);
    EXPECT_EQ (rig.pitch(), pitch);
}

TEST (SynthVoiceNotes, StopsAtOnceWithoutTailOrWithoutRelease)
{
    struct Case { bool allowTailOff; float release; bool activeAfterStop; };
    const Case cases[] = { { false, 0.2f, false }, { true, 0.0f, false }, { true, 0.2f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "tail " << c.allowTailOff << ", release " << c.release);
        VoiceRig rig;
        rig.release = c.release;
        rig.applyParams();
        rig.noteOn (60);
        rig.render (1000);
        rig.voice->stopNote (0.0f, c.allowTailOff);
        EXPECT_EQ (rig.voice->isVoiceActive(), c.activeAfterStop);
        EXPECT_TRUE (Access::released (*rig.voice));
    }
}

TEST (SynthVoiceNotes, NewNoteKeepsPhasesAndAttacksFromTheCurrentLevel)
{
    for (int bButton : { 0, 1 })
    {
        for (int samplesBefore : { 12000, 96000 }) // mid-attack, then in sustain
        {
            SCOPED_TRACE (testing::Message() << "B " << bButton << ", after " << samplesBefore);
            VoiceRig rig;
            rig.attack = 0.5f;
            rig.bButton = bButton;
            rig.applyParams();

            rig.noteOn (60);
            rig.render (samplesBefore);
            const float nextLevel = Access::peekEnvelope (*rig.voice);
            const auto phases = sawPhases (*rig.voice);
            ASSERT_GT (nextLevel, 0.2f);

            rig.noteOn (67);
            EXPECT_EQ (Access::note (*rig.voice), 67.0f);
            EXPECT_FALSE (Access::released (*rig.voice));
            EXPECT_TRUE (rig.voice->isVoiceActive());
            EXPECT_EQ (sawPhases (*rig.voice), phases);

            // Attack resumes from where the level stood, one attack step up.
            const float attackStep = 1.0f / (0.5f * 48000.0f);
            const float level = samplesBefore < 24000 ? nextLevel - attackStep : rig.sustain;
            EXPECT_NEAR (Access::peekEnvelope (*rig.voice), level + attackStep, 1.0e-6f);
        }
    }
}

TEST (SynthVoiceNotes, PrepareSetsTheDelayAndTheFilters)
{
    struct Case { double rate; int delay; float lowPassHz; float peakHz; };
    const Case cases[] = {
        { 44100.0, 132, 5000.0f, 70.0f },
        { 48000.0, 144, 5000.0f, 70.0f },
        { 96000.0, 288, 5000.0f, 70.0f },
        { 88200.0, 264, 5000.0f, 70.0f }, // 264.6 samples: truncated, not rounded
        { 8000.0, 24, 3600.0f, 70.0f }, // the low-pass stays below 0.9 of Nyquist
        { 100.0, 1, 45.0f, 45.0f },     // so does the peak; the delay is at least one sample
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        SynthVoice voice;
        voice.prepare (c.rate, 512, 2);
        EXPECT_EQ (Access::delaySamples (voice), c.delay);
        EXPECT_EQ (Access::delayLine (voice), std::vector<float> ((size_t) c.delay + 2, 0.0f));

        const auto lowPass = juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (c.rate, c.lowPassHz);
        const auto peak = juce::dsp::IIR::Coefficients<float>::makePeakFilter (c.rate, c.peakHz, 0.4f, 2.1f);
        EXPECT_EQ (Access::lowPass (voice).coefficients->coefficients, lowPass->coefficients);
        EXPECT_EQ (Access::bassBoost (voice).coefficients->coefficients, peak->coefficients);

        const auto& stage = Access::outputStage (voice);
        EXPECT_EQ (stage.curve, 3.0f);
        EXPECT_EQ (stage.sampleRate, (float) c.rate);
        EXPECT_FLOAT_EQ (stage.outputGain, 1.1220185f);
        EXPECT_EQ (stage.inputGain, 1.0f);
        EXPECT_TRUE (stage.dirty);
    }
}

TEST (SynthVoiceNotes, PrepareSelectsTheFourPoleLowPassLadder)
{
    SynthVoice voice;
    voice.prepare (48000.0, 512, 2);

    const auto impulseResponse = [] (VoiceLadderFilter& ladder)
    {
        ladder.setCutoffFrequencyHz (1000.0f);
        ladder.setResonance (0.5f);
        ladder.setDrive (2.0f);
        ladder.reset();
        std::vector<float> out;
        for (int i = 0; i < 64; ++i)
        {
            ladder.updateSmoothers();
            out.push_back (ladder.processSample (i == 0 ? 1.0f : 0.0f, 0));
        }
        return out;
    };

    VoiceLadderFilter lpf24, lpf12;
    lpf24.prepare ({ 48000.0, 512, 2 });
    lpf24.setMode (juce::dsp::LadderFilterMode::LPF24);
    lpf12.prepare ({ 48000.0, 512, 2 });
    lpf12.setMode (juce::dsp::LadderFilterMode::LPF12);
    const auto response = impulseResponse (Access::ladder (voice));
    EXPECT_EQ (response, impulseResponse (lpf24));
    EXPECT_NE (response, impulseResponse (lpf12));
}

TEST (SynthVoiceNotes, RepreparingLeavesTheSoundingNoteAlone)
{
    VoiceRig rig;
    rig.noteOn (60);
    rig.render (3000);
    const auto phases = sawPhases (*rig.voice);
    const float level = Access::peekEnvelope (*rig.voice);
    const float cutoff = Access::lastCutoffHz (*rig.voice);
    const OutputStage stage = Access::outputStage (*rig.voice);
    std::array<float, 8> drifts {};
    for (int i = 0; i < 8; ++i)
        drifts[(size_t) i] = Access::bank (*rig.voice).getOscillator (i).getDrift();
    ASSERT_NE (stage.prevOut, 0.0f);

    rig.voice->prepare (44100.0, 256, 2);
    EXPECT_EQ (sawPhases (*rig.voice), phases);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (Access::bank (*rig.voice).getOscillator (i).getDrift(), drifts[(size_t) i]);

    // The tone stage keeps its filter memory; only its rate and shape are written again.
    const auto& after = Access::outputStage (*rig.voice);
    EXPECT_EQ (after.prevScaled, stage.prevScaled);
    EXPECT_EQ (after.prevOut, stage.prevOut);
    EXPECT_EQ (after.prevShaped, stage.prevShaped);
    EXPECT_EQ (after.prevHighPass, stage.prevHighPass);
    EXPECT_EQ (after.sampleRate, 44100.0f);
    EXPECT_TRUE (after.dirty);
    EXPECT_EQ (Access::peekEnvelope (*rig.voice), level);
    EXPECT_EQ (Access::lastCutoffHz (*rig.voice), cutoff);
    EXPECT_EQ (Access::note (*rig.voice), 60.0f);
    EXPECT_TRUE (rig.voice->isVoiceActive());
    EXPECT_EQ (Access::delaySamples (*rig.voice), 132);
}

namespace
{
// Plays both waveforms and releases the note, so that every phase, DC blocker, drift, tone
// stage and held value is under way; the release tail still sounds.
void playIntoTheReleaseTail (VoiceRig& rig)
{
    for (int saw : { 0, 1 })
    {
        rig.sinSaw = saw;
        rig.applyParams();
        if (saw == 0)
            rig.noteOn (60);
        rig.render (1500);
    }

    rig.noteOff (60);
    rig.render (100);
}

float peakFrom (const std::vector<float>& samples, size_t from)
{
    float peak = 0.0f;
    for (size_t n = from; n < samples.size(); ++n)
        peak = std::max (peak, std::abs (samples[n]));
    return peak;
}
} // namespace

TEST (SynthVoiceNotes, AStageNoLongerFiniteStartsAfreshAlone)
{
    // Each value a prepare keeps is made NaN in turn. The prepare starts afresh only the group it
    // belongs to (a phase, a DC blocker, a drift, a tone stage's history, a held or current pitch
    // or swarm) and keeps every other value, the sounding note and its envelope exactly.
    const auto valueCount = [] { VoiceRig rig; return Access::keptValues (*rig.voice).size(); }();

    for (size_t poisoned = 0; poisoned < valueCount; ++poisoned)
    {
        VoiceRig rig;
        playIntoTheReleaseTail (rig);
        const auto kept = Access::keptValues (*rig.voice);
        const auto before = Access::valuesOf (kept);
        const float level = Access::peekEnvelope (*rig.voice);
        SCOPED_TRACE (kept[poisoned].name);

        *kept[poisoned].value = std::numeric_limits<float>::quiet_NaN();
        rig.voice->prepare (44100.0, 256, 2);

        for (size_t i = 0; i < kept.size(); ++i)
        {
            const bool restarted = kept[i].group == kept[poisoned].group;
            EXPECT_EQ (*kept[i].value, restarted ? 0.0f : before[i]) << kept[i].name;
        }
        EXPECT_TRUE (rig.voice->isVoiceActive());
        EXPECT_TRUE (Access::released (*rig.voice));
        EXPECT_EQ (Access::peekEnvelope (*rig.voice), level);

        rig.render (2000);
        for (size_t n = 3100; n < rig.left.size(); ++n)
            ASSERT_TRUE (std::isfinite (rig.left[n]) && std::isfinite (rig.right[n])) << "sample " << n;
    }
}

TEST (SynthVoiceNotes, AnEnvelopeNoLongerFiniteEndsItsNoteAlone)
{
    // An envelope without a level cannot carry its note on: the prepare ends both, keeps every
    // other value, and the next note plays.
    VoiceRig rig;
    playIntoTheReleaseTail (rig);
    const auto kept = Access::keptValues (*rig.voice);
    const auto before = Access::valuesOf (kept);

    Access::makeEnvelopeNonFinite (*rig.voice);
    ASSERT_FALSE (std::isfinite (Access::peekEnvelope (*rig.voice)));
    rig.voice->prepare (48000.0, 512, 2);

    EXPECT_FALSE (rig.voice->isVoiceActive());
    EXPECT_FALSE (Access::adsr (*rig.voice).isActive());
    EXPECT_EQ (Access::valuesOf (kept), before);

    rig.applyParams();
    rig.noteOn (62);
    rig.render (4800);
    EXPECT_GT (peakFrom (rig.left, 3200), 0.1f);
    EXPECT_LE (peakFrom (rig.left, 3200), 2.0f);
}

TEST (SynthVoiceNotes, AfterAnUnusableRateEverythingStartsAfresh)
{
    // A prepare at a rate the voice cannot run at leaves it silent; the next prepare starts every
    // stage afresh and ends whatever note it held, the B button's included. Two voices that played
    // different notes and waveforms for different times then render the same samples: no phase,
    // drift, filter, tone stage, envelope or delay ring keeps anything of before.
    const double unusableRates[] = { 0.0, 0.5, std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity() };

    for (auto unusable : unusableRates)
    {
        SCOPED_TRACE (unusable);
        VoiceRig a, b;
        a.noteOn (60);
        a.render (3000);
        b.sinSaw = 0;
        b.bButton = 1;
        b.applyParams();
        b.noteOn (31);
        b.render (5001);
        b.noteOff (31);
        ASSERT_NE (Access::outputStage (*a.voice).prevOut, Access::outputStage (*b.voice).prevOut);

        for (auto* rig : { &a, &b })
        {
            rig->voice->prepare (unusable, 256, 2);
            rig->render (1000);
            EXPECT_EQ (peakFrom (rig->left, rig->left.size() - 1000), 0.0f);

            rig->synth.setCurrentPlaybackSampleRate (44100.0);
            rig->voice->prepare (44100.0, 256, 2);
            EXPECT_FALSE (rig->voice->isVoiceActive());
            EXPECT_FALSE (Access::adsr (*rig->voice).isActive());
            EXPECT_EQ (Access::valuesOf (Access::keptValues (*rig->voice)),
                       std::vector<float> (Access::keptValues (*rig->voice).size(), 0.0f));
            EXPECT_EQ (Access::delaySamples (*rig->voice), 132);
            EXPECT_EQ (Access::delayLine (*rig->voice), std::vector<float> (134, 0.0f));

            for (int i = 0; i < OscillatorBank::numOscillators; ++i)
                Access::bank (*rig->voice).getOscillator (i).setDriftSeed (500 + i);

            rig->sinSaw = 1;
            rig->bButton = 0;
            rig->applyParams();
            rig->left.clear();
            rig->right.clear();
            rig->noteOn (45);
            rig->render (3000);
            rig->render (2000);
        }

        EXPECT_EQ (a.left, b.left);
        EXPECT_EQ (a.right, b.right);
    }
}

TEST (SynthVoiceNotes, ANoteSoundsOnThroughAPrepareUnlessTheSynthesiserEndsIt)
{
    // JUCE's synthesiser stops every note without a tail when the rate changes. The B button holds
    // its note through that stop as through any other, and the prepare then keeps it. A note held
    // by its key alone ends at a new rate, but sounds on through a prepare at the same rate with
    // another block size, as hosts make on a buffer-size change or a reactivation.
    struct Case { const char* name; int bButton; double rate; int blockSize; bool soundsOn; };
    const Case cases[] = {
        { "B, 44.1 kHz after 48 kHz", 1, 44100.0, 512, true },
        { "B, same rate, other block size", 1, 48000.0, 128, true },
        { "key, same rate, other block size", 0, 48000.0, 128, true },
        { "key, 44.1 kHz after 48 kHz", 0, 44100.0, 512, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceRig rig;
        rig.bButton = c.bButton;
        rig.applyParams();
        rig.noteOn (60);
        rig.render (9600);
        if (c.bButton != 0)
            rig.noteOff (60); // from here on the B button alone holds the note
        rig.render (4800);
        const float levelBefore = peakFrom (rig.left, rig.left.size() - 4800);
        const auto phases = sawPhases (*rig.voice);
        const float envelope = Access::peekEnvelope (*rig.voice);
        ASSERT_GT (levelBefore, 0.1f);

        rig.synth.setCurrentPlaybackSampleRate (c.rate);
        rig.voice->prepare (c.rate, c.blockSize, 2);
        EXPECT_EQ (rig.voice->isVoiceActive(), c.soundsOn);
        EXPECT_EQ (Access::released (*rig.voice), ! c.soundsOn);
        EXPECT_EQ (sawPhases (*rig.voice), phases);
        if (c.soundsOn)
        {
            EXPECT_EQ (Access::note (*rig.voice), 60.0f);
            EXPECT_EQ (Access::peekEnvelope (*rig.voice), envelope);
        }

        rig.applyParams();
        const auto from = rig.left.size();
        rig.render ((int) (c.rate * 0.1));

        if (c.soundsOn)
            EXPECT_GT (peakFrom (rig.left, from), 0.7f * levelBefore);
        else
            EXPECT_EQ (peakFrom (rig.left, from), 0.0f);
    }
}
