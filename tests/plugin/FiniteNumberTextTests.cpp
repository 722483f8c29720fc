/*
 * Checks how FiniteNumberText reads numbers from text, in two ways. The typed reading takes a
 * leading number and ignores whatever follows it. The stored reading accepts a text only when the
 * whole text is one number. Both give no value for NaN, for infinities and for results that
 * overflow a double. The float readers also clamp finite doubles beyond float range to the largest
 * float.
 */
#include <gtest/gtest.h>
#include "FiniteNumberText.h"

#include <limits>
#include <string>

namespace
{
// "1" and then this many zeros: a number as long as the text allows, with no exponent to count.
juce::String oneAndZeros (int zeros)
{
    // oneAndZeros (400) is 401 characters worth 1e400, which overflows a double. With "e-398"
    // after it, the value is 100, so the reader has to weigh the digit count against the exponent
    // and cannot overflow on the digits alone.
    return "1" + juce::String::repeatedString ("0", zeros);
}
} // namespace

TEST (FiniteNumberText, ReadsNumbersAsJuceDoesAndReportsTheOnesThatAreNotFinite)
{
    // Leading spaces are skipped, and reading stops at the first character that cannot extend the
    // number: "1e" gives 1 and "0.5inf" gives 0.5. Text with no number gives 0, a zero mantissa
    // stays 0 whatever its exponent, and leading zeros in an exponent do not overflow it. Only a
    // result that is NaN or beyond double range gives no value.
    const struct { juce::String text; std::optional<double> expected; } cases[] = {
        { "0.5", 0.5 },
        { "  -3 dB", -3.0 },
        { "+2.5e2x", 250.0 },
        { ".25", 0.25 },
        { "1e", 1.0 },
        { "0.5inf", 0.5 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "-", 0.0 },
        { "1e308", 1e308 },
        { "1e-9999999999", 0.0 },
        { "0e9999999999", 0.0 },
        { "0e400", 0.0 },
        { "1e0000000000002", 100.0 },
        { oneAndZeros (400) + "e-398", 100.0 },
        { "nan", std::nullopt },
        { "-NaN", std::nullopt },
        { "inf", std::nullopt },
        { "-Infinity", std::nullopt },
        { "1e400", std::nullopt },
        { "1e9999999999", std::nullopt },
        { "-1e99999999999999999999", std::nullopt },
        { oneAndZeros (1100), std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FiniteNumberText::readDouble (c.text), c.expected) << c.text;
}

// A stored value is a number only when the whole text is one; whatever counts as a number reads
// exactly as the typed reading reads it, so the two never disagree on a value.
TEST (FiniteNumberText, StoredValuesAreWhollyOneFiniteNumberOrNone)
{
    // Whitespace around the number, including tabs and line breaks, is allowed. Any other leftover
    // character, a lone sign or point, an exponent without digits, hexadecimal or a comma decimal
    // leaves no value. Underflow such as 1e-400 reads as 0, while 1e400 and 400 zeros overflow.
    const struct { juce::String text; std::optional<double> expected; } cases[] = {
        { "0.5", 0.5 },
        { "-6", -6.0 },
        { "-6.0", -6.0 },
        { "+2.5", 2.5 },
        { ".5", 0.5 },
        { "5.", 5.0 },
        { "1e-05", 1e-05 },
        { "2.5E+2", 250.0 },
        { "0.300000011920929", 0.300000011920929 },
        { " 1 ", 1.0 },
        { "\t-3\r\n", -3.0 },
        { "0e400", 0.0 },
        { "0e9999999", 0.0 },
        { "-0.000e99999999999999", 0.0 },
        { "1e-400", 0.0 },
        { "1e-9999999999", 0.0 },
        { "1e308", 1e308 },
        { "1e0000000000002", 100.0 },
        { oneAndZeros (400) + "e-398", 100.0 },
        { "1e400", std::nullopt },
        { "1e9999999999", std::nullopt },
        { oneAndZeros (400), std::nullopt },
        { oneAndZeros (1100), std::nullopt },
        { "", std::nullopt },
        { "   ", std::nullopt },
        { ".", std::nullopt },
        { "-", std::nullopt },
        { "e5", std::nullopt },
        { "1e", std::nullopt },
        { "1e+", std::nullopt },
        { "0.5inf", std::nullopt },
        { "1nan", std::nullopt },
        { "0.5;x", std::nullopt },
        { "-6 dB", std::nullopt },
        { "1 2", std::nullopt },
        { "0x10", std::nullopt },
        { "1,5", std::nullopt },
        { "1..2", std::nullopt },
        { "--1", std::nullopt },
        { "nan", std::nullopt },
        { "-inf", std::nullopt },
        { "Infinity", std::nullopt },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (FiniteNumberText::readStoredDouble (c.text), c.expected) << c.text;

        // Only accepted texts are compared with readDouble, because for a rejected text the typed
        // reading may still return a leading number.
        if (c.expected.has_value())
        {
            EXPECT_EQ (FiniteNumberText::readDouble (c.text), c.expected) << c.text;
        }
    }
}

TEST (FiniteNumberText, FloatsBeyondTheirRangeAreLimitedNotInfinite)
{
    constexpr auto largest = std::numeric_limits<float>::max();

    // Both float readers share these cases. 3.4028236e38 is just above the largest float and 1e300
    // is far above it, yet both are finite doubles, so they clamp to plus or minus max instead of
    // becoming infinity. A text that is not finite as a double still gives no value.
    for (const auto read : { &FiniteNumberText::readFloat, &FiniteNumberText::readStoredFloat })
    {
        EXPECT_EQ (read ("1e300"), largest);
        EXPECT_EQ (read ("-1e300"), -largest);
        EXPECT_EQ (read ("3.4028236e38"), largest);
        EXPECT_EQ (read ("0.25"), 0.25f);
        EXPECT_EQ (read ("0e400"), 0.0f);
        EXPECT_EQ (read ("nan"), std::nullopt);
        EXPECT_EQ (read ("1e400"), std::nullopt);
    }

    // "1nan" separates the two readers: the typed one keeps the leading 1, while the stored one
    // rejects the trailing text.
    EXPECT_EQ (FiniteNumberText::readFloat ("1nan"), 1.0f);
    EXPECT_EQ (FiniteNumberText::readStoredFloat ("1nan"), std::nullopt);
}
