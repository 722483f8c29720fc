#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace processor_test;

namespace
{
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9));
}

juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// A different legal value for each parameter, as a user's sound has them.
void setDistinctValues (Quorvel2AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();

    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        const auto normalised = (float) ((i * 7) % 11) / 10.0f;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameter->convertFrom0to1 (normalised)));
    }
}

std::vector<float> normalisedValues (Quorvel2AudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::String idOf (juce::AudioProcessorParameter* parameter)
{
    return dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
}

// Read without the product's own number reading: only digits, a sign, a point and an exponent,
// wholly consumed by the C library and finite. ("Filter Resonance" holds the letters "nan", so
// the values are looked at one by one, never the whole text.)
bool isPlainNumber (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE"))
        return false;

    const auto plain = text.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (plain.c_str(), &end);
    return end == plain.c_str() + plain.size() && std::isfinite (value);
}

// Every value the saved state holds, that is every attribute of the root's children but "id".
void expectOnlyPlainNumbers (const juce::XmlElement& xml)
{
    for (auto* child : xml.getChildIterator())
    {
        for (int i = 0; i < child->getNumAttributes(); ++i)
        {
            if (child->getAttributeName (i) != "id")
            {
                EXPECT_TRUE (isPlainNumber (child->getAttributeValue (i)))
                    << child->getTagName() << " " << child->getStringAttribute ("id") << " "
                    << child->getAttributeName (i) << "=\"" << child->getAttributeValue (i) << "\"";
            }
        }
    }
}

// A saved state holds one "PARAM" per parameter and nothing else but the snapshot.
void expectOneParamPerParameter (const juce::XmlElement& xml)
{
    std::set<juce::String> ids;

    for (auto* child : xml.getChildIterator())
    {
        if (child->getTagName() == "PresetSnapshot")
            continue;

        EXPECT_EQ (child->getTagName(), juce::String ("PARAM"));
        EXPECT_TRUE (ids.insert (child->getStringAttribute ("id")).second) << child->getStringAttribute ("id");
    }

    EXPECT_EQ (ids.size(), 31u);
}

// Writes this state as a preset file, rescans and loads it: twice, as a user steps back to it.
void loadAsPreset (Quorvel2AudioProcessor& processor, const juce::XmlElement& xml)
{
    const auto file = PresetManager::getPresetFolder ("User").getChildFile ("Loaded.qvrl");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (xml.writeTo (file));

    auto& presets = processor.presetManager;
    presets.scanPresets();

    for (int i = 0; i < presets.getNumPresets(); ++i)
        if (presets.getPreset (i).name == "Loaded")
        {
            ASSERT_TRUE (presets.loadPreset (i));
            ASSERT_TRUE (presets.loadPreset (i));
            return;
        }

    FAIL() << "preset not listed";
}

std::unique_ptr<juce::XmlElement> savedPresetOf (Quorvel2AudioProcessor& processor)
{
    EXPECT_TRUE (processor.presetManager.savePreset ("Saved", "User"));
    return juce::parseXML (PresetManager::getPresetFolder ("User").getChildFile ("Saved.qvrl"));
}

// A state (preset or host block) that leaves out "Decay", taken while every parameter is at its
// default except Volume, so loading it changes a value and leaves Decay where it already is.
std::unique_ptr<juce::XmlElement> stateWithoutDecay (Quorvel2AudioProcessor& processor)
{
    setParameter (processor, "Volume", -6.0f);
    auto xml = processor.apvts.copyState().createXml();
    setParameter (processor, "Volume", 0.0f);

    for (auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == "Decay")
        {
            xml->removeChildElement (child, true);
            break;
        }

    return xml;
}

// One knob drag on Decay whose steps reach the tree over two of its periodic flushes, then undo.
float decayAfterDragAndUndo (Quorvel2AudioProcessor& processor)
{
    processor.undoManager.beginNewTransaction();
    setParameter (processor, "Decay", 1.5f);
    processor.apvts.copyState();
    setParameter (processor, "Decay", 2.5f);
    processor.apvts.copyState();
    processor.undoManager.undo();
    return parameterValue (processor, "Decay");
}
} // namespace

