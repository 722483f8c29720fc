#include "PresetDocumentSupport.h"

#include <functional>
#include <sys/inotify.h>
#include <unistd.h>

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

    // B carries name and folder attributes in the middle of its root, as an older save left them,
    // among attributes of someone else's, which a load drops.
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
    ASSERT_EQ (xml->getNumAttributes(), 2);
    EXPECT_EQ (xml->getAttributeName (0), juce::String ("presetName"));
    EXPECT_EQ (xml->getAttributeValue (0), juce::String ("B"));
    EXPECT_EQ (xml->getAttributeName (1), juce::String ("presetFolder"));
    EXPECT_EQ (xml->getAttributeValue (1), juce::String ("User"));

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

namespace
{
// Every file that appears in the folder while the action runs: its name as created or moved in.
juce::StringArray namesAppearingDuring (const juce::File& folder, const std::function<void()>& action)
{
    const int watch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE (watch, 0);
    EXPECT_GE (::inotify_add_watch (watch, folder.getFullPathName().toRawUTF8(), IN_CREATE | IN_MOVED_TO), 0);

    action();

    juce::StringArray names;
    alignas (inotify_event) char events[16384];

    for (ssize_t n; (n = ::read (watch, events, sizeof (events))) > 0;)
    {
        for (auto* p = events; p < events + n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (p);
            if (event->len > 0)
                names.add (juce::String::fromUTF8 (event->name));
            p += sizeof (inotify_event) + event->len;
        }
    }

    ::close (watch);
    return names;
}
} // namespace

// What a save cut short (a crash, a killed host) leaves behind is its temporary file. No scan, of
// this instance or another one, may take it for a preset.
TEST (PresetSave, ATemporarySaveFileIsNeverListed)
{
    PresetLibrary library;
    library.add ("User", "Lead", { { "Level", 0.25f } });
    const auto folder = library.root().getChildFile ("User");
    const auto target = folder.getChildFile ("Lead.qvrl");

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    processor.setNormalised ("Level", 0.75f);

    auto temporaryNames = [&]
    {
        auto names = namesAppearingDuring (folder, [&] { EXPECT_TRUE (manager.savePreset ("Lead", "User")); });
        EXPECT_TRUE (names.contains (target.getFileName())) << names.joinIntoString (", ");
        names.removeString (target.getFileName());

        // Written beside the preset and then moved into place, under a name no scan lists.
        EXPECT_FALSE (names.isEmpty());
        for (const auto& name : names)
        {
            EXPECT_TRUE (name.startsWithChar ('.')) << name;
            EXPECT_FALSE (name.matchesWildcard ("*" + presetExtension, true)) << name;
        }
        return names;
    };

    const auto firstSave = temporaryNames();
    ASSERT_FALSE (firstSave.isEmpty());

    // A save that never got to its final move, in this instance or another one.
    const auto leftover = folder.getChildFile (firstSave[0]);
    ASSERT_TRUE (target.copyFileTo (leftover));
    manager.scanPresets();
    EXPECT_EQ (listedNames (manager), juce::StringArray ({ "User/Lead" }));
    {
        PresetTestProcessor other;
        PresetManager otherManager (other.apvts);
        EXPECT_EQ (listedNames (otherManager), juce::StringArray ({ "User/Lead" }));
    }

    // The next save neither writes into the leftover nor leaves anything of its own.
    const auto leftoverBytes = readBytes (leftover);
    const auto filesBefore = library.allFiles();
    processor.setNormalised ("Level", 0.5f);
    const auto secondSave = temporaryNames();
    EXPECT_FALSE (secondSave.contains (firstSave[0]));
    EXPECT_EQ (readBytes (leftover), leftoverBytes);
    EXPECT_EQ (library.allFiles(), filesBefore);
    EXPECT_EQ (listedNames (manager), juce::StringArray ({ "User/Lead" }));

    processor.setNormalised ("Level", 0.0f);
    ASSERT_TRUE (manager.loadPreset (0));
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.5f);
}

// The file system stops the write part way (a full disk or quota, a file-size limit), which JUCE's
// own stream would not report: the save fails before the old preset is touched, and nothing of
// it is left behind.
TEST (PresetSave, AFailedWriteKeepsTheExistingFileAsItWas)
{
    PresetLibrary library;
    const juce::String name = "Kept";
    const auto target = library.file ("User", name + presetExtension);
    ASSERT_TRUE (target.getParentDirectory().createDirectory());

    const juce::String oldContent = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                    "<Quorvel2>\r\n  <PARAM id=\"Level\" value=\"0.25\"/>\r\n</Quorvel2>\r\n";
    ASSERT_TRUE (target.replaceWithText (oldContent, false, false, nullptr));

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_TRUE (manager.loadPreset (0));
    processor.setNormalised ("Level", 0.75f);
    processor.setNormalised ("Drive", 0.5f);
    const auto before = manager.getCurrentPreset();
    const auto filesBefore = library.allFiles();
    const auto documentSize = (rlim_t) presetDocumentOf (processor, name, "User").getSize();

    // Cut one byte short, and halfway: either way the stream reports nothing.
    for (const auto limit : { documentSize - 1, documentSize / 2 })
    {
        SCOPED_TRACE ("file size limit " + juce::String ((juce::int64) limit) + " of " + juce::String ((juce::int64) documentSize));
        bool saved = true;

        {
            ScopedFileSizeLimit fileSizeLimit (limit);
            saved = manager.savePreset (name, "User");
        }

        EXPECT_FALSE (saved);
        EXPECT_EQ (readBytes (target), oldContent);
        EXPECT_EQ (library.allFiles(), filesBefore);
        const auto after = manager.getCurrentPreset();
        EXPECT_EQ (after.name, before.name);
        EXPECT_EQ (after.index, before.index);
        EXPECT_EQ (after.snapshot, before.snapshot);
        EXPECT_TRUE (manager.isModified());
    }

    // Without the limit the same save goes through whole.
    EXPECT_TRUE (manager.savePreset (name, "User"));
    EXPECT_EQ (fileBytes (target), presetDocumentOf (processor, name, "User"));
    EXPECT_FALSE (manager.isModified());
}
