#include <gtest/gtest.h>

#include "OscillatorBank.h"
#include "OscillatorTestAccess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
// Phase step between two consecutive readings, across the wrap.
float phaseStep (float before, float after)
{
    const float step = after - before;
    return step < 0.0f ? step + 1.0f : step;
}

// Distance of two phases on the cycle, so that 0.9999 and 0 count as neighbours.
float cycleDistance (float a, float b)
{
    const float d = std::abs (a - b);
    return std::min (d, 1.0f - d);
}
} // namespace

TEST (FastSine, WaveformOverTheWholeCycle)
{
    // Prepared at 1 Hz, one call with frequency p lands a fresh sine on phase p.
    struct Case { float phase, value; };
    const Case cases[] = {
        { 0.1f, 0.58779f }, { 0.25f, 1.0f }, { 0.5f, -0.00001f },
        // The second half bulges and never comes back to zero.
        { 0.6f, -0.58793f }, { 0.75f, -1.00288f }, { 0.9f, -0.61723f }, { 0.99f, -0.15608f },
    };

    for (const auto& c : cases)
    {
        FastSine sine;
        sine.prepare (1.0);
        EXPECT_NEAR (sine.process (c.phase), c.value, 2.0e-5f) << "phase " << c.phase;
    }
}

TEST (FastSine, EveryCycleEndsWithAStepBackToZero)
{
    FastSine sine;
    sine.prepare (48000.0);

    float previous = sine.process (20.0f);
    float previousPhase = sine.getPhase();
    int wraps = 0;

    for (int i = 0; i < 48000 / 20 * 3 + 10; ++i)
    {
        const float value = sine.process (20.0f);
        if (sine.getPhase() < previousPhase)
        {
            ++wraps;
            EXPECT_NEAR (previous, -0.105f, 0.002f);
            EXPECT_NEAR (value - previous, 0.105f, 0.003f);
        }
        previous = value;
        previousPhase = sine.getPhase();
    }
    EXPECT_EQ (wraps, 3);
}

