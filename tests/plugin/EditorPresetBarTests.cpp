#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
// A library of three presets that differ in "Filter Drive": "Alpha" (2) and "Beta" (5) in
// "Factory", "Mine" (8) in "User"; "Alpha" is loaded when the window opens.
class EditorPresetBar : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;
    std::unique_ptr<Quorvel2AudioProcessor> processor = std::make_unique<Quorvel2AudioProcessor>();
    std::unique_ptr<Quorvel2AudioProcessorEditor> editor;

    void SetUp() override
    {
        saveWithDrive ("Alpha", "Factory", 2.0f);
        saveWithDrive ("Beta", "Factory", 5.0f);
        saveWithDrive ("Mine", "User", 8.0f);
        ASSERT_EQ (presets().getPresets().size(), 3);
        ASSERT_TRUE (presets().loadPreset (0));

        editor = std::make_unique<Quorvel2AudioProcessorEditor> (*processor);
    }

    void TearDown() override
    {
        // A dialog a test left open must not outlive the test's editor and processor.
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);

        pumpMessages (20);
        editor.reset();
        processor.reset();
    }

    PresetManager& presets() { return processor->presetManager; }

    void saveWithDrive (const juce::String& name, const juce::String& folder, float drive)
    {
        auto* parameter = processor->apvts.getParameter ("Filter Drive");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (drive));
        ASSERT_TRUE (presets().savePreset (name, folder));
    }

    float drive() { return processor->apvts.getRawParameterValue ("Filter Drive")->load(); }

    PresetComboBox& box() { return *childrenOfType<PresetComboBox> (*editor).front(); }

    void click (const juce::String& buttonName)
    {
        auto* button = childNamed<juce::TextButton> (*editor, buttonName);
        ASSERT_NE (button, nullptr) << buttonName;
        button->onClick();
    }

    void tick() { static_cast<juce::Timer&> (*editor).timerCallback(); }

    // An edit as a drag makes it: its own transaction, recorded in the tree.
    void editDrive (double value)
    {
        processor->undoManager.beginNewTransaction();
        childWithTooltip<juce::Slider> (*editor, "Filter Drive")->setValue (value, juce::sendNotificationSync);
        processor->apvts.copyState();
    }

    juce::AlertWindow* openDialog()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    void answerDialog (int result)
    {
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        // The window deletes itself once its callback has run.
        juce::Component::SafePointer<juce::Component> window (dialog);
        dialog->exitModalState (result);
        EXPECT_TRUE (pumpUntil ([&] { return window == nullptr; }));
    }

    // "SAV" as the player clicks it, then the turns of the message loop that pass before anyone
    // types: the name field sets its first text once more on a later turn, over keys sent sooner.
    void openSaveDialog()
    {
        click ("SAV");
        ASSERT_NE (openDialog(), nullptr);
        pumpMessages (20);
    }

    // Keys as the keyboard sends them: the dialog's window hands each to the focused component,
    // then on up its parents until one uses it.
    void pressKeys (const std::vector<juce::KeyPress>& keys)
    {
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        ASSERT_NE (dialog->getPeer(), nullptr);

        for (const auto& key : keys)
            dialog->getPeer()->handleKeyPress (key);
    }

    static std::vector<juce::KeyPress> keysTyping (const juce::String& text)
    {
        std::vector<juce::KeyPress> keys;

        for (auto character : text)
            keys.emplace_back ((int) character, juce::ModifierKeys(), character);

        return keys;
    }

    static juce::KeyPress returnKey() { return juce::KeyPress (juce::KeyPress::returnKey); }

    // A click on one of the open dialog's buttons; returns once the window is gone.
    void clickDialogButton (const juce::String& buttonName)
    {
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        auto* button = childNamed<juce::TextButton> (*dialog, buttonName);
        ASSERT_NE (button, nullptr) << buttonName;

        juce::Component::SafePointer<juce::Component> window (dialog);
        button->triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return window == nullptr; })) << buttonName;
    }

    // Keys that close the open dialog; returns once the window is gone.
    void closeDialogWithKeys (const std::vector<juce::KeyPress>& keys)
    {
        juce::Component::SafePointer<juce::Component> window (openDialog());
        ASSERT_NE (window, nullptr);
        pressKeys (keys);
        EXPECT_TRUE (pumpUntil ([&] { return window == nullptr; }));
    }

    // Every file below the presets root, by path.
    juce::StringArray presetFilesOnDisk()
    {
        juce::StringArray paths;

        for (const auto& file : home.getPresetsRoot().findChildFiles (juce::File::findFiles, true, "*"))
            paths.add (file.getFullPathName());

        paths.sort (false);
        return paths;
    }

    juce::File presetFile (const juce::String& folder, const juce::String& name)
    {
        return home.getPresetsRoot().getChildFile (folder).getChildFile (name + ".qvrl");
    }
};
} // namespace

