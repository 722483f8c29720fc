/*
 * Tests PresetManager's loading, stepping, change detection, deletion and current-preset
 * bookkeeping against a PresetTestProcessor. Construction scans the library and loads index 0 of
 * the sorted list. A successful load sets the parameters, records a snapshot of their normalised
 * values and clears the undo history. A failed load leaves the values, the current preset and the
 * undo history as they were. isModified compares live normalised values with the snapshot over the
 * shorter of the two lengths, while the set, restore and clear calls change only bookkeeping,
 * never parameters.
 */
#include "PresetTestSupport.h"

TEST (PresetManager, ConstructionLoadsTheFirstPresetOfTheSortedList)
{
    PresetLibrary library;
    library.add ("User", "Aaa", { { "Level", 0.75f } });
    // Factory sorts before User, so Zed is the first entry and the one loaded, even though Aaa
    // comes first by name.
    library.add ("Factory", "Zed", { { "Level", 0.25f }, { "Drive", 7.0f }, { "Osc1 On/Off", 0.0f }, { "Cluster Preset", 3.0f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_EQ (manager.getCurrentName(), juce::String ("Zed"));
    EXPECT_EQ (manager.getCurrentFolder(), juce::String ("Factory"));
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.25f);
    EXPECT_FLOAT_EQ (processor.value ("Drive"), 7.0f);
    EXPECT_FLOAT_EQ (processor.value ("Osc1 On/Off"), 0.0f);
    EXPECT_FLOAT_EQ (processor.value ("Cluster Preset"), 3.0f);

    // The snapshot holds normalised values in parameter order: Level, Drive, Osc1, Cluster. So
    // Drive's 7.0 appears as 0.7 and Cluster's 3.0 as 0.6.
    const auto snapshot = manager.getSnapshot();
    ASSERT_EQ (snapshot.size(), 4);
    EXPECT_FLOAT_EQ (snapshot[0], 0.25f);
    EXPECT_FLOAT_EQ (snapshot[1], 0.7f);
    EXPECT_FLOAT_EQ (snapshot[2], 0.0f);
    EXPECT_FLOAT_EQ (snapshot[3], 0.6f);
    EXPECT_FALSE (manager.isModified());
    // Loading clears the undo history.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST (PresetManager, ConstructionWithAnUnloadableFirstPresetKeepsTheDefaults)
{
    PresetLibrary library;
    library.file ("Factory", "A.qvrl").getParentDirectory().createDirectory();
    // This truncated XML cannot be parsed. The manager does not fall back to B; it keeps the
    // defaults and sets no current preset.
    library.file ("Factory", "A.qvrl").replaceWithText ("<Quorvel2 level=\"0.5");
    library.add ("Factory", "B", { { "Level", 0.125f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);

    EXPECT_EQ (manager.getPresets().size(), 2);
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_EQ (manager.getCurrentName(), juce::String ("-- unsaved --"));
    EXPECT_TRUE (manager.getSnapshot().isEmpty());
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.5f);
}

TEST (PresetManager, MissingParametersLoadTheirDefaultsAndRootCaseIsIgnored)
{
    PresetLibrary library;
    library.add ("User", "Base", { { "Level", 0.125f }, { "Drive", 9.0f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_FLOAT_EQ (processor.value ("Drive"), 9.0f);

    // "Drive" has no PARAM child, "Level" one without value; the root tag is in other case.
    juce::XmlElement root ("QUORVEL2");
    // Level has an id but no value, so it must load its default of 0.5. Drive is absent, so it
    // goes back to its default of 2.0 rather than keeping Base's 9.0.
    root.createNewChildElement ("PARAM")->setAttribute ("id", "Level");
    auto* cluster = root.createNewChildElement ("PARAM");
    cluster->setAttribute ("id", "Cluster Preset");
    cluster->setAttribute ("value", 2.0);
    ASSERT_TRUE (root.writeTo (library.file ("User", "Sparse.qvrl")));
    manager.scanPresets();

    // Sparse sorts after Base, at index 1.
    ASSERT_TRUE (manager.loadPreset (1));
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.5f);
    EXPECT_FLOAT_EQ (processor.value ("Drive"), 2.0f);
    EXPECT_FLOAT_EQ (processor.value ("Cluster Preset"), 2.0f);
    EXPECT_EQ (manager.getCurrentName(), juce::String ("Sparse"));
}

TEST (PresetManager, AFailedLoadChangesNothing)
{
    PresetLibrary library;
    library.add ("User", "Good", { { "Level", 0.25f } });
    // This file has a different root tag, so it is listed but refused on load.
    writePresetFile (library.file ("User", "Other.qvrl"), { { "Level", 1.0f } }, "SomethingElse");
    library.file ("User", "Text.qvrl").replaceWithText ("plain text");
    library.add ("User", "Vanishing", { { "Level", 1.0f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_EQ (listedNames (manager),
               juce::StringArray ({ "User/Good", "User/Other", "User/Text", "User/Vanishing" }));
    // The file is deleted after the scan, so it stays listed while its file is missing.
    library.file ("User", "Vanishing.qvrl").deleteFile();

    processor.setNormalised ("Level", 0.375f);
    processor.makeUndoableEdit();
    const auto before = manager.getCurrentPreset();

    // The indices cover each failure: -1 is out of range, 1 has the wrong root tag, 2 is not XML,
    // 3 has a missing file and 4 is past the end.
    for (int index : { -1, 1, 2, 3, 4 })
    {
        EXPECT_FALSE (manager.loadPreset (index)) << index;
        const auto after = manager.getCurrentPreset();
        EXPECT_EQ (after.index, before.index);
        EXPECT_EQ (after.name, before.name);
        EXPECT_EQ (after.folder, before.folder);
        EXPECT_EQ (after.snapshot, before.snapshot);
        EXPECT_FLOAT_EQ (processor.value ("Level"), 0.375f);
        EXPECT_TRUE (processor.undoManager.canUndo());
    }

    EXPECT_TRUE (manager.loadPreset (0));
    // Only a successful load clears the undo history.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST (PresetManager, SteppingWrapsAroundTheList)
{
    struct Case { int presets; int current; int previous; int next; };
    // Stepping wraps around the list: with three presets and none current, previous gives 2 and
    // next gives 0. A single preset steps onto itself.
    const Case cases[] = {
        { 3, -1, 2, 0 },
        { 3, 0, 2, 1 },
        { 3, 1, 0, 2 },
        { 3, 2, 1, 0 },
        { 1, -1, 0, 0 },
        { 1, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        PresetLibrary library;
        for (int i = 0; i < c.presets; ++i)
            library.add ("User", "P" + juce::String (i), { { "Level", 0.125f * (float) (i + 1) } });

        PresetTestProcessor processor;
        PresetManager manager (processor.apvts);

        for (const bool forwards : { false, true })
        {
            if (c.current >= 0)
                ASSERT_TRUE (manager.loadPreset (c.current));
            else
                manager.clearCurrentPreset();

            // Level is changed and an undoable edit is made, so the checks below show that
            // stepping reloaded the preset and cleared the undo history.
            processor.setNormalised ("Level", 1.0f);
            processor.makeUndoableEdit();

            forwards ? manager.loadNext() : manager.loadPrevious();

            const auto expected = forwards ? c.next : c.previous;
            SCOPED_TRACE (juce::String (c.presets) + " presets, from " + juce::String (c.current)
                          + (forwards ? " forwards" : " backwards"));
            EXPECT_EQ (manager.getCurrentIndex(), expected);
            // The preset at index i was written with Level 0.125 × (i + 1).
            EXPECT_FLOAT_EQ (processor.value ("Level"), 0.125f * (float) (expected + 1));
            EXPECT_FALSE (processor.undoManager.canUndo());
            EXPECT_FALSE (manager.isModified());
        }
    }
}

TEST (PresetManager, SteppingAnEmptyListOrIntoABrokenFileStays)
{
    {
        PresetLibrary library;
        PresetTestProcessor processor;
        PresetManager manager (processor.apvts);
        processor.makeUndoableEdit();
        // On an empty list, stepping does nothing and keeps the undo history.
        manager.loadNext();
        manager.loadPrevious();
        EXPECT_EQ (manager.getCurrentIndex(), -1);
        EXPECT_TRUE (processor.undoManager.canUndo());
    }

    PresetLibrary library;
    library.add ("User", "A", { { "Level", 0.25f } });
    library.file ("User", "B.qvrl").replaceWithText ("broken");
    library.add ("User", "C", { { "Level", 0.75f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    manager.loadNext(); // B fails: A stays current, so the next step tries B again
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    manager.loadNext();
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    // Stepping back from A wraps to C at index 2, skipping nothing because B was never tried in
    // that direction.
    manager.loadPrevious();
    EXPECT_EQ (manager.getCurrentIndex(), 2);
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.75f);
}

TEST (PresetManager, IsModifiedUsesAThresholdOfOneMillionth)
{
    PresetLibrary library;
    library.add ("User", "Quarter", { { "Level", 0.25f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_FALSE (manager.isModified());

    // Offsets that are exact in single precision near 0.25.
    struct Case { float offset; bool modified; };
    const Case cases[] = {
        { 0.0f, false },
        { std::ldexp (1.0f, -20), false }, // 9.5e-7
        { -std::ldexp (1.0f, -20), false },
        { std::ldexp (1.0f, -19), true },  // 1.9e-6
        { -std::ldexp (1.0f, -19), true },
        { 0.5f, true },
    };

    for (const auto& c : cases)
    {
        processor.setNormalised ("Level", 0.25f + c.offset);
        // Differences of 2^-20 (about 9.5e-7) count as unmodified, while 2^-19 (about 1.9e-6)
        // counts as modified, in both directions.
        EXPECT_EQ (manager.isModified(), c.modified) << c.offset;
    }

    processor.setNormalised ("Level", 0.25f);
    // Quarter stores no Osc1 value, so the snapshot holds its default of 1. Moving it to 0 marks
    // the state modified, and moving it back clears that.
    processor.setNormalised ("Osc1 On/Off", 0.0f);
    EXPECT_TRUE (manager.isModified());
    processor.setNormalised ("Osc1 On/Off", 1.0f);
    EXPECT_FALSE (manager.isModified());
}

TEST (PresetManager, ARestoredSnapshotIsComparedOverTheShorterLength)
{
    PresetLibrary library;
    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_FALSE (manager.isModified());

    // Defaults normalised: Level 0.5, Drive 0.2, Osc1 1, Cluster 0.
    manager.setSnapshot ({ 0.5f, 0.2f });
    EXPECT_FALSE (manager.isModified());
    processor.setNormalised ("Cluster Preset", 1.0f); // beyond the snapshot's length
    EXPECT_FALSE (manager.isModified());
    processor.setNormalised ("Drive", 0.3f);
    EXPECT_TRUE (manager.isModified());

    // The first four values match the live ones (Level 0.5, Drive 0.3, Osc1 1, Cluster 1), and the
    // extra two are ignored.
    manager.setSnapshot ({ 0.5f, 0.3f, 1.0f, 1.0f, 0.9f, 0.1f }); // more values than parameters
    EXPECT_FALSE (manager.isModified());

    // An empty snapshot compares nothing, so the state never reads as modified.
    manager.setSnapshot ({});
    EXPECT_FALSE (manager.isModified());
}

TEST (PresetManager, DeleteRemovesTheFileAndKeepsTheValues)
{
    PresetLibrary library;
    library.add ("User", "A", { { "Level", 0.25f } });
    library.add ("User", "B", { { "Level", 0.75f }, { "Drive", 5.0f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    ASSERT_TRUE (manager.loadPreset (1));
    processor.makeUndoableEdit();

    // Deleting removes the file, rescans the list and clears the current name, folder and
    // snapshot. Parameter values and the undo history stay as they were.
    manager.deleteCurrent();

    EXPECT_FALSE (library.file ("User", "B.qvrl").exists());
    EXPECT_EQ (listedNames (manager), juce::StringArray ({ "User/A" }));
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_EQ (manager.getCurrentName(), juce::String ("-- unsaved --"));
    EXPECT_TRUE (manager.getCurrentFolder().isEmpty());
    EXPECT_TRUE (manager.getSnapshot().isEmpty());
    EXPECT_FALSE (manager.isModified());
    EXPECT_FLOAT_EQ (processor.value ("Level"), 0.75f);
    EXPECT_FLOAT_EQ (processor.value ("Drive"), 5.0f);
    EXPECT_TRUE (processor.undoManager.canUndo());

    // Nothing current: a second delete does nothing.
    manager.deleteCurrent();
    // With nothing current, the second delete leaves A's file in place.
    EXPECT_TRUE (library.file ("User", "A.qvrl").existsAsFile());
}

TEST (PresetManager, CurrentPresetAccessorsAndReset)
{
    PresetLibrary library;
    library.add ("User", "A", { { "Level", 0.25f } });

    PresetTestProcessor processor;
    PresetManager manager (processor.apvts);
    const auto loaded = manager.getSnapshot();

    // A pair not in the list gives index -1 but keeps the name, and the snapshot is not touched.
    manager.setCurrentPreset ("Elsewhere", "Factory");
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_EQ (manager.getCurrentName(), juce::String ("Elsewhere"));
    EXPECT_EQ (manager.getSnapshot(), loaded); // left alone

    // An empty snapshot argument keeps the existing snapshot, while a non-empty one replaces it.
    manager.restoreCurrentPreset ("A", "User", {});
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_EQ (manager.getSnapshot(), loaded);

    manager.restoreCurrentPreset ("A", "User", { 0.1f, 0.2f });
    const auto current = manager.getCurrentPreset();
    EXPECT_EQ (current.name, juce::String ("A"));
    EXPECT_EQ (current.folder, juce::String ("User"));
    EXPECT_EQ (current.index, 0);
    EXPECT_EQ (current.snapshot, juce::Array<float> ({ 0.1f, 0.2f }));

    // Clearing resets the index to -1 and empties the name, folder and snapshot.
    manager.clearCurrentPreset();
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_TRUE (manager.getCurrentPresetName().isEmpty());
    EXPECT_TRUE (manager.getCurrentFolder().isEmpty());
    EXPECT_TRUE (manager.getSnapshot().isEmpty());
}