TEST (FastSine, StandsStillWithoutAUsableRate)
{
    // A rate of 0 must not push the phase to infinity: it would never come back, and the
    // oscillator would stay silent after the next proper prepare.
    FastSine sine;
    sine.prepare (0.0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (sine.process (440.0f), 0.0f);
    EXPECT_EQ (sine.getPhase(), 0.0f);

    sine.prepare (44100.0);
    sine.process (4410.0f);
    EXPECT_NEAR (sine.getPhase(), 0.1f, 1.0e-6f);
}

TEST (FastSine, PhaseWrapsForAnyStep)
{
    // A step of a whole cycle or more (a note at or above the rate) keeps the phase in [0, 1)
    // on the step's fraction, so the sine plays the folded pitch instead of running off.
    struct Case { double rate; float hz; };
    const Case cases[] = {
        { 1.0, 20.0f }, { 1.0, 15000.0f }, { 4.0, 9999.0f }, { 8000.0, 15000.0f },
        { 11025.0, 12543.85f }, { 8000.0, 8000.0f }, { 100.0, -2345.0f }, { 48000.0, 15000.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hz << " Hz at " << c.rate << " Hz");
        const double step = (double) c.hz / c.rate;
        const auto expectedStep = (float) (step - std::floor (step));

        FastSine sine;
        sine.prepare (c.rate);
        float before = sine.getPhase();

        for (int i = 0; i < 20000; ++i)
        {
            const float value = sine.process (c.hz);
            const float phase = sine.getPhase();
            ASSERT_TRUE (phase >= 0.0f && phase < 1.0f) << phase << " at sample " << i;
            ASSERT_LE (std::abs (value), 1.01f) << "sample " << i;
            ASSERT_LT (cycleDistance (phaseStep (before, phase), expectedStep), 2.0e-3f) << "sample " << i;
            before = phase;
        }
    }
}

TEST (PolyBlepSaw, PhaseWrapsForAnyStep)
{
    // As the sine's. The smoothing of the drop means nothing at such steps, but the output
    // stays bounded and the phase on the step's fraction.
    struct Case { double rate; float hz; };
    const Case cases[] = { { 1.0, 20.0f }, { 1.0, 15000.0f }, { 4.0, 9999.0f }, { 8000.0, 15000.0f }, { 11025.0, 12543.85f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hz << " Hz at " << c.rate << " Hz");
        const double step = (double) c.hz / c.rate;
        const auto expectedStep = (float) (step - std::floor (step));

        PolyBlepSaw saw;
        saw.prepare (c.rate);
        float before = saw.getPhase();

        for (int i = 0; i < 20000; ++i)
        {
            const float value = saw.process (c.hz);
            const float phase = saw.getPhase();
            ASSERT_TRUE (phase >= 0.0f && phase < 1.0f) << phase << " at sample " << i;
            ASSERT_LE (std::abs (value), 5.0f) << "sample " << i;
            ASSERT_LT (cycleDistance (phaseStep (before, phase), expectedStep), 2.0e-3f) << "sample " << i;
            before = phase;
        }
    }
}

TEST (PolyBlepSaw, MatchesAReferenceSequence)
{
    // 4321 Hz at 44100 Hz: the drop falls every ten samples or so and lands in both smoothing
    // branches; the 0.9997 DC blocker shows in the slow drift of the values. Computed in
    // 32-bit float from the saw's formulas, independently of this implementation.
    const float expected[] = {
        0.0f, 0.19596374f, 0.39186871f, 0.58771479f, 0.78350234f, 0.17459589f, -0.81425172f, -0.62864971f,
        -0.43249726f, -0.23640388f, -0.040369347f, 0.15560663f, 0.3515237f, 0.547382f, 0.74318153f, 0.46137947f,
        -0.76979929f, -0.66905767f, -0.47289336f, -0.27678764f, -0.08074075f, 0.11524709f, 0.31117627f, 0.5070467f,
        0.70285833f, 0.66331345f, -0.64047581f, -0.70946807f, -0.51329136f, -0.31717378f, -0.121115f, 0.074885197f,
        0.27082646f, 0.46670896f, 0.66253269f, 0.78039789f, -0.42628443f, -0.74988115f, -0.55369258f, -0.3575626f,
    };

    PolyBlepSaw saw;
    saw.prepare (44100.0);
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_NEAR (saw.process (4321.0f), expected[i], 2.0e-6f) << "sample " << i;
}

TEST (PolyBlepSaw, SmoothsTheDropNearTheWrap)
{
    // At 441 Hz and 44100 Hz (dt 0.01) the naive saw reads 0.99 at phase 0.495 and -0.99 at 0.505.
    // A first step of a chosen size lands the phase there; its own output is (near) zero, so the
    // second output is the anti-aliased value itself.
    struct Case { float firstStepHz, expected; };
    const Case cases[] = { { 0.495f * 44100.0f, 0.74f }, { 0.505f * 44100.0f, -0.74f } };

    for (const auto& c : cases)
    {
        PolyBlepSaw saw;
        saw.prepare (44100.0);
        const float first = saw.process (c.firstStepHz);
        EXPECT_NEAR (first, 0.0f, 1.0e-3f);
        const float second = saw.process (441.0f);
        EXPECT_NEAR (second + 0.0003f * first, c.expected, 1.0e-4f) << "after a step of " << c.firstStepHz << " Hz";
    }
}

TEST (PolyBlepSaw, RisesThroughZeroAtPhaseZeroAndBlocksDc)
{
    PolyBlepSaw saw;
    saw.prepare (48000.0);
    EXPECT_EQ (saw.process (100.0f), 0.0f);

    double sum = 0.0;
    for (int i = 0; i < 48000 * 4; ++i)
        sum += saw.process (100.0f);
    EXPECT_LT (std::abs (sum / (48000.0 * 4.0)), 0.01);
}

TEST (PolyBlepSaw, StandsStillBeforePrepare)
{
    PolyBlepSaw saw;
    EXPECT_EQ (saw.process (440.0f), 0.0f);
    EXPECT_EQ (saw.getPhase(), 0.0f);
}

TEST (Oscillator, PitchAndClampingWithoutDrift)
{
    // The first 63 samples carry no drift, so the phase step shows the exact frequency.
    struct Case { float note, offset, hz; };
    const Case cases[] = {
        { 69.0f, 0.0f, 440.0f }, { 81.0f, 0.0f, 880.0f }, { 57.0f, 0.0f, 220.0f }, { 60.0f, 9.0f, 440.0f },
        { 0.0f, 0.0f, 20.0f }, { -30.0f, 0.0f, 20.0f }, { 40.0f, -40.0f, 20.0f },
        { 131.0f, 0.0f, 15000.0f }, { 130.0f, 0.0f, 14917.24f }, { 100.0f, 40.0f, 15000.0f },
    };
    const double sampleRate = 44100.0;

    for (int useSaw : { 0, 1 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "note " << c.note << " + " << c.offset << (useSaw ? " saw" : " sine"));
            Oscillator oscillator;
            oscillator.prepare (sampleRate);

            const auto phase = [&] { return useSaw ? oscillator.getSaw().getPhase() : oscillator.getSine().getPhase(); };
            for (int i = 0; i < 63; ++i)
            {
                const float before = phase();
                oscillator.process (c.note, c.offset, useSaw);
                EXPECT_NEAR (phaseStep (before, phase()) * (float) sampleRate, c.hz, c.hz * 1.0e-4f);
            }
            EXPECT_EQ (oscillator.getDrift(), 0.0f);
        }
    }
}