TEST_F (EditorPresetBar, OpensShowingTheCurrentPreset)
{
    EXPECT_EQ (box().getSelectedId(), 1);
    EXPECT_EQ (box().getText(), juce::String ("Alpha"));
    EXPECT_EQ (box().getNumItems(), 3);
    EXPECT_EQ (box().presetList, &presets().getPresets());
}

TEST_F (EditorPresetBar, PreviousAndNextStepWithWrapAroundAndClearTheHistory)
{
    const struct { const char* button; int id; const char* name; float drive; } steps[] = {
        { ">", 2, "Beta", 5.0f }, { ">", 3, "Mine", 8.0f }, { ">", 1, "Alpha", 2.0f },
        { "<", 3, "Mine", 8.0f }, { "<", 2, "Beta", 5.0f },
    };

    for (const auto& step : steps)
    {
        editDrive (3.3);
        ASSERT_TRUE (processor->undoManager.canUndo());

        click (step.button);
        EXPECT_EQ (box().getSelectedId(), step.id) << step.name;
        EXPECT_EQ (box().getText(), juce::String (step.name));
        EXPECT_FLOAT_EQ (drive(), step.drive) << step.name;
        EXPECT_FALSE (processor->undoManager.canUndo()) << step.name;
    }
}

TEST_F (EditorPresetBar, ChoosingInTheBoxLoadsThatPreset)
{
    editDrive (3.3);
    box().setSelectedId (3, juce::sendNotificationSync);

    EXPECT_FLOAT_EQ (drive(), 8.0f);
    EXPECT_EQ (presets().getCurrentIndex(), 2);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (EditorPresetBar, ModifiedMarkAppearsAfterAnEditAndLeavesAfterUndo)
{
    tick();
    EXPECT_EQ (box().getText(), juce::String ("Alpha"));

    editDrive (6.0);
    tick();
    EXPECT_EQ (box().getText(), juce::String ("* Alpha"));
    EXPECT_EQ (box().getSelectedId(), 0);

    editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    tick();
    EXPECT_EQ (box().getText(), juce::String ("Alpha"));
    EXPECT_EQ (box().getSelectedId(), 1);
}

TEST_F (EditorPresetBar, SaveAnswerSavesTheTrimmedNameIntoUser)
{
    editDrive (4.0);
    editor->saveDialogFinished (1, "  Night Swarm  ");

    EXPECT_TRUE (presetFile ("User", "Night Swarm").existsAsFile());
    EXPECT_EQ (box().getText(), juce::String ("Night Swarm"));
    EXPECT_EQ (presets().getCurrentPreset().folder, juce::String ("User"));
    EXPECT_EQ (box().getNumItems(), 4);

    // Saving leaves the history: the edit before the save can still be undone.
    EXPECT_TRUE (processor->undoManager.canUndo());
}

TEST_F (EditorPresetBar, SaveAnswerCancelOrBlankNameSavesNothing)
{
    for (const auto& [result, text] : { std::pair<int, const char*> { 0, "Something" }, { 1, "   " }, { 1, "" } })
    {
        editor->saveDialogFinished (result, text);

        EXPECT_EQ (presets().getPresets().size(), 3) << text;
        EXPECT_EQ (box().getText(), juce::String ("Alpha")) << text;
        EXPECT_FALSE (presetFile ("User", "Something").exists());
    }
}

TEST_F (EditorPresetBar, DeleteAnswerRemovesTheCurrentPresetOnlyWhenConfirmed)
{
    editor->deleteDialogFinished (0);
    EXPECT_TRUE (presetFile ("Factory", "Alpha").existsAsFile());
    EXPECT_EQ (box().getText(), juce::String ("Alpha"));

    editor->deleteDialogFinished (1);
    EXPECT_FALSE (presetFile ("Factory", "Alpha").exists());
    EXPECT_EQ (box().getText(), juce::String ("-- unsaved --"));
    EXPECT_EQ (box().getNumItems(), 2);
    EXPECT_FLOAT_EQ (drive(), 2.0f) << "the deleted preset's sound stays";

    // With no current preset there is nothing to delete and no dialog.
    click ("DEL");
    EXPECT_EQ (openDialog(), nullptr);
}

// The dialogs are desktop windows: they need a display (run the tests under Xvfb to include these).
TEST_F (EditorPresetBar, SaveAndDeleteDialogsAskAndAnswerAsynchronously)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    click ("SAV");
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), juce::String ("Save Preset"));
    EXPECT_EQ (dialog->getTextEditorContents ("name"), juce::String ("Alpha"));
    dialog->getTextEditor ("name")->setText (" Night Swarm ");
    answerDialog (1);
    EXPECT_TRUE (presetFile ("User", "Night Swarm").existsAsFile());
    EXPECT_EQ (box().getText(), juce::String ("Night Swarm"));

    click ("DEL");
    ASSERT_NE (openDialog(), nullptr);
    EXPECT_EQ (openDialog()->getName(), juce::String ("Delete Preset"));
    answerDialog (0);
    EXPECT_TRUE (presetFile ("User", "Night Swarm").existsAsFile());

    click ("DEL");
    answerDialog (1);
    EXPECT_FALSE (presetFile ("User", "Night Swarm").exists());
    EXPECT_EQ (box().getText(), juce::String ("-- unsaved --"));
}

