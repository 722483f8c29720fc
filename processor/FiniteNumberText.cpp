#include "FiniteNumberText.h"

#include <cmath>
#include <limits>

namespace
{
bool matchesWord (juce::String::CharPointerType text, const char* lowerCaseWord) noexcept
{
    for (; *lowerCaseWord != 0; ++lowerCaseWord, ++text)
        if (juce::CharacterFunctions::toLowerCase (*text) != (juce::juce_wchar) *lowerCaseWord)
            return false;

    return true;
}
} // namespace

std::optional<double> FiniteNumberText::readDouble (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';

    if (matchesWord (p, "nan") || matchesWord (p, "inf"))
        return std::nullopt;

    bool anyDigit = false, nonZeroDigit = false, decimalPoint = false;

    for (;; ++p)
    {
        if (p.isDigit())
        {
            anyDigit = true;
            nonZeroDigit = nonZeroDigit || *p != '0';
        }
        else if (*p == '.' && ! decimalPoint)
        {
            decimalPoint = true;
        }
        else
        {
            break;
        }
    }

    if (! anyDigit)
        return 0.0;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        bool negativeExponent = false;

        if (*p == '-' || *p == '+')
            negativeExponent = p.getAndAdvance() == '-';

        int significantExponentDigits = 0;

        for (; p.isDigit(); ++p)
            if (significantExponentDigits > 0 || *p != '0')
                ++significantExponentDigits;

        // Ten to the power of a million or more: far outside a double either way, and more digits
        // than JUCE's exponent counter holds.
        if (significantExponentDigits > 6)
        {
            if (negativeExponent || ! nonZeroDigit)
                return negative ? -0.0 : 0.0;

            return std::nullopt;
        }
    }

    const auto value = text.getDoubleValue();

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

std::optional<float> FiniteNumberText::readFloat (const juce::String& text)
{
    const auto value = readDouble (text);

    if (! value.has_value())
        return std::nullopt;

    constexpr auto largest = (double) std::numeric_limits<float>::max();
    return (float) juce::jlimit (-largest, largest, *value);
}
