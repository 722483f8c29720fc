#include <gtest/gtest.h>
#include "PresetManager.h"
#include "ProcessorTestSupport.h"

#include <limits>

using namespace processor_test;

// What a hostile or broken project file or preset does to a whole instance: each fixture is a
// few bytes that once froze, crashed or silenced the plug-in. Whatever the file, the instance
// must stay playable, hold only finite values, and take a good state afterwards.
namespace
{
enum class Outcome { refused, applied };

struct HostileFile
{
    const char* fileName;
    Outcome outcome;
};

const HostileFile hostileFiles[] = {
    { "processing-instruction-then-text.xml", Outcome::applied }, // JUCE's parser looped for ever
    { "cut-multibyte-sequence.xml",           Outcome::refused }, // read past the end of the text
    { "self-referring-entity.xml",            Outcome::applied }, // recursed until the stack ran out
    { "doctype-names-a-device.xml",           Outcome::applied }, // read /dev/zero until memory ran out
    { "huge-exponent.xml",                    Outcome::applied }, // signed overflow in number parsing
    { "not-a-number-values.xml",              Outcome::applied }, // NaN silenced the voice for good
    { "binary-value-of-any-size.xml",         Outcome::refused }, // asked for all of memory
};

juce::MemoryBlock fixtureBytes (const char* fileName)
{
    juce::MemoryBlock bytes;
    juce::File (QUORVEL2_TEST_DATA_DIR).getChildFile ("hostile").getChildFile (fileName).loadFileAsData (bytes);
    return bytes;
}

// Nested far deeper than any state of ours; JUCE's parser recursed once per level.
juce::MemoryBlock deeplyNestedDocument (int depth)
{
    juce::MemoryOutputStream out;
    out << "<Quorvel2>";
    for (int i = 0; i < depth; ++i) out << "<a>";
    for (int i = 0; i < depth; ++i) out << "</a>";
    out << "</Quorvel2>";
    return out.getMemoryBlock();
}

juce::MemoryBlock wrapAsStateBlock (const juce::MemoryBlock& text)
{
    return processor_test::wrapAsStateBlock (text.getData(), text.getSize());
}

// True when some attribute of this XML text holds a value that is not a finite number.
bool holdsNonFiniteValue (const juce::String& xmlText)
{
    for (const auto* value : { "=\"nan", "=\"-nan", "=\"inf", "=\"-inf" })
        if (xmlText.containsIgnoreCase (value))
            return true;

    return false;
}

juce::String stateText (Quorvel2AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

void expectEveryParameterFinite (Quorvel2AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_TRUE (std::isfinite (parameter->getValue())) << ranged->getParameterID();
        EXPECT_TRUE (std::isfinite (processor.apvts.getRawParameterValue (ranged->getParameterID())->load()))
            << ranged->getParameterID();
    }
}

// A held note through the processor, as a host plays it: finite, within the clipper's bound and
// clearly audible. Releases the note again so the next check starts from silence.
void expectNotePlays (Quorvel2AudioProcessor& processor)
{
    processMidi (processor, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100));
    const auto played = renderSilence (processor, 40);
    processMidi (processor, juce::MidiMessage::noteOff (1, 57));
    renderSilence (processor, 400);

    EXPECT_TRUE (played.finite);
    EXPECT_LE (played.peak, 1.0f);
    EXPECT_GT (played.peak, 0.05f);
}

struct HostileInput : ::testing::Test
{
    ScopedTemporaryHome home;
};
} // namespace