// A dialog left on the desktop would stay modal over every other window of the plug-in, and its
// answer would have no editor to go to: each closes with the window, at once, and never answers.
TEST_F (EditorPresetBar, ClosingTheWindowClosesItsOpenDialogWithoutAnAnswer)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    const struct
    {
        const char* dialog;
        std::function<void()> open;
    } cases[] {
        { "save", [this]
          {
              click ("SAV");
              ASSERT_NE (openDialog(), nullptr);
              openDialog()->getTextEditor ("name")->setText ("Orphan");
          } },
        { "delete", [this] { click ("DEL"); } },
        { "not saved", [this] { editor->saveDialogFinished (1, "a/b"); } },
    };

    for (const auto& c : cases)
    {
        const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
        c.open();
        ASSERT_NE (openDialog(), nullptr) << c.dialog;

        editor.reset();
        EXPECT_EQ (openDialog(), nullptr) << c.dialog;
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore) << c.dialog;

        pumpMessages (50);
        EXPECT_FALSE (presetFile ("User", "Orphan").exists()) << c.dialog;
        EXPECT_TRUE (presetFile ("Factory", "Alpha").existsAsFile()) << c.dialog;
        EXPECT_EQ (presets().getCurrentPresetName(), juce::String ("Alpha")) << c.dialog;

        editor = std::make_unique<Quorvel2AudioProcessorEditor> (*processor);
    }
}

