#include <gtest/gtest.h>

#include "OutputStage.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Prepared as its owners prepare it: 0 dB in, +1 dB out, knee 10.
OutputStage makeStage (float curve, float sampleRate = 44100.0f)
{
    OutputStage stage;
    stage.sampleRate = sampleRate;
    stage.drive = 1.0f;
    stage.knee = 10.0f;
    stage.inputGain = std::pow (10.0f, 0.0f * 0.05f);
    stage.curve = curve;
    stage.outputGain = std::pow (10.0f, 1.0f * 0.05f);
    stage.dirty = true;
    return stage;
}

std::vector<float> feed (OutputStage& stage, float input, int count)
{
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
        out.push_back (stage.processSample (input));
    return out;
}
} // namespace

TEST (OutputStage, CoefficientsForBothCurves)
{
    struct Case { float curve, posLinear, posOffset, posConstant, negOffset, negLinear, negConstant, hp, shapeGain; };
    const Case cases[] = {
        { 2.0f, 9.426149f, -3.713075f, 13.786925f, -175.52719f, 445.59982f, 30809.789f, 0.99977332f, 0.88277054f },
        { 3.0f, 6.567764f, -2.283882f, 5.216118f,  -107.96534f, 310.47614f, 11656.514f, 0.99977332f, 0.82277906f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.curve);
        auto stage = makeStage (c.curve);
        EXPECT_NEAR (stage.processSample (0.0f), 0.0f, 1.0e-6f); // computes the coefficients
        EXPECT_FALSE (stage.dirty);

        const auto near = [] (float actual, float expected) { EXPECT_NEAR (actual, expected, std::abs (expected) * 2.0e-7f + 1.0e-6f); };
        near (stage.posLinear, c.posLinear);
        near (stage.posOffset, c.posOffset);
        near (stage.posConstant, c.posConstant);
        near (stage.negOffset, c.negOffset);
        near (stage.negLinear, c.negLinear);
        near (stage.negConstant, c.negConstant);
        near (stage.hpCoefficient, c.hp);
        near (stage.shapeGain, c.shapeGain);

        // Both branches pass through zero at x = 0.
        EXPECT_NEAR (std::sqrt (stage.posConstant), -stage.posOffset, 1.0e-5f);
        EXPECT_NEAR (std::sqrt (stage.negConstant), -stage.negOffset, 1.0e-3f);
    }
}

TEST (OutputStage, StaticCurve)
{
    const float xs[] = { -5.0f, -2.0f, -1.0f, -0.5f, -0.1f, 0.0f, 0.1f, 0.5f, 1.0f, 2.0f, 3.0f, 5.0f };
    const float curve2[] = { -5.44407f, -2.21513f, -1.11398f, -0.55862f, -0.11198f, 0.0f, 0.10905f, 0.49340f, 0.88277f, 1.44641f, 1.79836f, 2.01277f };
    const float curve3[] = { -5.64081f, -2.32051f, -1.17150f, -0.58861f, -0.11818f, 0.0f, 0.11310f, 0.48412f, 0.82278f, 1.23785f, 1.40369f, 1.09370f };

    auto stage2 = makeStage (2.0f);
    auto stage3 = makeStage (3.0f);
    stage2.processSample (0.0f);
    stage3.processSample (0.0f);

    for (size_t i = 0; i < std::size (xs); ++i)
    {
        SCOPED_TRACE (xs[i]);
        EXPECT_NEAR (stage2.shape (xs[i]), curve2[i], 1.0e-5f);
        EXPECT_NEAR (stage3.shape (xs[i]), curve3[i], 1.0e-5f);
    }

    // The positive branch is an arc whose top lies at posLinear / 2 (4.71 and 3.28).
    struct Top { OutputStage* stage; float x; };
    for (const auto& top : { Top { &stage2, 4.71f }, Top { &stage3, 3.28f } })
    {
        EXPECT_NEAR (top.stage->posLinear / 2.0f, top.x, 0.005f);
        EXPECT_GT (top.stage->shape (top.x), top.stage->shape (top.x - 0.2f));
        EXPECT_GT (top.stage->shape (top.x), top.stage->shape (top.x + 0.2f));
    }

    // Past the arc's top the root's argument turns negative; its magnitude is used, so the
    // output rises again instead of becoming NaN.
    EXPECT_GT (stage3.shape (20.0f), stage3.shape (10.0f));
    EXPECT_TRUE (std::isfinite (stage3.shape (20.0f)));
}

