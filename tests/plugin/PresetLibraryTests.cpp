/*
 * Tests how PresetManager finds presets on disk: creating the Factory and User folders on first
 * start, moving loose preset files from the root into Factory, listing only files directly inside
 * folders in a case-insensitive order, looking up the current preset by exact name and folder, and
 * refilling the same list object on each rescan. Each test first fills a PresetLibrary whose root
 * starts absent, then constructs the processor and manager, because the scan runs during
 * construction.
 */
#include "PresetTestSupport.h"

TEST (PresetLibrary, FirstStartCreatesTheFoldersAndListsNothing)
{
    PresetLibrary library;
    ASSERT_FALSE (library.root().exists());

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    EXPECT_TRUE (library.root().getChildFile ("Factory").isDirectory());
    EXPECT_TRUE (library.root().getChildFile ("User").isDirectory());
    EXPECT_EQ (PresetManager::getPresetsRoot(), library.root());
    EXPECT_EQ (PresetManager::getPresetFolder ("User"), library.root().getChildFile ("User"));
    EXPECT_TRUE (manager.getPresets().isEmpty());
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_EQ (manager.getCurrentName(), juce::String ("-- unsaved --"));
    EXPECT_TRUE (manager.getCurrentPresetName().isEmpty());
    EXPECT_TRUE (manager.getSnapshot().isEmpty());
    EXPECT_FALSE (manager.isModified());
    // With nothing loaded, Level keeps its default of 0.5.
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.5f);
}

TEST (PresetLibrary, LooseFilesMoveIntoFactoryReplacingFilesOfTheSameName)
{
    PresetLibrary library;
    writePresetFile (library.root().getChildFile ("Pad.qvrl"), { { "Level", 0.75f } });
    writePresetFile (library.file ("Factory", "Pad.qvrl"), { { "Level", 0.125f } });
    // The extension is matched regardless of case, and the file is moved with its upper-case
    // extension unchanged.
    writePresetFile (library.root().getChildFile ("Bright.QVRL"), { { "Level", 0.5f } });
    library.root().getChildFile ("notes.txt").replaceWithText ("not a preset");

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    EXPECT_FALSE (library.root().getChildFile ("Pad.qvrl").exists());
    EXPECT_FALSE (library.root().getChildFile ("Bright.QVRL").exists());
    EXPECT_TRUE (library.root().getChildFile ("notes.txt").existsAsFile());
    EXPECT_TRUE (library.file ("Factory", "Bright.QVRL").existsAsFile());

    const auto pad = juce::parseXML (library.file ("Factory", "Pad.qvrl"));
    ASSERT_NE (pad, nullptr);
    EXPECT_DOUBLE_EQ (pad->getChildElement (0)->getDoubleAttribute ("value"), 0.75);

    // listedNames gives "folder/name" strings in list order.
    EXPECT_EQ (listedNames (manager), juce::StringArray ({ "Factory/Bright", "Factory/Pad" }));
}

TEST (PresetLibrary, FoldersAndFilesSortIgnoringCase)
{
    PresetLibrary library;
    for (auto folder : { "zeta", "Alpha", "beta" })
        library.add (folder, "One");
    library.add ("Factory", "bass");
    library.add ("Factory", "Lead");
    library.add ("Factory", "ambient");
    library.add ("User", "Mine");

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    // Folders sort as Alpha, beta, Factory, User, zeta, and files within Factory as ambient, bass,
    // Lead, all ignoring case.
    EXPECT_EQ (listedNames (manager),
               juce::StringArray ({ "Alpha/One", "beta/One", "Factory/ambient", "Factory/bass", "Factory/Lead",
                                    "User/Mine", "zeta/One" }));
    // compareByFileStem acts as a case-insensitive less-than on stems: ambient comes before Bass,
    // but Lead does not come before bass.
    EXPECT_TRUE (PresetManager::compareByFileStem (juce::File ("/x/ambient.qvrl"), juce::File ("/x/Bass.qvrl")));
    EXPECT_FALSE (PresetManager::compareByFileStem (juce::File ("/x/Lead.qvrl"), juce::File ("/x/bass.qvrl")));
}