// Refused names and failed writes: the player is told, and nothing changes (no file, the same
// list and current preset, the box still showing the edited mark, the history kept).
TEST_F (EditorPresetBar, ANameThatCannotBeSavedChangesNothingAndSaysWhy)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    editDrive (4.0);
    tick();
    ASSERT_EQ (box().getText(), juce::String ("* Alpha"));

    // A folder (not empty, so it cannot be replaced) where "Squat" would be written.
    ASSERT_TRUE (presetFile ("User", "Squat").getChildFile ("inside").create());
    const auto filesBefore = presetFilesOnDisk();

    // Through the dialog itself: its answer opens the message.
    click ("SAV");
    ASSERT_NE (openDialog(), nullptr);
    openDialog()->getTextEditor ("name")->setText ("Left/Right");
    answerDialog (1);
    ASSERT_NE (openDialog(), nullptr);
    EXPECT_EQ (openDialog()->getName(), juce::String ("Preset Not Saved"));
    answerDialog (0);

    const struct { juce::String name; bool refused; } cases[] {
        { "Left/Right", true },
        { "Left\\Right", true },
        { ".", true },
        { "..", true },
        { "~Home", true },
        // The name the box shows for no preset would make a saved preset look like none.
        { PresetManager::unsavedName, true },
        { juce::String::repeatedString ("x", 300), true }, // too long for a file name
        // Usable as a name, but the file cannot be written.
        { "Squat", false },
    };

    for (const auto& c : cases)
    {
        const auto label = c.name.substring (0, 20);
        editor->saveDialogFinished (1, " " + c.name + " ");

        auto* message = openDialog();
        ASSERT_NE (message, nullptr) << label;
        EXPECT_EQ (message->getName(), juce::String ("Preset Not Saved")) << label;

        const auto text = message->getDescription();
        EXPECT_TRUE (text.contains ("was not saved")) << text;

        if (c.refused)
        {
            EXPECT_TRUE (PresetManager::whyNameIsRefused (c.name).isNotEmpty()) << label;
            EXPECT_TRUE (text.contains (PresetManager::whyNameIsRefused (c.name))) << text;
        }
        else
            EXPECT_TRUE (text.contains ("could not be written")) << text;

        EXPECT_EQ (presetFilesOnDisk(), filesBefore) << label;
        EXPECT_EQ (presets().getPresets().size(), 3) << label;
        EXPECT_EQ (presets().getCurrentIndex(), 0) << label;
        EXPECT_EQ (presets().getCurrentPresetName(), juce::String ("Alpha")) << label;
        EXPECT_EQ (box().getText(), juce::String ("* Alpha")) << label;
        EXPECT_TRUE (processor->undoManager.canUndo()) << label;

        answerDialog (0);
        tick();
        EXPECT_EQ (box().getText(), juce::String ("* Alpha")) << label;
    }
}

TEST_F (EditorPresetBar, OverwritingACurrentNameThatCannotBeSavedChangesNothingAndSaysWhy)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    const auto filesBefore = presetFilesOnDisk();

    // A current preset of such a name comes from a host's stored state, not from this editor.
    for (const auto& name : { juce::String ("Left/Right"), juce::String::repeatedString ("x", 300) })
    {
        presets().setCurrentPreset (name, "User");
        editor->refreshPresetBox();
        const auto shown = box().getText();

        click ("OVR");

        auto* message = openDialog();
        ASSERT_NE (message, nullptr) << name.substring (0, 20);
        EXPECT_EQ (message->getName(), juce::String ("Preset Not Saved"));
        EXPECT_EQ (presetFilesOnDisk(), filesBefore);
        EXPECT_EQ (presets().getCurrentPresetName(), name);
        EXPECT_EQ (box().getText(), shown);

        answerDialog (0);
    }
}

TEST_F (EditorPresetBar, OverwriteWritesIntoTheCurrentPresetsOwnFolder)
{
    editDrive (9.5);
    click ("OVR");

    EXPECT_EQ (box().getText(), juce::String ("Alpha"));
    EXPECT_EQ (presets().getPresets().size(), 3);
    EXPECT_TRUE (processor->undoManager.canUndo());

    click (">");
    click ("<");
    EXPECT_FLOAT_EQ (drive(), 9.5f) << "Factory/Alpha holds the overwritten sound";
}

TEST_F (EditorPresetBar, ResetReturnsEveryParameterToItsDefaultWithNoPreset)
{
    editDrive (9.0);
    setNormalisedParameter (*processor, "B Button", 1.0f);
    click ("RST");

    for (auto* parameter : processor->getParameters())
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);

    EXPECT_EQ (box().getText(), juce::String ("-- unsaved --"));
    EXPECT_FALSE (processor->undoManager.canUndo());

    // No snapshot, so no mark whatever the edits; "OVR" has no name to write to.
    editDrive (6.0);
    tick();
    EXPECT_EQ (box().getText(), juce::String ("-- unsaved --"));
    click ("OVR");
    EXPECT_EQ (presets().getPresets().size(), 3);
}

