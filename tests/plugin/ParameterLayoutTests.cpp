/*
 * Checks the parameter layout that createParameterLayout builds: thirty-one parameters in host
 * order, whose ids, names, kinds, ranges, defaults and labels match a table. It also checks that
 * float texts show two decimals and are read from their leading number, that the switches and the
 * cluster preset keep JUCE's texts, and that each call makes new objects. A minimal processor owns
 * a tree built from the layout, and each test reads the parameters through that tree.
 */
#include <gtest/gtest.h>
#include "BareTestProcessor.h"
#include "ParameterLayout.h"

namespace
{
// The smallest processor that can own a parameter tree, so the layout can be checked without the
// rest of the instrument.
class LayoutHolder : public BareTestProcessor
{
public:
    // Each holder calls createParameterLayout afresh and builds its tree with no undo manager.
    LayoutHolder() : apvts (*this, nullptr, "Quorvel2", createParameterLayout()) {}

    juce::AudioProcessorValueTreeState apvts;
};

// Names the JUCE parameter class that a table entry must be.
enum class Kind { floating, integer, boolean };

struct Expected
{
    const char* id;
    Kind kind;
    // The interval is checked only for floating entries; for integer and boolean entries it is
    // kept at 1.
    float start, end, interval, defaultValue;
    const char* label;
};

// The order of the entries is the host order: entry i must match getParameters()[i], so adding or
// moving a parameter means editing this table at the same position. Every switch defaults to on
// except "B Button".
const Expected expectedTable[] {
    { "Volume",                 Kind::floating, -72.0f, 12.0f,  0.001f, 0.0f,  " dB" },
    { "Filter Tracking",        Kind::floating, -1.0f,  1.0f,   0.01f,  0.0f,  "" },
    { "Cluster Preset",         Kind::integer,   0.0f,  5.0f,   1.0f,   0.0f,  "" },
    { "Swarm Control Range",    Kind::floating,  0.0f,  1.0f,   0.01f,  0.5f,  "" },
    { "Filter Frequency Floor", Kind::floating,  0.0f,  127.0f, 0.001f, 72.0f, "" },
    { "Filter Resonance",       Kind::floating,  0.0f,  0.98f,  0.001f, 0.5f,  "" },
    { "Filter/Swarm Frequency", Kind::floating,  0.0f,  1.0f,   0.01f,  0.5f,  "" },
    { "Filter Envelope",        Kind::floating, -1.0f,  1.0f,   0.001f, 0.0f,  "" },
    { "Filter Drive",           Kind::floating,  1.0f,  10.0f,  0.001f, 3.0f,  "" },
    { "Pitch Floor",            Kind::floating, -50.0f, 50.0f,  0.001f, 20.0f, "" },
    { "Attack",                 Kind::floating,  0.0f,  5.0f,   0.001f, 0.5f,  "" },
    { "Decay",                  Kind::floating,  0.0f,  5.0f,   0.001f, 0.5f,  "" },
    { "Sustain",                Kind::floating,  0.0f,  1.0f,   0.01f,  0.8f,  "" },
    { "Release",                Kind::floating,  0.0f,  5.0f,   0.001f, 0.5f,  "" },
    { "Pitch Range",            Kind::floating,  0.0f,  5.0f,   1.0f,   2.0f,  "" },
    { "Osc1 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Osc2 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Osc3 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Osc4 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Osc5 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Osc6 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Osc7 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Osc8 On/Off",            Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Filter Tracking On/Off", Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Swarm/Filter Control",   Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Power On/Off",           Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "Sin/Saw",                Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "A Button",               Kind::boolean,   0.0f,  1.0f,   1.0f,   1.0f,  "" },
    { "B Button",               Kind::boolean,   0.0f,  1.0f,   1.0f,   0.0f,  "" },
    { "Pitch Ribbon",           Kind::floating,  0.0f,  1.0f,   0.001f, 0.0f,  "" },
    { "Swarm Ribbon",           Kind::floating,  0.0f,  1.0f,   0.001f, 0.0f,  "" },
};

// Throws rather than returning null, so a mistyped id fails the test with the id in its message
// instead of being dereferenced.
juce::RangedAudioParameter& parameter (LayoutHolder& holder, const char* id)
{
    auto* p = holder.apvts.getParameter (id);
    if (p == nullptr)
        throw std::runtime_error (std::string ("missing parameter ") + id);
    return *p;
}
} // namespace

TEST (ParameterLayout, HasTheThirtyOneParametersInHostOrderWithTheirRangesAndDefaults)
{
    LayoutHolder holder;
    const auto& params = holder.getParameters();
    // The count is asserted before the loop, so indexing the table cannot run past its end.
    ASSERT_EQ (params.size(), (int) std::size (expectedTable));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& expected = expectedTable[i];
        SCOPED_TRACE (expected.id);

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), juce::String (expected.id));
        // The display name must equal the id; 100 characters leaves room for the longest id.
        EXPECT_EQ (ranged->getName (100), juce::String (expected.id));
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getLabel(), juce::String (expected.label));

        switch (expected.kind)
        {
            case Kind::floating: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr); break;
            case Kind::integer:  EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr); break;
            case Kind::boolean:  EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr); break;
        }

        const auto& range = ranged->getNormalisableRange();
        EXPECT_EQ (range.start, expected.start);
        EXPECT_EQ (range.end, expected.end);
        // A skew of 1 keeps every mapping linear: Volume at a normalised 0.5 gives -72 + 84 × 0.5
        // = -30 dB.
        EXPECT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        // Integer and boolean ranges keep the interval JUCE gives them, so only floats are
        // compared with the table.
        if (expected.kind == Kind::floating)
        {
            EXPECT_EQ (range.interval, expected.interval);
        }

        // The default is checked in real units twice: through the parameter's own conversion and
        // through the raw value the tree holds.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), expected.defaultValue);
        EXPECT_FLOAT_EQ (holder.apvts.getRawParameterValue (expected.id)->load(), expected.defaultValue);
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
}

