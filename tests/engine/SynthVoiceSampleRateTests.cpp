#include <gtest/gtest.h>

#include "VoiceTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using Access = SynthVoiceTestAccess;

namespace
{
// Well above the voice's own peaks with resonance and drive at their tops: about 1.4 at audio
// rates, under 3 where a low rate folds the swarm onto the low peak. The processor's soft
// clipper follows.
constexpr float saneBound = 4.0f;

struct Sound
{
    const char* name;
    int note;
    int sinSaw;
    // Low: the bare note, cutoff at its floor. High: note, floor and ribbon push every
    // oscillator to the 15 kHz clamp, the cutoff to its top, resonance and drive to theirs.
    bool high;
};

void applySound (VoiceRig& rig, const Sound& sound)
{
    rig.sinSaw = sound.sinSaw;
    rig.attack = 0.01f;
    rig.release = 0.05f;
    rig.resonance = 0.98f;
    rig.swarmFilterControl = 1;

    if (sound.high)
    {
        rig.aButton = 0;
        rig.pitchFloor = 24.0f;
        rig.pitchRange = 5.0f;
        rig.pitchRibbon = 1.0f;
        rig.swarmRibbon = 1.0f;
        rig.swarmControlRange = 12.0f;
        rig.filterFloor = 127.0f;
        rig.drive = 10.0f;
    }
    else
    {
        rig.swarmRibbon = 0.0f;
        rig.filterFloor = 0.0f;
        rig.filterSwarmFrequency = 0.0f;
    }

    rig.applyParams();
}

// The largest magnitude among the rendered samples, or infinity if any is not finite.
float peak (const VoiceRig& rig)
{
    float largest = 0.0f;
    for (const auto* channel : { &rig.left, &rig.right })
        for (auto v : *channel)
            largest = std::isfinite (v) ? std::max (largest, std::abs (v)) : std::numeric_limits<float>::infinity();
    return largest;
}
} // namespace

TEST (SynthVoiceSampleRate, FiniteAndBoundedAtEveryRate)
{
    // From 1 Hz, where nothing of the instrument can sound, to 768 kHz: whatever comes out is
    // finite and within bounds, and (under the sanitised build) nothing undefined happens on
    // the way, whether a note sits far above the rate or far below it.
    const double rates[] = { 1.0, 2.0, 4.0, 8.0, 100.0, 1000.0, 8000.0, 11025.0, 22050.0, 44100.0, 768000.0 };
    const Sound sounds[] = {
        { "low sine", 0, 0, false }, { "low saw", 0, 1, false },
        { "high sine", 127, 0, true }, { "high saw", 127, 1, true },
    };

    for (auto rate : rates)
    {
        for (const auto& sound : sounds)
        {
            SCOPED_TRACE (testing::Message() << sound.name << " at " << rate << " Hz");
            VoiceRig rig (rate);
            applySound (rig, sound);

            // At least a fifth of a second, and many thousands of samples at the lowest rates.
            const auto length = juce::jmax (20000, (int) (rate * 0.2));
            rig.noteOn (sound.note);
            rig.render (length);
            rig.noteOff (sound.note);
            rig.render (length / 4);

            EXPECT_LE (peak (rig), saneBound);
        }
    }
}

namespace
{
// The largest difference between two renders of the left channel from sample `from` on.
float largestDifference (const VoiceRig& a, const VoiceRig& b, size_t from)
{
    float largest = 0.0f;
    for (size_t n = from; n < a.left.size(); ++n)
        largest = std::max (largest, std::abs (a.left[n] - b.left[n]));
    return largest;
}

// Plays a note at 4 Hz, then moves the synthesiser (which ends the note) and the voice to 48 kHz.
// `beforePrepare` runs between the two.
template <typename Between>
void playAtFourHertzThenPrepareAt48k (VoiceRig& rig, Between beforePrepare)
{
    rig.noteOn (60);
    rig.render (2000);
    rig.synth.setCurrentPlaybackSampleRate (48000.0);
    beforePrepare();
    rig.voice->prepare (48000.0, 512, 2);
    rig.applyParams();
    rig.left.clear();
    rig.right.clear();
}
} // namespace