// Whatever replaces the parameter state, an edit made afterwards must undo back to the value the
// state left, also for a parameter the state did not mention.
TEST (ParameterState, EditAfterLoadingAStateThatOmitsAParameterUndoesToItsValue)
{
    ScopedTemporaryHome home;

    {
        SCOPED_TRACE ("preset file");
        Quorvel2AudioProcessor processor;
        const auto file = PresetManager::getPresetFolder ("Factory").getChildFile ("Sparse.qvrl");
        ASSERT_TRUE (stateWithoutDecay (processor)->writeTo (file));
        processor.presetManager.scanPresets();
        ASSERT_TRUE (processor.presetManager.loadPreset (0));
        processor.undoManager.clearUndoHistory();

        EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), -6.0f);
        EXPECT_FLOAT_EQ (decayAfterDragAndUndo (processor), 0.5f);
        file.deleteFile();
    }
    {
        SCOPED_TRACE ("host state block");
        Quorvel2AudioProcessor processor;
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*stateWithoutDecay (processor), block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        processor.undoManager.clearUndoHistory();

        EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), -6.0f);
        EXPECT_FLOAT_EQ (decayAfterDragAndUndo (processor), 0.5f);
    }
}

// JUCE's tree takes a parameter's value from any child that carries its id. Only the parameter's
// own PARAM element may set it: a snapshot or a stray element with that id sets nothing, and what
// a save writes reads back as the same state.
TEST (ParameterState, OnlyParamElementsFeedTheParameters)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor source;
    setDistinctValues (source);
    const auto sourceValues = normalisedValues (source);

    struct Case { const char* what; const char* id; bool keepParam; const char* element; };
    const Case cases[] {
        { "snapshot carrying an id",         "Attack", false, "<PresetSnapshot p0=\"0.5\" id=\"Attack\" value=\"4\"/>" },
        { "stray element",                   "Volume", false, "<Foo id=\"Volume\" value=\"-50\"/>" },
        { "stray element after the PARAM",   "Volume", true,  "<Foo id=\"Volume\" value=\"-50\"/>" },
        { "tag that only starts like PARAM", "Decay",  false, "<PARAMS id=\"Decay\" value=\"4\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto xml = xmlOf (stateOf (source));
        xml->setAttribute ("currentPresetName", "Pad");
        xml->setAttribute ("currentPresetFolder", "User");
        if (! c.keepParam)
            xml->removeChildElement (xml->getChildByAttribute ("id", c.id), true);
        xml->addChildElement (juce::parseXML (c.element).release());

        Quorvel2AudioProcessor processor;
        processor.apvts.getParameter (c.id)->setValueNotifyingHost (0.1f);
        restore (processor, blockOf (*xml));

        const auto& parameters = processor.getParameters();
        for (int i = 0; i < parameters.size(); ++i)
        {
            const auto named = idOf (parameters[i]) == c.id;
            EXPECT_EQ (parameters[i]->getValue(), named && ! c.keepParam ? parameters[i]->getDefaultValue() : sourceValues[(size_t) i])
                << idOf (parameters[i]);
        }

        const auto restoredValues = normalisedValues (processor);
        const auto saved = stateOf (processor);
        restore (processor, saved);
        EXPECT_EQ (normalisedValues (processor), restoredValues);
        EXPECT_EQ (stateOf (processor), saved);
    }
}