TEST (ParameterLayout, FloatTextHasTwoDecimalsWhateverTheInterval)
{
    LayoutHolder holder;

    struct Case { const char* id; float value; const char* text; };
    const Case cases[] {
        { "Swarm Control Range", 0.5f,    "0.50" },
        { "Volume",              -72.0f,  "-72.00" },
        { "Volume",              12.0f,   "12.00" },
        { "Pitch Ribbon",        0.0625f, "0.06" },
        { "Pitch Range",         2.0f,    "2.00" },
        { "Pitch Range",         5.0f,    "5.00" },
        { "Filter Resonance",    0.98f,   "0.98" },
        { "Filter Envelope",     -0.5f,   "-0.50" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (holder, c.id);
        // Each real value is converted to normalised form and rendered as text. Intervals of 0.001
        // and 1.0 alike give two decimal places, so Pitch Range 2 reads "2.00".
        EXPECT_EQ (p.getText (p.convertTo0to1 (c.value), 1024), juce::String (c.text)) << c.id << " " << c.value;
    }

    // The text helper called directly rounds to the given number of decimals: 1234.567 becomes
    // "1234.57".
    EXPECT_EQ (floatValueToText (1234.567f, 2), juce::String ("1234.57"));
}

TEST (ParameterLayout, FloatTextIsReadAsTheLeadingNumberOrZeroThenMappedIntoTheRange)
{
    LayoutHolder holder;

    struct Case { const char* id; const char* text; float value; };
    const Case cases[] {
        { "Volume",          "-6.5 dB", -6.5f },
        { "Volume",          "  3",     3.0f },
        { "Volume",          "99",      12.0f },   // clamped to the end
        { "Filter Drive",    "loud",    1.0f },    // no number: 0, which the range lifts to its start
        { "Filter Tracking", "",        0.0f },
        { "Pitch Range",     "2.6",     3.0f },    // snapped to the interval
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (holder, c.id);
        // getValueForText returns a normalised value, which is converted back to real units: "99"
        // clamps to Volume's end of 12, "loud" reads as 0 and is raised to Filter Drive's start of
        // 1, and "2.6" snaps to Pitch Range's interval of 1, giving 3.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValueForText (c.text)), c.value) << c.id << " '" << c.text << "'";
    }

    // Text with no leading number reads as zero.
    EXPECT_EQ (floatTextToValue ("no number"), 0.0f);
}

TEST (ParameterLayout, SwitchesAndTheClusterPresetKeepJuceTexts)
{
    LayoutHolder holder;

    auto& cluster = parameter (holder, "Cluster Preset");
    // The integer parameter shows a bare "3", without the two decimals the float parameters use.
    EXPECT_EQ (cluster.getText (cluster.convertTo0to1 (3.0f), 1024), juce::String ("3"));

    auto& power = parameter (holder, "Power On/Off");
    // The switch shows JUCE's "On" for a normalised 1 and "Off" for 0.
    EXPECT_EQ (power.getText (1.0f, 1024), juce::String ("On"));
    EXPECT_EQ (power.getText (0.0f, 1024), juce::String ("Off"));
}

TEST (ParameterLayout, EachCallMakesNewParameterObjects)
{
    LayoutHolder first, second;
    // Different first parameters in the two holders show that the layout is built anew on each
    // call, and the second holder still gets all 31.
    EXPECT_NE (first.getParameters()[0], second.getParameters()[0]);
    EXPECT_EQ (second.getParameters().size(), 31);
}