TEST (SynthVoiceSampleRate, RecoversFromAFormerRateAtOnce)
{
    // Played at 4 Hz and then re-prepared at 48 kHz, the voice keeps its oscillators' phases and
    // drift and its tone stages' history, all finite. Given that same state, a voice that only
    // ever knew 48 kHz sounds the same: nothing else of the 4 Hz rate reaches the new one. Only
    // the ladder's smoothers start from other values, and that difference has died away after a
    // quarter of a second.
    for (int saw : { 0, 1 })
    {
        SCOPED_TRACE (saw ? "saw" : "sine");
        VoiceRig fresh (48000.0);
        VoiceRig reprepared (4.0);
        for (auto* rig : { &fresh, &reprepared })
        {
            rig->sinSaw = saw;
            rig->applyParams();
        }

        std::vector<float> before;
        playAtFourHertzThenPrepareAt48k (reprepared, [&]
        {
            before = Access::valuesOf (Access::keptValues (*reprepared.voice));
        });

        const auto kept = Access::keptValues (*reprepared.voice);
        for (size_t i = 0; i < kept.size(); ++i)
        {
            EXPECT_TRUE (std::isfinite (*kept[i].value)) << kept[i].name;
            EXPECT_EQ (*kept[i].value, before[i]) << kept[i].name;
        }

        Access::bank (*fresh.voice) = Access::bank (*reprepared.voice);
        Access::outputStage (*fresh.voice) = Access::outputStage (*reprepared.voice);

        for (auto* rig : { &fresh, &reprepared })
        {
            rig->noteOn (60);
            rig->render (24000);
        }

        ASSERT_LE (peak (reprepared), saneBound);
        EXPECT_GT (peak (reprepared), 0.1f);
        EXPECT_LT (largestDifference (reprepared, fresh, 12000), 1.0e-3f);
    }
}

TEST (SynthVoiceSampleRate, RecoversFromANonFiniteStateAtOnce)
{
    // Had the 4 Hz rate left every kept value and the envelope non-finite, the prepare at 48 kHz
    // starts each of them afresh, and the voice sounds like one that only ever knew 48 kHz.
    for (int saw : { 0, 1 })
    {
        SCOPED_TRACE (saw ? "saw" : "sine");
        VoiceRig fresh (48000.0);
        VoiceRig reprepared (4.0);
        for (auto* rig : { &fresh, &reprepared })
        {
            rig->sinSaw = saw;
            rig->applyParams();
        }

        playAtFourHertzThenPrepareAt48k (reprepared, [&]
        {
            for (const auto& k : Access::keptValues (*reprepared.voice))
                *k.value = std::numeric_limits<float>::quiet_NaN();
            Access::makeEnvelopeNonFinite (*reprepared.voice);
        });

        EXPECT_EQ (Access::valuesOf (Access::keptValues (*reprepared.voice)),
                   Access::valuesOf (Access::keptValues (*fresh.voice)));
        EXPECT_FALSE (Access::adsr (*reprepared.voice).isActive());
        for (int i = 0; i < OscillatorBank::numOscillators; ++i)
            Access::bank (*reprepared.voice).getOscillator (i).setDriftSeed (1000 + i);

        for (auto* rig : { &fresh, &reprepared })
        {
            rig->noteOn (60);
            rig->render (24000);
        }

        ASSERT_LE (peak (reprepared), saneBound);
        EXPECT_GT (peak (reprepared), 0.1f);
        EXPECT_LT (largestDifference (reprepared, fresh, 12000), 1.0e-3f);
    }
}

TEST (SynthVoiceSampleRate, NoUsableRateMeansSilenceUntilTheNextPrepare)
{
    // Below 1 Hz, or for a value that is no rate at all, the voice renders nothing, and a
    // later prepare at a real rate plays normally.
    const double rates[] = { 0.0, 0.5, 1.0e-30, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity() };

    for (auto rate : rates)
    {
        SCOPED_TRACE (rate);
        VoiceRig rig (rate);
        rig.noteOn (60);
        rig.render (5000);
        EXPECT_EQ (peak (rig), 0.0f);

        rig.synth.setCurrentPlaybackSampleRate (48000.0);
        rig.voice->prepare (48000.0, 512, 2);
        rig.noteOn (60);
        rig.render (12000);
        const auto level = peak (rig);
        EXPECT_GT (level, 0.1f);
        EXPECT_LE (level, saneBound);
    }
}
