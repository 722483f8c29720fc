/*
 * Turns curve, knee and the sample rate into the shaper's coefficients, the high-pass coefficient
 * and shapeGain; processSample calls it whenever dirty is set, and dirty is cleared only at the
 * end.
 */
#include "OutputStage.h"

void OutputStage::updateCoefficients() noexcept
{
    // With the voice's curve of 3, a = 4 and b = 31, so s ≈ 5.57, posLinear ≈ 6.57, and the
    // positive arc tops out near 3.28.
    const float a = 12.0f / curve;
    const float a2 = a * a;

    const float c = ((a / (10.5f - knee)) * 780.0f) / 33.0f;
    const float d = c * c;

    const float b = (a2 + a2) - 1.0f;
    const float s = safeSqrt (b);
    const float f = s + 1.0f;

    posLinear = f;
    posOffset = (2.0f - f) * 0.5f;
    posConstant = ((a2 - f) + 1.0f) * 0.5f;

    const float h = (s + s) - (a2 + a2);
    const float l = safeSqrt (h);

    const float m = sampleRate * 0.1f;
    hpCoefficient = m / (m + 1.0f);

    const float g = f / l;
    const float o = (g * g) + 1.0f;
    const float r = safeSqrt (o);

    negLinear = ((g + g) * c) / r;
    negOffset = (c * -1.0f) / r;
    negConstant = d / o;

    const float v = safeSqrt (((negLinear + negLinear) + negConstant * 4.0f) - 1.0f);
    shapeGain = 2.0f / (((negOffset + negOffset) + v) + 1.0f);

    dirty = false;
}
