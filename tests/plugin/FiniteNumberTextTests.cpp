#include <gtest/gtest.h>
#include "FiniteNumberText.h"

#include <limits>

TEST (FiniteNumberText, ReadsNumbersAsJuceDoesAndReportsTheOnesThatAreNotFinite)
{
    const struct { const char* text; std::optional<double> expected; } cases[] = {
        { "0.5", 0.5 },
        { "  -3 dB", -3.0 },
        { "+2.5e2x", 250.0 },
        { ".25", 0.25 },
        { "1e", 1.0 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "-", 0.0 },
        { "1e308", 1e308 },
        { "1e-9999999999", 0.0 },
        { "0e9999999999", 0.0 },
        { "1e0000000000002", 100.0 },
        { "nan", std::nullopt },
        { "-NaN", std::nullopt },
        { "inf", std::nullopt },
        { "-Infinity", std::nullopt },
        { "1e400", std::nullopt },
        { "1e9999999999", std::nullopt },
        { "-1e99999999999999999999", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FiniteNumberText::readDouble (c.text), c.expected) << c.text;
}

TEST (FiniteNumberText, FloatsBeyondTheirRangeAreLimitedNotInfinite)
{
    constexpr auto largest = std::numeric_limits<float>::max();
    EXPECT_EQ (FiniteNumberText::readFloat ("1e300"), largest);
    EXPECT_EQ (FiniteNumberText::readFloat ("-1e300"), -largest);
    EXPECT_EQ (FiniteNumberText::readFloat ("0.25"), 0.25f);
    EXPECT_EQ (FiniteNumberText::readFloat ("nan"), std::nullopt);
}
