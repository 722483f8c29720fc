#include "ParameterState.h"
#include "FiniteNumberText.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace
{
const juce::Identifier idProperty ("id"), valueProperty ("value");

// The tag JUCE's parameter tree gives its children, and the only one it listens to for changes.
const juce::Identifier parameterType ("PARAM");

// The value a PARAM may pass on: the number it holds, limited to a float's range, or nothing. Text
// already in the form the tree itself writes for that number is kept as it is.
std::optional<juce::var> finiteValue (const juce::var& value)
{
    std::optional<double> number;

    if (value.isString())
        number = FiniteNumberText::readStoredDouble (value.toString());
    else if (std::isfinite ((double) value))
        number = (double) value;

    if (! number.has_value())
        return std::nullopt;

    constexpr auto largest = (double) std::numeric_limits<float>::max();
    const juce::var limited (juce::jlimit (-largest, largest, *number));

    if (value.isString() && value.toString() == limited.toString())
        return value;

    return limited;
}

// The new state with its root properties and, for each parameter it names, one fresh PARAM child
// holding the id and the usable value, at the place of the element it came from.
juce::ValueTree parametersOnly (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState)
{
    juce::ValueTree result (newState.getType());
    result.copyPropertiesFrom (newState, nullptr);

    std::vector<juce::ValueTree> parameters;
    juce::StringArray taken;

    // From the end, so the last PARAM for an id is the one kept.
    for (auto i = newState.getNumChildren(); --i >= 0;)
    {
        const auto child = newState.getChild (i);
        const auto id = child.getProperty (idProperty).toString();

        if (! child.getType().toString().equalsIgnoreCase (parameterType.toString())
            || apvts.getParameter (id) == nullptr || taken.contains (id))
            continue;

        taken.add (id);

        juce::ValueTree parameter (parameterType);
        parameter.setProperty (idProperty, id, nullptr);

        if (child.hasProperty (valueProperty))
            if (const auto value = finiteValue (child.getProperty (valueProperty)))
                parameter.setProperty (valueProperty, *value, nullptr);

        parameters.push_back (parameter);
    }

    for (auto it = parameters.rbegin(); it != parameters.rend(); ++it)
        result.appendChild (*it, nullptr);

    return result;
}
} // namespace

void replaceParameterState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState)
{
    apvts.replaceState (parametersOnly (apvts, newState));

    for (auto child : apvts.state)
        if (! child.hasProperty (valueProperty))
            if (auto* parameter = apvts.getParameter (child.getProperty (idProperty).toString()))
                child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
}