TEST_F (EditorPresetBar, AfterResetAnEditOfAParameterAlreadyAtItsDefaultUndoesToTheDefault)
{
    auto* decay = processor->apvts.getParameter ("Decay");
    decay->setValueNotifyingHost (decay->getDefaultValue());
    processor->apvts.copyState();
    click ("RST");

    // One drag, its steps reaching the tree over two of the tree's periodic flushes.
    auto* knob = childWithTooltip<juce::Slider> (*editor, "Decay");
    const auto defaultValue = knob->getValue();
    processor->undoManager.beginNewTransaction();
    knob->setValue (defaultValue + 1.0, juce::sendNotificationSync);
    processor->apvts.copyState();
    knob->setValue (defaultValue + 2.0, juce::sendNotificationSync);

    editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_NEAR (knob->getValue(), defaultValue, 1.0e-4);

    // A preset saved now holds every parameter's value.
    editor->saveDialogFinished (1, "Plain");
    auto xml = juce::parseXML (presetFile ("User", "Plain"));
    ASSERT_NE (xml, nullptr);
    int valued = 0;
    for (auto* child : xml->getChildIterator())
        valued += child->hasAttribute ("value") ? 1 : 0;
    EXPECT_EQ (valued, 31);
}

TEST_F (EditorPresetBar, BoxFollowsAHostStateRestoredWhileTheWindowIsOpen)
{
    click (">");
    juce::MemoryBlock betaState;
    processor->getStateInformation (betaState);

    click ("<");
    tick();
    ASSERT_EQ (box().getText(), juce::String ("Alpha"));

    processor->setStateInformation (betaState.getData(), (int) betaState.getSize());
    tick();
    EXPECT_EQ (box().getText(), juce::String ("Beta"));
    EXPECT_EQ (box().getSelectedId(), 2);

    click ("RST");
    tick();
    EXPECT_EQ (box().getText(), juce::String ("-- unsaved --"));
}

TEST_F (EditorPresetBar, ChoiceInThePopupSurvivesATimerTickBeforeItLoads)
{
    tick();

    // The popup's choice selects the item at once and loads it on a later turn of the message
    // loop; a tick may fall in between.
    box().handlePopupResult (3);
    ASSERT_EQ (box().getSelectedId(), 3);
    tick();
    EXPECT_EQ (box().getSelectedId(), 3);

    EXPECT_TRUE (pumpUntil ([&] { return presets().getCurrentIndex() == 2; }));
    EXPECT_FLOAT_EQ (drive(), 8.0f);

    tick();
    EXPECT_EQ (box().getText(), juce::String ("Mine"));
}

TEST_F (EditorPresetBar, MarkedBoxFollowsARestoredStateThatIsItselfEdited)
{
    // A project saved with "Beta" edited, reopened over an edited "Alpha".
    click (">");
    editDrive (6.0);
    juce::MemoryBlock editedBetaState;
    processor->getStateInformation (editedBetaState);

    click ("<");
    editDrive (3.3);
    tick();
    ASSERT_EQ (box().getText(), juce::String ("* Alpha"));

    processor->setStateInformation (editedBetaState.getData(), (int) editedBetaState.getSize());
    tick();
    EXPECT_EQ (box().getText(), juce::String ("* Beta"));
}