// Of several PARAMs naming one parameter the last sets it, as in JUCE's tree; a PARAM in other
// letter case counts as one, and one naming no parameter is dropped. Whatever the file held, the
// next save writes each parameter once, under the tree's own tag.
TEST (ParameterState, EachParameterIsSavedOnceFromTheLastParamNamingIt)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor source;
    setDistinctValues (source);

    auto xml = xmlOf (stateOf (source));
    xml->prependChildElement (juce::parseXML ("<PARAM id=\"Volume\" value=\"-10\"/>").release());
    xml->addChildElement (juce::parseXML ("<PARAM id=\"Volume\" value=\"-20\"/>").release());
    xml->getChildByAttribute ("id", "Decay")->setTagName ("param");
    xml->getChildByAttribute ("id", "Decay")->setAttribute ("value", 1.5);
    xml->addChildElement (juce::parseXML ("<PARAM id=\"Gone\" value=\"1\"/>").release());
    xml->addChildElement (juce::parseXML ("<PARAM value=\"2\"/>").release());

    auto expectRead = [&] (Quorvel2AudioProcessor& processor)
    {
        EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), -20.0f);
        EXPECT_FLOAT_EQ (parameterValue (processor, "Decay"), 1.5f);
        EXPECT_FLOAT_EQ (parameterValue (processor, "Attack"), parameterValue (source, "Attack"));
    };

    {
        SCOPED_TRACE ("host state block");
        Quorvel2AudioProcessor processor;
        restore (processor, blockOf (*xml));
        expectRead (processor);

        const auto saved = xmlOf (stateOf (processor));
        ASSERT_NE (saved, nullptr);
        expectOneParamPerParameter (*saved);
        EXPECT_FLOAT_EQ ((float) saved->getChildByAttribute ("id", "Volume")->getDoubleAttribute ("value"), -20.0f);
    }
    {
        SCOPED_TRACE ("preset file");
        Quorvel2AudioProcessor processor;
        loadAsPreset (processor, *xml);
        expectRead (processor);

        const auto saved = savedPresetOf (processor);
        ASSERT_NE (saved, nullptr);
        expectOneParamPerParameter (*saved);
        EXPECT_FLOAT_EQ ((float) saved->getChildByAttribute ("id", "Volume")->getDoubleAttribute ("value"), -20.0f);
    }
}

// A PARAM value is used only when the whole text is a finite number; anything else counts as a
// missing value, so the parameter takes its default (Pitch Floor: 20, range -50 to 50). Loaded
// twice, as JUCE's tree keeps the text of a value that did not change; the next save holds
// nothing but numbers either way.
TEST (ParameterState, ParamValuesAreWhollyFiniteNumbersOrCountAsMissing)
{
    ScopedTemporaryHome home;

    const struct { const char* text; float expected; } cases[] = {
        { "",          20.0f },
        { "0.5inf",    20.0f },
        { "1nan",      20.0f },
        { "0.5;x",     20.0f },
        { "1e",        20.0f },
        { "nan",       20.0f },
        { "-inf",      20.0f },
        { "1e400",     20.0f },
        { "0x10",      20.0f },
        { " 1 ",       1.0f },
        { "0e400",     0.0f },
        { "0e9999999", 0.0f },
        { "1e-400",    0.0f },
        { "1e300",     50.0f },
        { "-1e300",    -50.0f },
        { "-12.5",     -12.5f },
        { "+2.5",      2.5f },
        { ".5",        0.5f },
        { "1e1",       10.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("value=\"") + c.text + "\"");
        Quorvel2AudioProcessor processor;
        setParameter (processor, "Pitch Floor", 7.0f);

        auto xml = xmlOf (stateOf (processor));
        xml->getChildByAttribute ("id", "Pitch Floor")->setAttribute ("value", c.text);

        {
            SCOPED_TRACE ("host state block");
            restore (processor, blockOf (*xml));
            restore (processor, blockOf (*xml));
            EXPECT_NEAR (parameterValue (processor, "Pitch Floor"), c.expected, 1.0e-4f);

            const auto saved = xmlOf (stateOf (processor));
            ASSERT_NE (saved, nullptr);
            expectOnlyPlainNumbers (*saved);
        }
        {
            SCOPED_TRACE ("preset file");
            setParameter (processor, "Pitch Floor", 7.0f);
            loadAsPreset (processor, *xml);
            EXPECT_NEAR (parameterValue (processor, "Pitch Floor"), c.expected, 1.0e-4f);

            const auto saved = savedPresetOf (processor);
            ASSERT_NE (saved, nullptr);
            expectOnlyPlainNumbers (*saved);
        }
    }
}

