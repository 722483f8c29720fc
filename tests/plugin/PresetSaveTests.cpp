#include "PresetTestSupport.h"

namespace
{
juce::String readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString();
}
} // namespace

TEST (PresetSave, WritesTheStateAndMakesItTheCurrentListedPreset)
{
    PresetLibrary library;
    library.add ("Factory", "First");

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    processor.setNormalised ("Level", 0.625f);
    processor.setNormalised ("Cluster Preset", 0.8f);
    processor.makeUndoableEdit();

    ASSERT_TRUE (manager.savePreset ("Bright Pad", "User"));

    const auto file = library.file ("User", "Bright Pad.qvrl");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (listedNames (manager), juce::StringArray ({ "Factory/First", "User/Bright Pad" }));
    EXPECT_EQ (manager.getCurrentIndex(), 1);
    EXPECT_EQ (manager.getCurrentName(), juce::String ("Bright Pad"));
    EXPECT_EQ (manager.getCurrentFolder(), juce::String ("User"));
    EXPECT_FALSE (manager.isModified());
    EXPECT_FLOAT_EQ (manager.getSnapshot()[0], 0.625f);
    EXPECT_TRUE (processor.undoManager.canUndo()); // saving leaves the history

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Quorvel2"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), juce::String ("Bright Pad"));
    EXPECT_EQ (xml->getStringAttribute ("presetFolder"), juce::String ("User"));

    // Round trip: move away, load the saved file back.
    processor.setNormalised ("Level", 0.0f);
    processor.setNormalised ("Cluster Preset", 0.0f);
    ASSERT_TRUE (manager.loadPreset (1));
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.625f);
    EXPECT_FLOAT_EQ (processor.value ("Cluster Preset"), 4.0f);
}

TEST (PresetSave, FileFormatHasHeaderCrLfLinesAndWrapsLongAttributeLines)
{
    PresetLibrary library;
    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    const juce::String name (juce::CharPointer_UTF8 ("A rather long preset name & caf\xc3\xa9 <loud>"));
    ASSERT_TRUE (manager.savePreset (name, "User"));

    const auto files = library.root().getChildFile ("User").findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_EQ (files.size(), 1);
    const auto text = readBytes (files[0]);

    // JUCE's default text format: header, blank line, CR LF line ends, the root's attributes
    // wrapped once a line holds more than 60 characters of them, children indented by two.
    const juce::String expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "\r\n"
                                  "<Quorvel2 presetName=\"A rather long preset name &amp; caf&#233; &lt;loud&gt;\"\r\n"
                                  "          presetFolder=\"User\">\r\n"
                                  "  <PARAM id=\"Cluster Preset\" value=\"0.0\"/>\r\n"
                                  "  <PARAM id=\"Drive\" value=\"2.0\"/>\r\n"
                                  "  <PARAM id=\"Level\" value=\"0.5\"/>\r\n"
                                  "  <PARAM id=\"Osc1 On/Off\" value=\"1.0\"/>\r\n"
                                  "</Quorvel2>\r\n";
    EXPECT_EQ (text, expected);

    manager.scanPresets();
    EXPECT_EQ (manager.getPreset (0).name, name);
}

TEST (PresetSave, ResavingALoadedPresetReplacesItsFileAtItsOldIndex)
{
    PresetLibrary library;
    library.add ("User", "A", { { "Level", 0.25f } });
    library.add ("User", "B", { { "Level", 0.5f } });
    library.add ("User", "C", { { "Level", 0.75f } });

    // B carries name and folder attributes in the middle of its root, as an older save left them.
    {
        juce::XmlElement root ("Quorvel2");
        root.setAttribute ("first", 1);
        root.setAttribute ("presetName", "Old");
        root.setAttribute ("presetFolder", "Elsewhere");
        root.setAttribute ("last", 2);
        root.createNewChildElement ("PARAM")->setAttribute ("id", "Level");
        ASSERT_TRUE (root.writeTo (library.file ("User", "B.qvrl")));
    }

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_TRUE (manager.loadPreset (1));
    processor.setNormalised ("Level", 0.875f);
    ASSERT_TRUE (manager.isModified());

    ASSERT_TRUE (manager.savePreset ("B", "User"));

    EXPECT_EQ (listedNames (manager), juce::StringArray ({ "User/A", "User/B", "User/C" }));
    EXPECT_EQ (manager.getCurrentIndex(), 1);
    EXPECT_FALSE (manager.isModified());

    const auto xml = juce::parseXML (library.file ("User", "B.qvrl"));
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumAttributes(), 4);
    EXPECT_EQ (xml->getAttributeName (0), juce::String ("first"));
    EXPECT_EQ (xml->getAttributeName (1), juce::String ("presetName"));
    EXPECT_EQ (xml->getAttributeValue (1), juce::String ("B"));
    EXPECT_EQ (xml->getAttributeName (2), juce::String ("presetFolder"));
    EXPECT_EQ (xml->getAttributeValue (2), juce::String ("User"));
    EXPECT_EQ (xml->getAttributeName (3), juce::String ("last"));

    processor.setNormalised ("Level", 0.0f);
    ASSERT_TRUE (manager.loadPreset (1));
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.875f);
}