//==================================================================================================
TEST_F (HostileInput, StateBlocksNeverBreakTheInstance)
{
    Quorvel2AudioProcessor good;
    setParameter (good, ParamID::volume, -3.0f);
    setParameter (good, ParamID::filterDrive, 4.0f);
    juce::MemoryBlock goodState;
    good.getStateInformation (goodState);

    struct Case { juce::String name; juce::MemoryBlock text; Outcome outcome; };
    std::vector<Case> cases;
    for (const auto& file : hostileFiles)
        cases.push_back ({ file.fileName, fixtureBytes (file.fileName), file.outcome });
    cases.push_back ({ "nested 200000 deep", deeplyNestedDocument (200000), Outcome::refused });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_GT (c.text.getSize(), 0u);

        Quorvel2AudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        setParameter (processor, ParamID::volume, -12.0f);

        const auto block = wrapAsStateBlock (c.text);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        if (c.outcome == Outcome::refused)
            EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::volume), -12.0f);
        else
            EXPECT_NE (parameterValue (processor, ParamID::volume), -12.0f);

        expectEveryParameterFinite (processor);
        expectNotePlays (processor);
        EXPECT_FALSE (holdsNonFiniteValue (stateText (processor)));

        processor.setStateInformation (goodState.getData(), (int) goodState.getSize());
        EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::volume), -3.0f);
        EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::filterDrive), 4.0f);
        expectNotePlays (processor);
    }
}

TEST_F (HostileInput, ValuesThatAreNotFiniteCountAsMissing)
{
    Quorvel2AudioProcessor processor;
    setParameter (processor, ParamID::pitchFloor, 10.0f);
    setParameter (processor, ParamID::sustain, 0.3f);

    const auto block = wrapAsStateBlock (fixtureBytes ("not-a-number-values.xml"));
    processor.setStateInformation (block.getData(), (int) block.getSize());

    // Each one at its default, as a PARAM without a value; the finite one is applied.
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::pitchFloor), 20.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::swarmControlRange), 0.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::filterResonance), 0.5f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::filterDrive), 3.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::sustain), 0.8f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::volume), -6.0f);

    // Snapshot values that are no finite number read as 0.
    const auto snapshot = processor.presetManager.getSnapshot();
    ASSERT_EQ (snapshot.size(), 3);
    EXPECT_EQ (snapshot[0], 0.0f);
    EXPECT_EQ (snapshot[1], 0.0f);
    EXPECT_EQ (snapshot[2], 0.5f);

    // An exponent too long to count: overflow gives no number, underflow gives 0 (then the
    // parameter's minimum).
    const auto huge = wrapAsStateBlock (fixtureBytes ("huge-exponent.xml"));
    processor.setStateInformation (huge.getData(), (int) huge.getSize());
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::volume), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::filterDrive), 1.0f);
}

TEST_F (HostileInput, FiniteValuesOutOfRangeStayClamped)
{
    Quorvel2AudioProcessor processor;
    const juce::String text = "<Quorvel2><PARAM id=\"Volume\" value=\"1e300\"/>"
                              "<PARAM id=\"Filter Drive\" value=\"-1e300\"/><PARAM id=\"Attack\" value=\"99\"/></Quorvel2>";
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const auto block = wrapAsStateBlock (bytes);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::volume), 12.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::filterDrive), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::attack), 5.0f);
}

//==================================================================================================
TEST_F (HostileInput, PresetFilesNeverBreakTheInstance)
{
    const auto factory = home.getPresetsRoot().getChildFile ("Factory");

    for (const auto& file : hostileFiles)
    {
        SCOPED_TRACE (file.fileName);
        factory.deleteRecursively();
        factory.createDirectory();

        // Listed first, so the constructor's first load meets it.
        factory.getChildFile (juce::String ("A Hostile") + presetExtension).replaceWithData (
            fixtureBytes (file.fileName).getData(), fixtureBytes (file.fileName).getSize());
        {
            Quorvel2AudioProcessor source;
            setParameter (source, ParamID::volume, -3.0f);
            ASSERT_TRUE (source.presetManager.savePreset ("B Good", "Factory"));
        }

        Quorvel2AudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        auto& presets = processor.presetManager;

        EXPECT_EQ (presets.getCurrentName(), file.outcome == Outcome::refused ? "-- unsaved --" : "A Hostile");
        expectEveryParameterFinite (processor);
        expectNotePlays (processor);

        EXPECT_TRUE (presets.loadPreset (1));
        EXPECT_EQ (presets.getCurrentName(), "B Good");
        EXPECT_FLOAT_EQ (parameterValue (processor, ParamID::volume), -3.0f);

        EXPECT_EQ (presets.loadPreset (0), file.outcome == Outcome::applied);
        presets.loadPrevious();
        expectEveryParameterFinite (processor);
        expectNotePlays (processor);

        // Saving over the hostile file leaves a clean one.
        ASSERT_TRUE (presets.savePreset ("A Hostile", "Factory"));
        const auto saved = factory.getChildFile (juce::String ("A Hostile") + presetExtension).loadFileAsString();
        EXPECT_FALSE (holdsNonFiniteValue (saved));
        EXPECT_FALSE (saved.containsIgnoreCase ("DOCTYPE"));
        EXPECT_TRUE (presets.loadPreset (0));
        expectNotePlays (processor);
    }
}