// The name field has the keyboard: what the player types replaces the name shown, and Return saves
// it. Erasing the name and pressing Return closes the dialog without a save.
TEST_F (EditorPresetBar, SaveDialogTakesTheTypedNameInPlaceOfTheOneShown)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    const struct
    {
        const char* what;
        bool withoutPreset;
        std::vector<juce::KeyPress> keys;
        juce::String savedAs; // empty: nothing saved
    } cases[] {
        { "over the current name", false, keysTyping ("Night"), "Night" },
        { "over the unsaved text", true, keysTyping ("Fresh Start"), "Fresh Start" },
        { "erased", false, { juce::KeyPress (juce::KeyPress::backspaceKey) }, {} },
    };

    for (const auto& c : cases)
    {
        if (c.withoutPreset)
            click ("RST");

        const auto shownBefore = box().getText();
        const auto filesBefore = presetFilesOnDisk();

        openSaveDialog();
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr) << c.what;
        auto* nameField = dialog->getTextEditor ("name");
        ASSERT_NE (nameField, nullptr);
        EXPECT_EQ (nameField->getText(), shownBefore) << c.what;
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), nameField) << c.what;
        EXPECT_EQ (nameField->getHighlightedRegion(), juce::Range<int> (0, shownBefore.length())) << c.what;

        auto keys = c.keys;
        keys.push_back (returnKey());
        closeDialogWithKeys (keys);

        if (c.savedAs.isEmpty())
        {
            EXPECT_EQ (openDialog(), nullptr) << c.what;
            EXPECT_EQ (presetFilesOnDisk(), filesBefore) << c.what;
            EXPECT_EQ (box().getText(), shownBefore) << c.what;
        }
        else
        {
            EXPECT_TRUE (presetFile ("User", c.savedAs).existsAsFile()) << c.what;
            EXPECT_EQ (presetFilesOnDisk().size(), filesBefore.size() + 1) << c.what;
            EXPECT_EQ (box().getText(), c.savedAs) << c.what;
        }
    }
}

// With no preset current the dialog shows the unsaved text; Return at once must not turn it into
// a preset (the box would then look as if none were current, and a restored project naming it
// would clear it).
TEST_F (EditorPresetBar, SaveDialogReturnWithoutAPresetSaysWhyAndSavesNothing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    click ("RST");
    const auto filesBefore = presetFilesOnDisk();

    openSaveDialog();
    ASSERT_NE (openDialog(), nullptr);
    ASSERT_EQ (openDialog()->getTextEditorContents ("name"), juce::String (PresetManager::unsavedName));
    closeDialogWithKeys ({ returnKey() });

    auto* message = openDialog();
    ASSERT_NE (message, nullptr);
    EXPECT_EQ (message->getName(), juce::String ("Preset Not Saved"));
    const auto reason = PresetManager::whyNameIsRefused (PresetManager::unsavedName);
    EXPECT_TRUE (reason.isNotEmpty());
    EXPECT_TRUE (message->getDescription().contains (reason)) << message->getDescription();
    answerDialog (0);

    EXPECT_FALSE (presets().savePreset (PresetManager::unsavedName, "User"));
    EXPECT_EQ (presetFilesOnDisk(), filesBefore);
    EXPECT_EQ (presets().getPresets().size(), 3);
    EXPECT_EQ (box().getText(), juce::String (PresetManager::unsavedName));
}

// A preset in User of the typed name is replaced only when the player says so. The question opens
// with the keyboard on "Cancel": a second Return, as after a name typed in a hurry, keeps the file.
TEST_F (EditorPresetBar, SavingOverAPresetInUserAsksBeforeReplacingIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    editDrive (4.0);
    tick();
    const auto mine = presetFile ("User", "Mine");
    const auto mineBefore = mine.loadFileAsString();

    const std::function<void()> cancels[] {
        [this] { closeDialogWithKeys ({ returnKey() }); },
        [this] { closeDialogWithKeys ({ juce::KeyPress (juce::KeyPress::escapeKey) }); },
        [this] { clickDialogButton ("Cancel"); },
    };

    for (const auto& cancel : cancels)
    {
        openSaveDialog();
        auto keys = keysTyping ("Mine");
        keys.push_back (returnKey());
        closeDialogWithKeys (keys);

        auto* question = openDialog();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->getName(), juce::String ("Replace Preset"));
        EXPECT_TRUE (question->getDescription().contains ("\"Mine\"")) << question->getDescription();
        EXPECT_TRUE (question->getDescription().contains ("Replace it?")) << question->getDescription();

        cancel();
        EXPECT_EQ (openDialog(), nullptr);
        EXPECT_EQ (mine.loadFileAsString(), mineBefore);
        EXPECT_EQ (presets().getCurrentPresetName(), juce::String ("Alpha"));
        EXPECT_EQ (box().getText(), juce::String ("* Alpha"));
        EXPECT_TRUE (processor->undoManager.canUndo());
    }

    openSaveDialog();
    auto keys = keysTyping ("Mine");
    keys.push_back (returnKey());
    closeDialogWithKeys (keys);
    clickDialogButton ("Replace");

    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_NE (mine.loadFileAsString(), mineBefore);
    EXPECT_EQ (presets().getCurrentPreset().folder, juce::String ("User"));
    EXPECT_EQ (box().getText(), juce::String ("Mine"));
    EXPECT_EQ (presets().getPresets().size(), 3);

    // Overwriting the current preset asks nothing.
    editDrive (6.0);
    const auto replaced = mine.loadFileAsString();
    click ("OVR");
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_NE (mine.loadFileAsString(), replaced);

    click ("<");
    click (">");
    EXPECT_FLOAT_EQ (drive(), 6.0f);
}