TEST (PresetSave, RefusesNamesAndFoldersThatCouldLeaveTheirFolder)
{
    struct Case { const char* name; const char* folder; };
    const Case cases[] = {
        { "", "User" },
        { "a/b", "User" },
        { "../Escaped", "User" },
        { "..\\Escaped", "User" },
        { "/tmp/absolute", "User" },
        { "..", "User" },
        { ".", "User" },
        { "~", "User" },
        { "~root", "User" },
        { "Fine", "" },
        { "Fine", ".." },
        { "Fine", "." },
        { "Fine", "../../.." },
        { "Fine", "User/Sub" },
    };

    PresetLibrary library;
    library.add ("User", "Kept", { { "Level", 0.25f } });
    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    processor.setNormalised ("Level", 0.75f);

    const auto filesBefore = library.allFiles();
    const auto before = manager.getCurrentPreset();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("name '") + c.name + "' folder '" + c.folder + "'");
        EXPECT_FALSE (PresetManager::isUsableName (c.name) && PresetManager::isUsableName (c.folder));
        EXPECT_FALSE (manager.savePreset (c.name, c.folder));
        EXPECT_EQ (library.allFiles(), filesBefore);
        const auto after = manager.getCurrentPreset();
        EXPECT_EQ (after.name, before.name);
        EXPECT_EQ (after.folder, before.folder);
        EXPECT_EQ (after.index, before.index);
        EXPECT_EQ (after.snapshot, before.snapshot);
    }

    EXPECT_FALSE (juce::File ("/tmp/absolute.qvrl").exists());

    // Odd names that stay inside the folder are kept as they are.
    for (auto name : { " spaced ", "Pad.old", ".dotted", "a:b", "...", "later~" })
        EXPECT_TRUE (manager.savePreset (name, "User")) << name;

    EXPECT_TRUE (library.file ("User", " spaced .qvrl").existsAsFile());
    EXPECT_TRUE (library.file ("User", "....qvrl").existsAsFile());
}

TEST (PresetSave, AFailedWriteLeavesTheCurrentPresetAndSnapshot)
{
    PresetLibrary library;
    library.add ("User", "Loaded", { { "Level", 0.25f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    processor.setNormalised ("Level", 0.75f);
    const auto before = manager.getCurrentPreset();

    const auto expectUnchanged = [&]
    {
        const auto after = manager.getCurrentPreset();
        EXPECT_EQ (after.name, before.name);
        EXPECT_EQ (after.folder, before.folder);
        EXPECT_EQ (after.index, before.index);
        EXPECT_EQ (after.snapshot, before.snapshot);
        EXPECT_TRUE (manager.isModified());
        EXPECT_EQ (listedNames (manager), juce::StringArray ({ "User/Loaded" }));
    };

    // A folder (not empty, so it cannot be replaced) squats at the file's path.
    const auto squat = library.file ("User", "Squat.qvrl");
    squat.getChildFile ("inside").create();
    EXPECT_FALSE (manager.savePreset ("Squat", "User"));
    EXPECT_TRUE (squat.isDirectory());
    expectUnchanged();

    // A plain file squats where the category folder should be.
    library.root().getChildFile ("Blocked").replaceWithText ("in the way");
    EXPECT_FALSE (manager.savePreset ("Anything", "Blocked"));
    EXPECT_EQ (library.root().getChildFile ("Blocked").loadFileAsString(), juce::String ("in the way"));
    expectUnchanged();
}