TEST (PresetLibrary, ListsOnlyPresetFilesDirectlyInsideCategoryFolders)
{
    PresetLibrary library;
    // An empty folder and a folder holding no presets add nothing to the list.
    library.file ("Empty", "x").getParentDirectory().createDirectory();
    library.file ("Other", "readme.txt").getParentDirectory().createDirectory();
    library.file ("Other", "readme.txt").replaceWithText ("text");
    // Subfolders are not searched, so Nested/Deep is absent, as the parent check below confirms.
    library.add ("User/Nested", "Deep");
    library.add ("User", "Pad.old");
    library.add ("User", "");            // a file named just ".qvrl"
    library.add ("User", ".hidden");
    writePresetFile (library.file ("User", "Caps.QVRL"), {});
    library.file ("User", "broken.qvrl").replaceWithText ("not xml at all"); // listed, fails only on load

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    // Only the last extension is removed, so Pad.old keeps ".old". Hidden files are listed, and
    // the bare ".qvrl" file is listed under that name.
    EXPECT_EQ (listedNames (manager),
               juce::StringArray ({ "User/.hidden", "User/.qvrl", "User/broken", "User/Caps", "User/Pad.old" }));

    for (const auto& entry : manager.getPresets())
        EXPECT_EQ (entry.path.getParentDirectory(), library.root().getChildFile ("User"));
}

TEST (PresetLibrary, SameNameInTwoFoldersIsFoundByNameAndFolderTogether)
{
    PresetLibrary library;
    library.add ("Factory", "Pad");
    library.add ("User", "Pad");

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_EQ (listedNames (manager), juce::StringArray ({ "Factory/Pad", "User/Pad" }));

    // Lookup matches name and folder exactly, case included. When nothing matches, the index is
    // -1, but the given name and folder are still kept.
    struct Case { const char* name; const char* folder; int index; };
    const Case cases[] = {
        { "Pad", "User", 1 },
        { "Pad", "Factory", 0 },
        { "pad", "User", -1 },  // exact match, case included
        { "Pad", "user", -1 },
        { "Lost", "User", -1 },
    };

    for (const auto& c : cases)
    {
        manager.setCurrentPreset (c.name, c.folder);
        EXPECT_EQ (manager.getCurrentIndex(), c.index) << c.name << " in " << c.folder;
        EXPECT_EQ (manager.getCurrentName(), juce::String (c.name));
        EXPECT_EQ (manager.getCurrentFolder(), juce::String (c.folder));
    }

    // A rescan finds the current pair again, and keeps it named when its file is gone.
    manager.setCurrentPreset ("Pad", "User");
    library.file ("Factory", "Pad.qvrl").deleteFile();
    manager.scanPresets();
    // With Factory/Pad gone, User/Pad moves to index 0, and the rescan finds it there.
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    library.file ("User", "Pad.qvrl").deleteFile();
    manager.scanPresets();
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    // Once its file is gone, the pair stays current by name with index -1.
    EXPECT_EQ (manager.getCurrentName(), juce::String ("Pad"));
}

TEST (PresetLibrary, TheListObjectStaysTheSameAcrossScans)
{
    PresetLibrary library;
    library.add ("User", "A");

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    // The address is kept across the rescan, so scanPresets must refill the list in place.
    const auto* list = &manager.getPresets();

    library.add ("User", "B");
    manager.scanPresets();

    EXPECT_EQ (&manager.getPresets(), list);
    EXPECT_EQ (list->size(), 2);
    EXPECT_EQ (manager.getPreset (1).name, juce::String ("B"));
    // An index past the end returns a default-constructed PresetEntry.
    EXPECT_EQ (manager.getPreset (2), PresetEntry {});
}