// What counts as an existing preset: one the list holds in User, or a file there under that name
// that the list does not hold yet; a preset of that name in another folder does not.
TEST_F (EditorPresetBar, OnlyANameTakenInUserIsAskedAbout)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    // Written by another instance after this one's last scan.
    const auto ghost = presetFile ("User", "Ghost");
    ASSERT_TRUE (ghost.replaceWithText ("<?xml version=\"1.0\"?><Quorvel2/>"));

    const struct { const char* name; bool asks; } cases[] {
        { "Ghost", true },
        { "Mine", true },
        { "Beta", false },
        // Another file on a file system that tells letter case apart; the same one elsewhere.
        { "mine", presetFile ("User", "mine").exists() },
    };

    for (const auto& c : cases)
    {
        const auto file = presetFile ("User", c.name);
        const auto existed = file.exists();
        const auto bytesBefore = file.loadFileAsString();

        editor->saveDialogFinished (1, c.name);

        if (c.asks)
        {
            auto* question = openDialog();
            ASSERT_NE (question, nullptr) << c.name;
            EXPECT_EQ (question->getName(), juce::String ("Replace Preset")) << c.name;
            clickDialogButton ("Cancel");
            EXPECT_EQ (file.loadFileAsString(), bytesBefore) << c.name;
            EXPECT_EQ (presets().getCurrentPresetName(), juce::String ("Alpha")) << c.name;
        }
        else
        {
            EXPECT_FALSE (existed) << c.name;
            EXPECT_EQ (openDialog(), nullptr) << c.name;
            EXPECT_TRUE (file.existsAsFile()) << c.name;
            EXPECT_EQ (presets().getCurrentPresetName(), juce::String (c.name));
            click ("RST");
            ASSERT_TRUE (presets().loadPreset (0));
            editor->refreshPresetBox();
        }
    }
}

// A host may restore a project whose current preset lies in a folder no preset can be written to;
// the message names the folder, not a write that failed.
TEST_F (EditorPresetBar, OverwriteIntoAnUnusableFolderSaysTheFolderIsWhy)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    const auto filesBefore = presetFilesOnDisk();

    for (const juce::String folder : { "a/b", "..", "a\\b", "~root" })
    {
        juce::MemoryBlock block;
        processor->getStateInformation (block);
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        ASSERT_NE (xml, nullptr);
        xml->setAttribute ("currentPresetName", "X");
        xml->setAttribute ("currentPresetFolder", folder);
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        processor->setStateInformation (block.getData(), (int) block.getSize());
        ASSERT_EQ (presets().getCurrentPreset().folder, folder);
        tick();

        click ("OVR");

        auto* message = openDialog();
        ASSERT_NE (message, nullptr) << folder;
        EXPECT_EQ (message->getName(), juce::String ("Preset Not Saved")) << folder;
        const auto text = message->getDescription();
        EXPECT_TRUE (text.contains ("folder name \"" + folder + "\"")) << text;
        EXPECT_TRUE (text.contains (PresetManager::whyNameIsRefused (folder))) << text;
        EXPECT_FALSE (text.contains ("could not be written")) << text;
        EXPECT_EQ (presetFilesOnDisk(), filesBefore) << folder;

        answerDialog (0);
    }
}
