#include "ParameterState.h"
#include "FiniteNumberText.h"

#include <cmath>
#include <limits>

namespace
{
const juce::Identifier idProperty ("id"), valueProperty ("value");

// Text with an exponent is handed on as the number it holds, never as text: JUCE reads the text
// again when it sets the parameter, and its exponent counter overflows on a long exponent even
// where the number itself is harmless ("1e-9999999999" is 0). Our own values carry an exponent
// only when tiny or huge, and JUCE writes the number back in the same form.
bool hasExponent (const juce::String& text)
{
    return text.containsAnyOf ("eE");
}

// A value that is not a finite number counts as no value at all (the parameter's default), and
// one beyond a float's range is limited to it first. JUCE's own number reading is never given
// the raw text of such a value: it would return NaN or infinity, and its exponent counter
// overflows on a long exponent.
void keepOnlyFiniteValues (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree state)
{
    for (auto child : state)
    {
        // A snapshot the tree carries along (from a preset file, or a state block saved into a
        // preset) is written out again with the next save: no value in it may stay non-finite.
        if (child.getType().toString().equalsIgnoreCase ("PresetSnapshot"))
        {
            for (int i = 0; i < child.getNumProperties(); ++i)
            {
                const auto name = child.getPropertyName (i);

                const auto text = child.getProperty (name).toString();
                const auto number = FiniteNumberText::readDouble (text);

                if (! number.has_value())
                    child.setProperty (name, 0.0, nullptr);
                else if (hasExponent (text))
                    child.setProperty (name, *number, nullptr);
            }

            continue;
        }

        if (! child.hasProperty (valueProperty) || apvts.getParameter (child.getProperty (idProperty).toString()) == nullptr)
            continue;

        const auto& value = child.getProperty (valueProperty);
        std::optional<double> number;

        if (value.isString())
            number = FiniteNumberText::readDouble (value.toString());
        else if (std::isfinite ((double) value))
            number = (double) value;

        constexpr auto largest = (double) std::numeric_limits<float>::max();

        if (! number.has_value())
            child.removeProperty (valueProperty, nullptr);
        else if (std::abs (*number) > largest || (value.isString() && hasExponent (value.toString())))
            child.setProperty (valueProperty, juce::jlimit (-largest, largest, *number), nullptr);
    }
}
} // namespace

void replaceParameterState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState)
{
    keepOnlyFiniteValues (apvts, newState);
    apvts.replaceState (newState);

    for (auto child : apvts.state)
        if (! child.hasProperty (valueProperty))
            if (auto* parameter = apvts.getParameter (child.getProperty (idProperty).toString()))
                child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
}