TEST (OutputStage, SafeSqrtUsesMagnitudeAndIgnoresTinyValues)
{
    EXPECT_FLOAT_EQ (OutputStage::safeSqrt (4.0f), 2.0f);
    EXPECT_FLOAT_EQ (OutputStage::safeSqrt (-9.0f), 3.0f);
    EXPECT_EQ (OutputStage::safeSqrt (1.0e-9f), 0.0f);
    EXPECT_EQ (OutputStage::safeSqrt (-1.0e-9f), 0.0f);
    EXPECT_GT (OutputStage::safeSqrt (1.1e-9f), 0.0f);
}

TEST (OutputStage, FirstSamplesOfAFreshStage)
{
    struct Case { float curve; float input; std::vector<float> expected; float tolerance; };
    const Case cases[] = {
        { 2.0f, 1.0f, { 0.9903f, 0.9851f, 0.9799f, 0.9748f, 0.9697f }, 1.0e-4f },
        { 3.0f, 1.0f, { 0.9230f, 0.9181f }, 1.0e-4f },
        // The high-pass output is held at -1, then scaled by the +1 dB output gain.
        { 2.0f, -1.0f, { -1.1220185f, -1.11615f, -1.11032f }, 1.0e-5f },
        { 3.0f, -1.0f, { -1.1220185f, -1.11615f, -1.11032f }, 1.0e-5f },
        { 2.0f, -3.0f, { -1.1220185f, -1.11615f, -1.11032f }, 1.0e-5f },
        { 3.0f, -3.0f, { -1.1220185f, -1.11615f, -1.11032f }, 1.0e-5f },
        // Large positive inputs: there is no upper limit, and past the arc's top (curve 3,
        // x = 5) the output is lower than at x = 3.
        { 2.0f, 3.0f, { 2.0173337f, 2.0067897f, 1.9962984f, 1.9858599f }, 2.0e-6f },
        { 3.0f, 3.0f, { 1.5746057f, 1.5663757f, 1.558187f, 1.5500394f }, 2.0e-6f },
        { 2.0f, 5.0f, { 2.2578535f, 2.2460525f, 2.2343104f, 2.2226274f }, 2.0e-6f },
        { 3.0f, 5.0f, { 1.2268775f, 1.2204649f, 1.2140846f, 1.2077363f }, 2.0e-6f },
        { 2.0f, 0.5f, { 0.55348325f, 0.5505904f, 0.54771203f, 0.54484808f }, 2.0e-6f },
        // Silence stays silent. With curve 2 the shaper's zero crossing is off by one rounding
        // step of the root (2.4e-7); with curve 3 it is exact.
        { 2.0f, 0.0f, { 0.0f, 0.0f, 0.0f }, 3.0e-7f },
        { 3.0f, 0.0f, { 0.0f, 0.0f, 0.0f }, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "curve " << c.curve << ", input " << c.input);
        auto stage = makeStage (c.curve);
        const auto out = feed (stage, c.input, (int) c.expected.size());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR (out[i], c.expected[i], c.tolerance) << "sample " << i;
    }
}

