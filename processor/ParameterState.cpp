#include "ParameterState.h"
#include "FiniteNumberText.h"

#include <algorithm>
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

// The root attributes this product writes: a preset file's name and folder, and the current preset
// of a host state block.
bool isOwnRootAttribute (const juce::Identifier& name)
{
    static const juce::Identifier own[] { "presetName", "presetFolder", "currentPresetName", "currentPresetFolder" };
    return std::find (std::begin (own), std::end (own), name) != std::end (own);
}

// Every parameter's ID in the order JUCE's tree appends the PARAMs a state leaves out (its table
// is ordered by ID), so a state that lacks some is saved as it was before.
juce::StringArray parameterIdsInTreeOrder (const juce::AudioProcessorValueTreeState& apvts)
{
    juce::StringArray ids;

    for (auto* parameter : apvts.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ids.add (ranged->getParameterID());

    std::sort (ids.begin(), ids.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
    return ids;
}

juce::ValueTree parameterElement (const juce::String& id, const juce::var& value)
{
    juce::ValueTree parameter (parameterType);
    parameter.setProperty (idProperty, id, nullptr);
    parameter.setProperty (valueProperty, value, nullptr);
    return parameter;
}

// The new state with the product's own root properties and, for each parameter, one fresh PARAM
// child holding the id and a usable value: those the state names at the place of the element they
// came from, then the rest with their defaults.
juce::ValueTree parametersOnly (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState)
{
    juce::ValueTree result (newState.getType());

    for (int i = 0; i < newState.getNumProperties(); ++i)
    {
        const auto name = newState.getPropertyName (i);

        if (isOwnRootAttribute (name))
            result.setProperty (name, newState.getProperty (name), nullptr);
    }

    const auto defaultOf = [&apvts] (const juce::String& id)
    {
        auto* parameter = apvts.getParameter (id);
        return juce::var (parameter->convertFrom0to1 (parameter->getDefaultValue()));
    };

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

        std::optional<juce::var> value;

        if (child.hasProperty (valueProperty))
            value = finiteValue (child.getProperty (valueProperty));

        parameters.push_back (parameterElement (id, value.has_value() ? *value : defaultOf (id)));
    }

    for (auto it = parameters.rbegin(); it != parameters.rend(); ++it)
        result.appendChild (*it, nullptr);

    for (const auto& id : parameterIdsInTreeOrder (apvts))
        if (! taken.contains (id))
            result.appendChild (parameterElement (id, defaultOf (id)), nullptr);

    return result;
}
} // namespace

void replaceParameterState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState)
{
    apvts.replaceState (parametersOnly (apvts, newState));
}