// A block or preset from elsewhere may carry root attributes of its own, of any size. Only the
// preset names and folders the product writes survive a restore or a load; nothing else rides
// along into later saves, where a large one would make our own block too large to read back.
TEST (ParameterState, OnlyTheProductsOwnRootAttributesAreKept)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor source;
    setDistinctValues (source);

    auto xml = xmlOf (stateOf (source));
    xml->setAttribute ("currentPresetName", "Pad");
    xml->setAttribute ("currentPresetFolder", "User");
    xml->setAttribute ("presetName", "Pad");
    xml->setAttribute ("presetFolder", "User");
    xml->setAttribute ("editorWidth", "900");
    xml->setAttribute ("padding", juce::String::repeatedString ("x", 600000));

    const auto expectOwnAttributesOnly = [] (const juce::XmlElement& saved, const juce::StringArray& own)
    {
        for (int i = 0; i < saved.getNumAttributes(); ++i)
            EXPECT_TRUE (own.contains (saved.getAttributeName (i))) << saved.getAttributeName (i);
        EXPECT_FALSE (saved.hasAttribute ("padding"));
    };

    {
        SCOPED_TRACE ("host state block");
        Quorvel2AudioProcessor processor;
        restore (processor, blockOf (*xml));
        EXPECT_EQ (processor.presetManager.getCurrentPreset().name, juce::String ("Pad"));

        const auto block = stateOf (processor);
        EXPECT_LT (block.getSize(), 10000u);
        const auto saved = xmlOf (block);
        ASSERT_NE (saved, nullptr);
        expectOwnAttributesOnly (*saved, { "presetName", "presetFolder", "currentPresetName", "currentPresetFolder" });
        EXPECT_EQ (saved->getStringAttribute ("presetName"), juce::String ("Pad"));
        expectOneParamPerParameter (*saved);
    }
    {
        SCOPED_TRACE ("preset file");
        Quorvel2AudioProcessor processor;
        loadAsPreset (processor, *xml);
        const auto saved = savedPresetOf (processor);
        ASSERT_NE (saved, nullptr);
        expectOwnAttributesOnly (*saved, { "presetName", "presetFolder", "currentPresetName", "currentPresetFolder" });
        expectOneParamPerParameter (*saved);
    }
}

// The tree gets its whole new state at once: the moment a restore returns, before the tree's own
// timer or any copy of the state has run, every parameter already has its PARAM with its value,
// the default where the block had none.
TEST (ParameterState, ARestoredTreeHoldsEveryValueBeforeItsTimerRuns)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor source;
    setDistinctValues (source);

    auto xml = xmlOf (stateOf (source));
    juce::StringArray dropped;

    for (int i = xml->getNumChildElements(); --i >= 0;)
    {
        auto* child = xml->getChildElement (i);

        if (child->hasTagName ("PARAM") && i % 2 == 0)
        {
            dropped.add (child->getStringAttribute ("id"));
            xml->removeChildElement (child, true);
        }
    }

    ASSERT_GT (dropped.size(), 10);

    Quorvel2AudioProcessor processor;
    restore (processor, blockOf (*xml));

    ASSERT_EQ (processor.apvts.state.getNumChildren(), 31);

    for (const auto& child : processor.apvts.state)
    {
        const auto id = child.getProperty ("id").toString();
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        ASSERT_TRUE (child.hasProperty ("value")) << id;

        const auto expected = dropped.contains (id) ? parameter->convertFrom0to1 (parameter->getDefaultValue())
                                                    : parameterValue (source, id.toRawUTF8());
        EXPECT_FLOAT_EQ ((float) child.getProperty ("value"), expected) << id;
        EXPECT_FLOAT_EQ (parameterValue (processor, id.toRawUTF8()), expected) << id;
    }
}
