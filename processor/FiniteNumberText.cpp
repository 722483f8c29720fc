#include "FiniteNumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
using CharPointer = juce::String::CharPointerType;

bool isDecimalDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

bool matchesWord (CharPointer text, const char* lowerCaseWord) noexcept
{
    for (; *lowerCaseWord != 0; ++lowerCaseWord, ++text)
        if (juce::CharacterFunctions::toLowerCase (*text) != (juce::juce_wchar) *lowerCaseWord)
            return false;

    return true;
}

struct Scanned
{
    enum class Kind { noDigits, notFinite, finite };

    Kind kind;
    double value;
    CharPointer end;
};

// The number at the start of this text (white space already skipped), in the grammar both
// readings share: a sign, digits with at most one point, and an exponent that counts only when
// a digit follows its letter ("1e" is the number 1 followed by the letter e).
//
// Where the number lies follows from its digits alone: a mantissa of nothing but zeros is zero,
// and one whose leading digit sits beyond a double's range either way is decided here. Only a
// number within reach goes to JUCE's reading, whose exponent counter then never overflows; it
// reads the same characters, so the value is the one JUCE has always given that text.
Scanned scanNumber (CharPointer text)
{
    const auto start = text;
    Scanned result { Scanned::Kind::noDigits, 0.0, start };

    if (*text == '-' || *text == '+')
        ++text;

    if (matchesWord (text, "nan") || matchesWord (text, "inf"))
    {
        result.kind = Scanned::Kind::notFinite;
        return result;
    }

    bool anyDigit = false, nonZeroDigit = false, point = false;
    juce::int64 integerDigits = 0, zerosAfterPoint = 0;

    for (;; ++text)
    {
        const auto c = *text;

        if (isDecimalDigit (c))
        {
            anyDigit = true;
            nonZeroDigit = nonZeroDigit || c != '0';

            if (! point && nonZeroDigit)
                ++integerDigits;
            else if (point && ! nonZeroDigit)
                ++zerosAfterPoint;
        }
        else if (c == '.' && ! point)
        {
            point = true;
        }
        else
        {
            break;
        }
    }

    if (! anyDigit)
        return result;

    // Far beyond any double either way; saturating keeps the arithmetic below in range.
    constexpr juce::int64 exponentLimit = 1'000'000'000'000;
    juce::int64 exponent = 0;

    if (*text == 'e' || *text == 'E')
    {
        auto digits = text + 1;
        const auto negativeExponent = *digits == '-';

        if (*digits == '-' || *digits == '+')
            ++digits;

        if (isDecimalDigit (*digits))
        {
            for (; isDecimalDigit (*digits); ++digits)
                exponent = juce::jmin (exponentLimit, exponent * 10 + (*digits - '0'));

            exponent = negativeExponent ? -exponent : exponent;
            text = digits;
        }
    }

    result.end = text;
    result.kind = Scanned::Kind::finite;

    if (! nonZeroDigit)
        return result;

    // The power of ten of the leading digit.
    const auto magnitude = (integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1)) + exponent;

    if (magnitude > std::numeric_limits<double>::max_exponent10)
    {
        result.kind = Scanned::Kind::notFinite;
        return result;
    }

    // Below the smallest double, subnormals included (about 4.9e-324): zero.
    if (magnitude < -324)
        return result;

    // Only a mantissa of a billion digits gets here with such an exponent; JUCE could not count it.
    if (std::abs (exponent) > 999'999'999)
    {
        result.kind = Scanned::Kind::notFinite;
        return result;
    }

    auto juceText = start;
    result.value = juce::CharacterFunctions::readDoubleValue (juceText);

    if (! std::isfinite (result.value))
        result.kind = Scanned::Kind::notFinite;

    return result;
}

std::optional<float> limitedToFloat (std::optional<double> value)
{
    if (! value.has_value())
        return std::nullopt;

    constexpr auto largest = (double) std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, *value);
}
} // namespace

std::optional<double> FiniteNumberText::readStoredDouble (const juce::String& text)
{
    const auto scanned = scanNumber (text.getCharPointer().findEndOfWhitespace());

    if (scanned.kind != Scanned::Kind::finite || ! scanned.end.findEndOfWhitespace().isEmpty())
        return std::nullopt;

    return scanned.value;
}

std::optional<float> FiniteNumberText::readStoredFloat (const juce::String& text)
{
    return limitedToFloat (readStoredDouble (text));
}

std::optional<double> FiniteNumberText::readDouble (const juce::String& text)
{
    const auto scanned = scanNumber (text.getCharPointer().findEndOfWhitespace());

    if (scanned.kind == Scanned::Kind::notFinite)
        return std::nullopt;

    return scanned.value;
}

std::optional<float> FiniteNumberText::readFloat (const juce::String& text)
{
    return limitedToFloat (readDouble (text));
}
