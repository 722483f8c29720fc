#include "EditorTestSupport.h"
#include "ProcessorTestSupport.h"

using namespace processor_test;

// A project that never used a preset, reopened in an instance whose start-up made the first
// factory preset current: the restore leaves no preset current, so the window shows the project
// as unsaved and an overwrite cannot put the project's sound into the factory preset.
TEST (HostStateAfterStartUp, ProjectWithoutAPresetLeavesTheFactoryPresetAlone)
{
    ScopedTemporaryHome home;

    {
        Quorvel2AudioProcessor author;
        setParameter (author, "Filter Drive", 7.0f);
        ASSERT_TRUE (author.presetManager.savePreset ("Lead", "Factory"));
    }

    const auto leadFile = home.getPresetsRoot().getChildFile ("Factory/Lead.qvrl");
    juce::MemoryBlock leadBytes;
    ASSERT_TRUE (leadFile.loadFileAsData (leadBytes));

    juce::MemoryBlock project;
    {
        Quorvel2AudioProcessor session;
        session.presetManager.clearCurrentPreset();
        setParameter (session, "Filter Drive", 1.5f);
        session.getStateInformation (project);
    }

    Quorvel2AudioProcessor reopened;
    ASSERT_EQ (reopened.presetManager.getCurrentName(), juce::String ("Lead"));
    ASSERT_EQ (reopened.presetManager.getCurrentIndex(), 0);
    ASSERT_EQ (reopened.presetManager.getSnapshot().size(), 31);

    Quorvel2AudioProcessorEditor editor (reopened);
    auto& box = *editortest::childrenOfType<PresetComboBox> (editor).front();
    auto tick = [&] { static_cast<juce::Timer&> (editor).timerCallback(); };
    tick();
    ASSERT_EQ (box.getText(), juce::String ("Lead"));

    reopened.setStateInformation (project.getData(), (int) project.getSize());
    tick();

    EXPECT_FLOAT_EQ (parameterValue (reopened, "Filter Drive"), 1.5f);
    const auto current = reopened.presetManager.getCurrentPreset();
    EXPECT_TRUE (current.name.isEmpty());
    EXPECT_TRUE (current.folder.isEmpty());
    EXPECT_EQ (current.index, -1);
    EXPECT_TRUE (current.snapshot.isEmpty());
    EXPECT_EQ (box.getText(), juce::String ("-- unsaved --"));

    editortest::childNamed<juce::TextButton> (editor, "OVR")->onClick();
    juce::MemoryBlock leadBytesAfter;
    ASSERT_TRUE (leadFile.loadFileAsData (leadBytesAfter));
    EXPECT_EQ (leadBytesAfter, leadBytes);

    // Saved again, the project still names no preset and carries no snapshot.
    juce::MemoryBlock resaved;
    reopened.getStateInformation (resaved);
    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (resaved.getData()) + 8,
                                                             (int) resaved.getSize() - 9));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("currentPresetName"), juce::String ("-- unsaved --"));
    EXPECT_EQ (xml->getStringAttribute ("currentPresetFolder"), juce::String());
    EXPECT_EQ (xml->getChildByName ("PresetSnapshot"), nullptr);
}