TEST (OutputStage, ConstantInputDecaysTowardsZero)
{
    auto stage = makeStage (2.0f);
    const auto out = feed (stage, 1.0f, 44100);
    EXPECT_LT (std::abs (out.back()), 1.0e-3f);
    for (auto v : out)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (OutputStage, ParameterChangesApplyOnlyOnceDirtyIsSet)
{
    auto reference = makeStage (2.0f);
    auto changed = makeStage (2.0f);
    const float signal[] = { 0.3f, -0.7f, 1.5f, 0.2f, -2.0f, 0.9f };

    for (auto x : signal)
        ASSERT_EQ (changed.processSample (x), reference.processSample (x));

    changed.curve = 3.0f; // without dirty: the old coefficients stay
    for (auto x : signal)
        EXPECT_EQ (changed.processSample (x), reference.processSample (x));

    changed.dirty = true;
    EXPECT_NE (changed.processSample (0.5f), reference.processSample (0.5f));
    EXPECT_FALSE (changed.dirty);

    auto curve3 = makeStage (3.0f);
    curve3.processSample (0.0f);
    EXPECT_EQ (changed.posLinear, curve3.posLinear);
    EXPECT_EQ (changed.shapeGain, curve3.shapeGain);
}

TEST (OutputStage, ReapplyingTheSameParametersKeepsTheSequence)
{
    auto reference = makeStage (3.0f);
    auto reprepared = makeStage (3.0f);

    for (int i = 0; i < 200; ++i)
    {
        const float x = std::sin ((float) i * 0.1f) * 2.0f;
        if (i == 100)
        {
            // Re-preparing writes the parameters again but keeps the filter state.
            reprepared.curve = 3.0f;
            reprepared.knee = 10.0f;
            reprepared.sampleRate = 44100.0f;
            reprepared.dirty = true;
        }
        ASSERT_EQ (reprepared.processSample (x), reference.processSample (x)) << "sample " << i;
    }
}

TEST (OutputStage, RepreparingKeepsTheHistory)
{
    // Prepared again mid-way, at the same rate or at another one, the stage keeps its four
    // history values, so the next sample follows on without a click; at the same rate the
    // sequence goes on exactly as if nothing had happened.
    for (const double rate : { 44100.0, 48000.0, 4.0 })
    {
        SCOPED_TRACE (rate);
        OutputStage reference, reprepared;
        for (auto* stage : { &reference, &reprepared })
            stage->prepare (44100.0, 3.0f);

        for (int i = 0; i < 100; ++i)
        {
            const float x = std::sin ((float) i * 0.1f) * 2.0f;
            ASSERT_EQ (reprepared.processSample (x), reference.processSample (x)) << "sample " << i;
        }

        reprepared.prepare (rate, 3.0f);
        EXPECT_EQ (reprepared.prevScaled, reference.prevScaled);
        EXPECT_EQ (reprepared.prevOut, reference.prevOut);
        EXPECT_EQ (reprepared.prevShaped, reference.prevShaped);
        EXPECT_EQ (reprepared.prevHighPass, reference.prevHighPass);
        EXPECT_NE (reprepared.prevOut, 0.0f);
        EXPECT_EQ (reprepared.sampleRate, (float) rate);
        EXPECT_TRUE (reprepared.dirty);

        if (rate == 44100.0)
        {
            for (int i = 100; i < 200; ++i)
            {
                const float x = std::sin ((float) i * 0.1f) * 2.0f;
                ASSERT_EQ (reprepared.processSample (x), reference.processSample (x)) << "sample " << i;
            }
        }
    }
}

TEST (OutputStage, PrepareClearsOnlyAHistoryNoLongerFinite)
{
    // An infinite sample leaves a non-finite value in the recursions, where it would stay for
    // good: the next prepare clears the whole history, and the stage then plays the sequence of
    // a fresh one, bit for bit. The same holds whichever of the four values went bad.
    constexpr auto inf = std::numeric_limits<float>::infinity();
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case { const char* name; float input; float OutputStage::* poisoned; };
    const Case cases[] = {
        { "+inf sample", inf, nullptr },
        { "-inf sample", -inf, nullptr },
        { "prevScaled", 0.0f, &OutputStage::prevScaled },
        { "prevOut", 0.0f, &OutputStage::prevOut },
        { "prevShaped", 0.0f, &OutputStage::prevShaped },
        { "prevHighPass", 0.0f, &OutputStage::prevHighPass },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OutputStage fresh, reprepared;
        reprepared.prepare (8000.0, 3.0f);
        for (int i = 0; i < 50; ++i)
            reprepared.processSample (i == 10 && c.poisoned == nullptr ? c.input : std::sin ((float) i));

        if (c.poisoned != nullptr)
            reprepared.*c.poisoned = nan;
        else
            ASSERT_FALSE (std::isfinite (reprepared.prevShaped) && std::isfinite (reprepared.prevHighPass)
                          && std::isfinite (reprepared.prevScaled) && std::isfinite (reprepared.prevOut));

        reprepared.prepare (44100.0, 3.0f);
        fresh.prepare (44100.0, 3.0f);
        for (int i = 0; i < 200; ++i)
        {
            const float x = std::sin ((float) i * 0.1f) * 2.0f;
            ASSERT_EQ (reprepared.processSample (x), fresh.processSample (x)) << "sample " << i;
        }
    }
}