TEST_F (HostileInput, ARefusedFirstPresetLoadsNothing)
{
    const auto factory = home.getPresetsRoot().getChildFile ("Factory");
    factory.createDirectory();
    const auto deep = deeplyNestedDocument (200000);
    factory.getChildFile (juce::String ("First") + presetExtension).replaceWithData (deep.getData(), deep.getSize());

    Quorvel2AudioProcessor processor;

    EXPECT_EQ (processor.presetManager.getCurrentName(), "-- unsaved --");
    EXPECT_EQ (processor.presetManager.getNumPresets(), 1);
    EXPECT_TRUE (processor.presetManager.getSnapshot().isEmpty());
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue());
}

TEST_F (HostileInput, PresetsThatAreNoRegularFileAreRefusedWithoutBlocking)
{
    const auto factory = home.getPresetsRoot().getChildFile ("Factory");
    factory.createDirectory();

    // A pipe with no writer would block an ordinary open for ever; a device never ends.
    const auto pipe = factory.getChildFile (juce::String ("A Pipe") + presetExtension);
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (factory.getChildFile (juce::String ("B Zero") + presetExtension), true));

    Quorvel2AudioProcessor processor;
    EXPECT_EQ (processor.presetManager.getNumPresets(), 2);
    EXPECT_EQ (processor.presetManager.getCurrentName(), "-- unsaved --");
    EXPECT_FALSE (processor.presetManager.loadPreset (1));
}

//==================================================================================================
TEST_F (HostileInput, HostValuesThatAreNotFiniteNeverReachTheVoice)
{
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::AudioParameterFloat*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();
        SCOPED_TRACE (id);

        // As a host sets NaN: the parameter reports its default meanwhile, and an infinity is
        // limited to the range like any value beyond it.
        parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue());
        expectNotePlays (processor);
        EXPECT_FALSE (holdsNonFiniteValue (stateText (processor)));

        parameter->setValueNotifyingHost (std::numeric_limits<float>::infinity());
        EXPECT_EQ (parameter->getValue(), 1.0f);

        // Straight into the value the audio thread reads: the voice gets the default.
        for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity() })
        {
            processor.apvts.getRawParameterValue (id)->store (bad);
            expectNotePlays (processor);
        }

        // A real value afterwards plays normally.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        expectNotePlays (processor);
    }
}

TEST_F (HostileInput, TypedTextThatIsNotFiniteIsNoNumber)
{
    Quorvel2AudioProcessor processor;

    for (const auto* text : { "nan", "NaN", "inf", "-inf", "1e9999999999" })
    {
        SCOPED_TRACE (text);
        auto* drive = processor.apvts.getParameter (ParamID::filterDrive);
        auto* volume = processor.apvts.getParameter (ParamID::volume);

        // 0, then mapped into the range: Drive starts at 1, so it lands on its minimum.
        EXPECT_EQ (drive->getValueForText (text), 0.0f);
        EXPECT_FLOAT_EQ (volume->convertFrom0to1 (volume->getValueForText (text)), 0.0f);
    }
}