TEST (Oscillator, DriftIsDrawnEverySixtyFourSamples)
{
    Oscillator oscillator;
    oscillator.prepare (48000.0);
    oscillator.setDriftSeed (42);
    juce::Random expected (42);

    float drift = 0.0f;
    for (int sample = 1; sample <= 64 * 40; ++sample)
    {
        const float before = oscillator.getSine().getPhase();
        oscillator.process (69.0f, 0.0f, 0);

        if (sample % 64 == 0)
            drift = (expected.nextFloat() - 0.5f) * 0.1f;

        ASSERT_EQ (oscillator.getDrift(), drift) << "sample " << sample;
        ASSERT_GE (drift, -0.05f);
        ASSERT_LT (drift, 0.05f);

        // The drawn value already tunes the sample that draws it.
        const float hz = 440.0f * std::exp (drift * 0.057762265f);
        ASSERT_NEAR (phaseStep (before, oscillator.getSine().getPhase()) * 48000.0f, hz, 0.02f) << "sample " << sample;
    }
}

namespace
{
// Every part of an oscillator's state, by name: what a prepare must keep, or start afresh.
struct OscillatorState
{
    static constexpr const char* names[] = { "sine phase", "saw phase", "saw prevRaw", "saw dcOut", "drift",
                                             "drift counter", "stage prevScaled", "stage prevOut",
                                             "stage prevShaped", "stage prevHighPass" };
    std::array<float, std::size (names)> values {};

    explicit OscillatorState (Oscillator& o)
    {
        using A = OscillatorTestAccess;
        const auto& stage = A::stage (o);
        values = { A::sinePhase (o), A::sawPhase (o), A::sawPrevRaw (o), A::sawDcOut (o), A::drift (o),
                   (float) A::driftCounter (o), stage.prevScaled, stage.prevOut, stage.prevShaped,
                   stage.prevHighPass };
    }
};

// Runs an oscillator at a low rate through both waveforms and notes far above that rate, and
// stops it mid-way through a drift interval, so that no part of its state is still at zero.
void playAtALowRate (Oscillator& oscillator)
{
    oscillator.prepare (8000.0);
    oscillator.setDriftSeed (7);
    for (int i = 0; i < 100; ++i)
        oscillator.process (100.0f + (float) (i % 30), 5.0f, i % 2);
}
} // namespace

TEST (Oscillator, RepreparingKeepsPhaseDriftAndToneStage)
{
    // Re-preparing at the same rate mid-way through a drift interval changes nothing: the
    // phases, the drift and its counter, the saw's DC blocker and the tone stage's filter state
    // all carry on.
    for (int useSaw : { 0, 1 })
    {
        SCOPED_TRACE (useSaw ? "saw" : "sine");
        Oscillator reference, reprepared;
        for (auto* oscillator : { &reference, &reprepared })
        {
            oscillator->prepare (48000.0);
            oscillator->setDriftSeed (99);
        }

        for (int i = 0; i < 400; ++i)
        {
            if (i == 100)
                reprepared.prepare (48000.0);
            ASSERT_EQ (reprepared.process (55.0f, 0.3f, useSaw), reference.process (55.0f, 0.3f, useSaw)) << "sample " << i;
        }
    }

    // At another rate every part is kept as well; only the steps that follow change.
    Oscillator oscillator;
    playAtALowRate (oscillator);
    const OscillatorState before (oscillator);
    oscillator.prepare (48000.0);
    const OscillatorState after (oscillator);
    for (size_t i = 0; i < before.values.size(); ++i)
    {
        EXPECT_NE (before.values[i], 0.0f) << OscillatorState::names[i];
        EXPECT_EQ (after.values[i], before.values[i]) << OscillatorState::names[i];
    }
}

