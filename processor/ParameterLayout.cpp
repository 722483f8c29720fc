/*
 * Builds the instrument's host parameters from one constant table, in table order, which is the
 * host's order. Each row becomes a FiniteParameter around JUCE's float, int or bool parameter.
 * Every float parameter shares two-decimal display text and a text reader that turns non-finite
 * input into 0. Each ID serves both as the parameter ID and as its display name, and every
 * parameter carries the same version hint.
 */
#include "ParameterLayout.h"
#include "FiniteParameter.h"
#include "FiniteNumberText.h"

#include <iterator>
#include <memory>
#include <vector>

namespace
{
// Chooses which JUCE parameter class the switch in createParameterLayout builds for a row.
enum class Kind { floating, integer, boolean };

// For floats, start, end and interval become the NormalisableRange. For example, Volume runs from
// -72 to 12 dB in steps of 0.001, with a default of 0.
struct ParameterRow
{
    const char* id;
    Kind kind;
    float start, end, interval, defaultValue;
    const char* label;
};

// One row per parameter, in host order. Booleans use defaultValue only (non-zero = on);
// the integer uses start, end and defaultValue.
constexpr ParameterRow parameterTable[] {
    { ParamID::volume,               Kind::floating, -72.0f, 12.0f,  0.001f, 0.0f,  " dB" },
    { ParamID::filterTracking,       Kind::floating, -1.0f,  1.0f,   0.01f,  0.0f,  "" },
    { ParamID::clusterPreset,        Kind::integer,   0.0f,  5.0f,   1.0f,   0.0f,  "" },
    { ParamID::swarmControlRange,    Kind::floating,  0.0f,  1.0f,   0.01f,  0.5f,  "" },
    { ParamID::filterFrequencyFloor, Kind::floating,  0.0f,  127.0f, 0.001f, 72.0f, "" },
    { ParamID::filterResonance,      Kind::floating,  0.0f,  0.98f,  0.001f, 0.5f,  "" },
    { ParamID::filterSwarmFrequency, Kind::floating,  0.0f,  1.0f,   0.01f,  0.5f,  "" },
    { ParamID::filterEnvelope,       Kind::floating, -1.0f,  1.0f,   0.001f, 0.0f,  "" },
    { ParamID::filterDrive,          Kind::floating,  1.0f,  10.0f,  0.001f, 3.0f,  "" },
    { ParamID::pitchFloor,           Kind::floating, -50.0f, 50.0f,  0.001f, 20.0f, "" },
    { ParamID::attack,               Kind::floating,  0.0f,  5.0f,   0.001f, 0.5f,  "" },
    { ParamID::decay,                Kind::floating,  0.0f,  5.0f,   0.001f, 0.5f,  "" },
    { ParamID::sustain,              Kind::floating,  0.0f,  1.0f,   0.01f,  0.8f,  "" },
    { ParamID::release,              Kind::floating,  0.0f,  5.0f,   0.001f, 0.5f,  "" },
    { ParamID::pitchRange,           Kind::floating,  0.0f,  5.0f,   1.0f,   2.0f,  "" },
    { ParamID::oscOn[0],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::oscOn[1],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::oscOn[2],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::oscOn[3],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::oscOn[4],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::oscOn[5],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::oscOn[6],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::oscOn[7],             Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::filterTrackingOn,     Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::swarmFilterControl,   Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::power,                Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::sinSaw,               Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::aButton,              Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { ParamID::bButton,              Kind::boolean,   0.0f,  1.0f,   1.0f,   0.0f,  "" },
    { ParamID::pitchRibbon,          Kind::floating,  0.0f,  1.0f,   0.001f, 0.0f,  "" },
    { ParamID::swarmRibbon,          Kind::floating,  0.0f,  1.0f,   0.001f, 0.0f,  "" },
};

// Adding or removing a row without changing this count stops the build, so the count stays tied to
// the 31 that ParameterLayout.h promises.
static_assert (std::size (parameterTable) == 31, "the host sees exactly 31 parameters");

// Every ParameterID gets this same hint, whichever row it comes from.
constexpr int versionHint = 1;
} // namespace

juce::String floatValueToText (float value, int /*maximumStringLength*/)
{
    // Shows two decimals: -72 becomes "-72.00" and 0.5 becomes "0.50".
    return juce::String (value, 2);
}

float floatTextToValue (const juce::String& text)
{
    // "nan" or "inf" typed into a host's value field is no number, like any other word.
    return FiniteNumberText::readFloat (text).value_or (0.0f);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.reserve (std::size (parameterTable));

    for (const auto& row : parameterTable)
    {
        // The row's id serves as both the ParameterID and the display name, so renaming an entry
        // in ParamID changes both.
        const juce::ParameterID parameterID { row.id, versionHint };

        switch (row.kind)
        {
            case Kind::floating:
                // A skew of 1.0 with no symmetric skew keeps the range linear. Only Volume has a
                // non-empty label.
                parameters.push_back (std::make_unique<FiniteParameter<juce::AudioParameterFloat>> (
                    parameterID, row.id,
                    juce::NormalisableRange<float> (row.start, row.end, row.interval, 1.0f, false),
                    row.defaultValue,
                    juce::AudioParameterFloatAttributes()
                        .withLabel (row.label)
                        .withCategory (juce::AudioProcessorParameter::genericParameter)
                        .withStringFromValueFunction (floatValueToText)
                        .withValueFromStringFunction (floatTextToValue)));
                break;

            case Kind::integer:
                // Only Cluster Preset uses this path: its float bounds are cast to give 0..5 with
                // a default of 0.
                parameters.push_back (std::make_unique<FiniteParameter<juce::AudioParameterInt>> (
                    parameterID, row.id, (int) row.start, (int) row.end, (int) row.defaultValue));
                break;

            case Kind::boolean:
                // Any non-zero default means on. Every switch in the table starts on except the B
                // Button.
                parameters.push_back (std::make_unique<FiniteParameter<juce::AudioParameterBool>> (
                    parameterID, row.id, row.defaultValue != 0.0f));
                break;
        }
    }

    // The layout is built from the whole vector's range of owning pointers, so the parameters
    // reach the tree in table order.
    return { parameters.begin(), parameters.end() };
}
