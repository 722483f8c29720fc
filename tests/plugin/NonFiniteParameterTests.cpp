#include <gtest/gtest.h>
#include "PresetManager.h"
#include "ProcessorTestSupport.h"
#include "UntrustedXmlReader.h"

#include <cstdlib>
#include <limits>

using namespace processor_test;

// A host may hand any parameter a value that is not finite, through either of its ways of
// setting one. Whatever the kind of parameter (float, the cluster preset's integer, the switches),
// the instance must report finite values, write only numbers into its state and its presets, and
// keep playing host notes.
namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();

// Test the values, not the whole text: "Filter Resonance" holds the letters "nan".
bool isFiniteNumber (const juce::String& text)
{
    if (text.isEmpty())
        return false;

    char* end = nullptr;
    const auto value = std::strtod (text.toRawUTF8(), &end);
    return end != nullptr && *end == '\0' && std::isfinite (value);
}

// Every PARAM value and every snapshot value of a document the product wrote.
void expectOnlyFiniteValues (const juce::XmlElement& document, const juce::String& where)
{
    int values = 0;

    for (auto* child : document.getChildIterator())
    {
        if (child->hasTagName ("PARAM"))
        {
            ++values;
            EXPECT_TRUE (isFiniteNumber (child->getStringAttribute ("value")))
                << where << ": " << child->getStringAttribute ("id") << " = " << child->getStringAttribute ("value");
        }
        else if (child->hasTagName ("PresetSnapshot"))
        {
            for (int i = 0; i < child->getNumAttributes(); ++i)
                EXPECT_TRUE (isFiniteNumber (child->getAttributeValue (i)))
                    << where << ": snapshot " << child->getAttributeName (i) << " = " << child->getAttributeValue (i);
        }
    }

    EXPECT_EQ (values, 31) << where;
}

void expectSavedStateFinite (Quorvel2AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto state = UntrustedXmlReader::parseStateBlock (block.getData(), (int) block.getSize());
    ASSERT_NE (state, nullptr);
    expectOnlyFiniteValues (*state, "state block");

    ASSERT_TRUE (processor.presetManager.savePreset ("After a host's value", "User"));
    const auto preset = UntrustedXmlReader::parseFile (PresetManager::getPresetFolder ("User")
                                                           .getChildFile ("After a host's value.qvrl"));
    ASSERT_NE (preset, nullptr);
    expectOnlyFiniteValues (*preset, "preset file");
}

bool notePlays (Quorvel2AudioProcessor& processor)
{
    processMidi (processor, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
    const auto played = renderSilence (processor, 40);
    processMidi (processor, juce::MidiMessage::noteOff (1, 57));
    renderSilence (processor, 400);
    return played.finite && played.peak <= 1.0f && played.peak > 0.05f;
}

// The two ways a host sets a value: the notifying call, and a plain setValue followed by the
// change message (as JUCE's VST3 wrapper does when the host's automation arrives).
enum class HostCall { setValueNotifyingHost, setValueThenNotify };

void setAsHost (juce::AudioProcessorParameter& parameter, float value, HostCall call)
{
    if (call == HostCall::setValueNotifyingHost)
    {
        parameter.setValueNotifyingHost (value);
        return;
    }

    parameter.setValue (value);
    parameter.sendValueChangedMessageToListeners (value);
}
} // namespace

TEST (NonFiniteParameters, EveryParameterKindFallsBackToItsDefault)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, "Release", 0.01f);

    ASSERT_EQ (processor.getParameters().size(), 31);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();

        for (const auto call : { HostCall::setValueNotifyingHost, HostCall::setValueThenNotify })
        {
            for (const auto bad : { notANumber, infinity, -infinity })
            {
                SCOPED_TRACE (id + ", value " + juce::String (bad) + ", call " + juce::String ((int) call));

                setAsHost (*parameter, bad, call);

                // NaN gives the default; an infinity the default too, or the end of the range it
                // points to where JUCE's own conversion limits it first. Never anything else.
                const auto value = parameter->getValue();
                ASSERT_TRUE (std::isfinite (value));
                ASSERT_TRUE (value >= 0.0f && value <= 1.0f);

                if (std::isnan (bad))
                {
                    EXPECT_EQ (value, parameter->getDefaultValue());
                }

                const auto raw = processor.apvts.getRawParameterValue (id)->load();
                EXPECT_TRUE (std::isfinite (raw));
                EXPECT_EQ (raw, ranged->convertFrom0to1 (value));

                expectSavedStateFinite (processor);
            }
        }

        // A host note plays after NaN on this parameter (NaN on "A Button" once dropped every
        // host note while the voice still took the button as on).
        setAsHost (*parameter, notANumber, HostCall::setValueNotifyingHost);
        EXPECT_TRUE (notePlays (processor)) << id;

        // A real value afterwards is taken as it is.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
    }
}

TEST (NonFiniteParameters, SwitchesAndTheClusterPresetReadTheSameEverywhere)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setParameter (processor, "Release", 0.01f);
    setParameter (processor, "B Button", 0.0f);

    // "A Button" NaN: the voice, the MIDI gate and the editor all take its default (on), so host
    // notes pass even with "B Button" off.
    auto* aButton = processor.apvts.getParameter ("A Button");
    aButton->setValueNotifyingHost (notANumber);
    EXPECT_TRUE (processor.isAButtonOn());
    EXPECT_TRUE (notePlays (processor));

    // The ribbon gate reads it the same way: with A on, a press plays nothing.
    processor.setGate (true);
    const auto whileHeld = renderSilence (processor, 10);
    processor.setGate (false);
    renderSilence (processor, 400);
    EXPECT_EQ (whileHeld.peak, 0.0f);

    // The snapshot taken after a host's NaN holds the defaults, not NaN.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (notANumber);

    processor.presetManager.takeSnapshot();

    for (const auto value : processor.presetManager.getSnapshot())
        EXPECT_TRUE (std::isfinite (value));

    EXPECT_FALSE (processor.presetManager.isModified());
}