TEST (Oscillator, APartNoLongerFiniteStartsAfreshAlone)
{
    // A prepare restarts only the part whose state is no longer a number (the phase of either
    // waveform, the saw's DC blocker, the drift with its counter, the tone stage's history) and
    // keeps every other part exactly.
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    using A = OscillatorTestAccess;

    struct Case
    {
        const char* name;
        void (*poison) (Oscillator&);
        std::vector<size_t> restarted; // indices into OscillatorState
    };
    const Case cases[] = {
        { "sine phase", [] (Oscillator& o) { A::sinePhase (o) = nan; }, { 0 } },
        { "saw phase", [] (Oscillator& o) { A::sawPhase (o) = inf; }, { 1 } },
        { "saw prevRaw", [] (Oscillator& o) { A::sawPrevRaw (o) = -inf; }, { 2, 3 } },
        { "saw dcOut", [] (Oscillator& o) { A::sawDcOut (o) = nan; }, { 2, 3 } },
        { "drift", [] (Oscillator& o) { A::drift (o) = nan; }, { 4, 5 } },
        { "stage prevOut", [] (Oscillator& o) { A::stage (o).prevOut = nan; }, { 6, 7, 8, 9 } },
        { "stage prevShaped", [] (Oscillator& o) { A::stage (o).prevShaped = inf; }, { 6, 7, 8, 9 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Oscillator oscillator;
        playAtALowRate (oscillator);
        const OscillatorState before (oscillator);
        c.poison (oscillator);

        oscillator.prepare (48000.0);
        const OscillatorState after (oscillator);
        for (size_t i = 0; i < before.values.size(); ++i)
        {
            const bool restarted = std::find (c.restarted.begin(), c.restarted.end(), i) != c.restarted.end();
            EXPECT_EQ (after.values[i], restarted ? 0.0f : before.values[i]) << OscillatorState::names[i];
        }

        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE (std::isfinite (oscillator.process (55.0f, 0.3f, i % 2))) << "sample " << i;
    }
}

TEST (Oscillator, ResetStartsAfresh)
{
    // Reset mid-way through a drift interval, after notes far above its rate, an oscillator
    // plays exactly as a new one given the same drift seed: phase, drift and its counter, the
    // saw's DC blocker and the tone stage all start over.
    for (int useSaw : { 0, 1 })
    {
        SCOPED_TRACE (useSaw ? "saw" : "sine");
        Oscillator fresh, restarted;
        playAtALowRate (restarted);

        restarted.reset();
        restarted.prepare (48000.0);
        fresh.prepare (48000.0);
        for (auto* oscillator : { &fresh, &restarted })
            oscillator->setDriftSeed (99);

        EXPECT_EQ (restarted.getDrift(), 0.0f);
        for (int i = 0; i < 400; ++i)
            ASSERT_EQ (restarted.process (55.0f, 0.3f, useSaw), fresh.process (55.0f, 0.3f, useSaw)) << "sample " << i;
    }
}

TEST (Oscillator, UnseededOscillatorsWanderDifferently)
{
    Oscillator a, b;
    a.prepare (48000.0);
    b.prepare (48000.0);
    for (int i = 0; i < 64 * 3; ++i)
    {
        a.process (60.0f, 0.0f, 1);
        b.process (60.0f, 0.0f, 1);
    }
    EXPECT_NE (a.getDrift(), b.getDrift());
}

TEST (Oscillator, OutputGoesThroughTheCurveTwoStage)
{
    Oscillator oscillator;
    oscillator.prepare (44100.0);
    PolyBlepSaw saw;
    saw.prepare (44100.0);
    OutputStage stage;
    stage.sampleRate = 44100.0f;
    stage.curve = 2.0f;
    stage.outputGain = std::pow (10.0f, 0.05f);

    for (int i = 0; i < 63; ++i)
        ASSERT_EQ (oscillator.process (69.0f, 0.0f, 1), stage.processSample (saw.process (440.0f)));
}

namespace
{
struct BankRig
{
    BankRig()
    {
        bank.prepare (48000.0);
        for (int i = 0; i < 8; ++i)
        {
            bank.getOscillator (i).setDriftSeed (7 + i);
            solo[(size_t) i].prepare (48000.0);
            solo[(size_t) i].setDriftSeed (7 + i);
        }
    }

    OscillatorBank bank;
    std::array<Oscillator, 8> solo; // stand-alone twins, run only while their flag is on
};
} // namespace

TEST (OscillatorBank, AveragesTheEnabledOscillatorsWithTheirDetuneAndSwarmRatio)
{
    const float detune[] = { 0.0f, 0.008f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f };
    const float ratio[] = { 0.0f, 1.01f, 1.99f, 3.003f, 4.02f, 4.98f, 6.04f, 6.95f };

    BankRig rig;
    bool enables[8] = { true, true, true, true, true, true, true, true };
    const float pitch = 50.0f, swarm = 1.7f;

    // Phases of the test: all on, three on, one on, one switched back on after standing still.
    const std::vector<std::array<bool, 8>> phases {
        { true, true, true, true, true, true, true, true },
        { true, false, true, false, false, false, false, true },
        { false, false, false, true, false, false, false, false },
        { false, true, false, true, false, false, false, false },
    };
    const float expectedGain[] = { 0.125f, 1.0f / 3.0f, 1.0f, 0.5f };

    for (int saw : { 1, 0 })
    {
        for (size_t p = 0; p < phases.size(); ++p)
        {
            std::copy (phases[p].begin(), phases[p].end(), enables);
            for (int n = 0; n < 300; ++n)
            {
                const float out = rig.bank.process (pitch, swarm, saw, enables);

                float sum = 0.0f;
                int count = 0;
                for (size_t i = 0; i < 8; ++i)
                {
                    if (enables[i])
                    {
                        sum += rig.solo[i].process (pitch + detune[i], swarm * ratio[i], saw);
                        ++count;
                    }
                }
                ASSERT_EQ (out, sum * (1.0f / (float) count)) << "phase " << p << ", sample " << n;
            }
            EXPECT_EQ (rig.bank.getGain(), expectedGain[p]);
            EXPECT_EQ (rig.bank.getEnabledCount(), std::count (phases[p].begin(), phases[p].end(), true));
        }
    }
}

TEST (OscillatorBank, AllOffIsSilentAndFreezesEveryOscillator)
{
    BankRig rig;
    bool enables[8] = { true, true, true, true, true, true, true, true };
    for (int n = 0; n < 100; ++n)
        rig.bank.process (60.0f, 1.0f, 1, enables);

    std::array<float, 8> sinePhases {}, sawPhases {}, drifts {};
    for (int i = 0; i < 8; ++i)
    {
        sinePhases[(size_t) i] = rig.bank.getOscillator (i).getSine().getPhase();
        sawPhases[(size_t) i] = rig.bank.getOscillator (i).getSaw().getPhase();
        drifts[(size_t) i] = rig.bank.getOscillator (i).getDrift();
    }

    bool none[8] = {};
    for (int n = 0; n < 200; ++n)
        ASSERT_EQ (rig.bank.process (60.0f, 1.0f, 1, none), 0.0f);

    EXPECT_EQ (rig.bank.getEnabledCount(), 0);
    EXPECT_EQ (rig.bank.getGain(), 0.0f);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (rig.bank.getOscillator (i).getSine().getPhase(), sinePhases[(size_t) i]);
        EXPECT_EQ (rig.bank.getOscillator (i).getSaw().getPhase(), sawPhases[(size_t) i]);
        EXPECT_EQ (rig.bank.getOscillator (i).getDrift(), drifts[(size_t) i]);
    }
}

TEST (OscillatorBank, SwitchingWaveformLeavesTheOtherPhaseStanding)
{
    BankRig rig;
    bool enables[8] = { true, false, false, false, false, false, false, false };
    for (int n = 0; n < 50; ++n)
        rig.bank.process (60.0f, 0.0f, 1, enables);

    const float sinePhase = rig.bank.getOscillator (0).getSine().getPhase();
    const float sawPhase = rig.bank.getOscillator (0).getSaw().getPhase();
    EXPECT_EQ (sinePhase, 0.0f);
    EXPECT_GT (sawPhase, 0.0f);

    for (int n = 0; n < 50; ++n)
        rig.bank.process (60.0f, 0.0f, 0, enables);
    EXPECT_EQ (rig.bank.getOscillator (0).getSaw().getPhase(), sawPhase);
    EXPECT_GT (rig.bank.getOscillator (0).getSine().getPhase(), 0.0f);
}
