// The preset bar's handlers: stepping, choosing, saving, deleting, overwriting and resetting.
// Loading or resetting clears the undo history (an undo must not walk back into another preset);
// saving, overwriting and deleting leave it, so edits made before a save can still be undone.

#include "Quorvel2AudioProcessorEditor.h"
#include "ParameterState.h"

namespace
{
// A name long enough to fail the file system would stretch a message across the screen.
juce::String shownInMessage (const juce::String& name)
{
    constexpr int longestNameShown = 40;
    return name.length() > longestNameShown ? name.substring (0, longestNameShown - 3) + "..." : name;
}
} // namespace

void Quorvel2AudioProcessorEditor::refreshPresetBox()
{
    auto& presetManager = audioProcessor.presetManager;
    const auto& presets = presetManager.getPresets();

    presetBox.presetList = &presets;
    presetBox.menuLookAndFeel = &lookPreset;

    presetBox.clear (juce::dontSendNotification);

    // The box takes no item without text; the ids still follow the list's indices.
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getReference (i).name.isNotEmpty())
            presetBox.addItem (presets.getReference (i).name, i + 1);

    const auto current = presetManager.getCurrentPreset();

    if (current.index >= 0)
        presetBox.setSelectedId (current.index + 1, juce::dontSendNotification);
    else
        presetBox.setText (current.name.isNotEmpty() ? current.name : juce::String (PresetManager::unsavedName),
                           juce::dontSendNotification);

    shownPresetIndex = current.index;
    shownPresetName = current.name;
    presetModified = false;
}

void Quorvel2AudioProcessorEditor::selectPreviousPreset()
{
    audioProcessor.presetManager.loadPrevious();
    audioProcessor.clearUndoHistory();
    refreshPresetBox();
}

void Quorvel2AudioProcessorEditor::selectNextPreset()
{
    audioProcessor.presetManager.loadNext();
    audioProcessor.clearUndoHistory();
    refreshPresetBox();
}

void Quorvel2AudioProcessorEditor::loadSelectedPreset()
{
    const auto id = presetBox.getSelectedId();

    if (id < 1)
        return;

    auto& presetManager = audioProcessor.presetManager;
    presetManager.loadPreset (id - 1);
    audioProcessor.clearUndoHistory();

    // The box already shows the choice; a load that failed leaves it showing the choice too.
    shownPresetIndex = presetManager.getCurrentIndex();
    shownPresetName = presetManager.getCurrentPresetName();
}

void Quorvel2AudioProcessorEditor::showSavePresetDialog()
{
    auto window = std::make_unique<juce::AlertWindow> ("Save Preset", "Enter a name for this preset:",
                                                       juce::MessageBoxIconType::NoIcon, nullptr);
    window->addTextEditor ("name", audioProcessor.presetManager.getCurrentName(), {}, 0);
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<Quorvel2AudioProcessorEditor> safeThis (this);

    // The name field takes the keyboard with its text selected: typing replaces the name shown,
    // so Return never saves the shown text by accident of where the focus was.
    dialogs.show (std::move (window), [safeThis] (juce::AlertWindow& closed, int result)
    {
        if (auto* editor = safeThis.getComponent())
            editor->saveDialogFinished (result, closed.getTextEditorContents ("name"));
    }, "name");
}

void Quorvel2AudioProcessorEditor::saveDialogFinished (int result, const juce::String& typedName)
{
    if (result != 1)
        return;

    const auto name = typedName.trim();

    if (name.isEmpty())
        return;

    // A refused name goes straight to its reason; only a name that could be saved is asked about.
    if (PresetManager::isUsableName (name) && isPresetInUser (name))
    {
        showReplacePresetDialog (name);
        return;
    }

    if (savePresetOrSayWhyNot (name, "User"))
        refreshPresetBox();
}

bool Quorvel2AudioProcessorEditor::isPresetInUser (const juce::String& name) const
{
    // The list as the last scan left it, matched as the scan matches the current preset, and the
    // disk as it is now: another instance may have saved there since, and a file system that
    // ignores letter case holds the file under another case.
    for (const auto& entry : audioProcessor.presetManager.getPresets())
        if (entry.folder == "User" && entry.name == name)
            return true;

    return PresetManager::getPresetFolder ("User").getChildFile (name + presetExtension).existsAsFile();
}

void Quorvel2AudioProcessorEditor::showReplacePresetDialog (const juce::String& name)
{
    auto window = std::make_unique<juce::AlertWindow> ("Replace Preset",
                                                       "\"" + shownInMessage (name) + "\" already exists in User. Replace it?",
                                                       juce::MessageBoxIconType::WarningIcon, nullptr);
    window->addButton ("Replace", 1);
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<Quorvel2AudioProcessorEditor> safeThis (this);

    // The keyboard starts on "Cancel": a second Return, pressed before the question was read,
    // keeps the preset.
    dialogs.show (std::move (window), [safeThis, name] (juce::AlertWindow&, int result)
    {
        if (auto* editor = safeThis.getComponent())
            editor->replaceDialogFinished (result, name);
    }, "Cancel");
}

void Quorvel2AudioProcessorEditor::replaceDialogFinished (int result, const juce::String& name)
{
    if (result != 1)
        return;

    if (savePresetOrSayWhyNot (name, "User"))
        refreshPresetBox();
}

void Quorvel2AudioProcessorEditor::showDeletePresetDialog()
{
    auto& presetManager = audioProcessor.presetManager;

    if (presetManager.getCurrentIndex() < 0)
        return;

    const auto message = "Delete \"" + presetManager.getCurrentName() + "\"?";

    auto window = std::make_unique<juce::AlertWindow> ("Delete Preset", message, juce::MessageBoxIconType::WarningIcon, nullptr);
    window->addButton ("Delete", 1);
    window->addButton ("Cancel", 0);

    juce::Component::SafePointer<Quorvel2AudioProcessorEditor> safeThis (this);

    dialogs.show (std::move (window), [safeThis] (juce::AlertWindow&, int result)
    {
        if (auto* editor = safeThis.getComponent())
            editor->deleteDialogFinished (result);
    });
}

void Quorvel2AudioProcessorEditor::deleteDialogFinished (int result)
{
    if (result != 1)
        return;

    audioProcessor.presetManager.deleteCurrent();
    refreshPresetBox();
}

void Quorvel2AudioProcessorEditor::overwriteCurrentPreset()
{
    auto& presetManager = audioProcessor.presetManager;
    const auto current = presetManager.getCurrentPreset();

    // A file may still carry the name that stands for no preset (older versions saved it); it is
    // not overwritten, like no preset at all.
    if (current.name.isEmpty() || current.name == PresetManager::unsavedName)
        return;

    if (savePresetOrSayWhyNot (current.name, current.folder.isEmpty() ? juce::String ("User") : current.folder))
        refreshPresetBox();
}

bool Quorvel2AudioProcessorEditor::savePresetOrSayWhyNot (const juce::String& name, const juce::String& folder)
{
    // The preset manager holds the rules; asked again only to say which one the name broke.
    // Nothing else is touched on failure: the box keeps what it shows, edited mark included.
    if (audioProcessor.presetManager.savePreset (name, folder))
        return true;

    auto reason = PresetManager::whyNameIsRefused (name);

    // The folder comes from the current preset, which a host's stored state may have named.
    if (reason.isEmpty())
    {
        const auto folderReason = PresetManager::whyFolderNameIsRefused (folder);

        if (folderReason.isNotEmpty())
            reason = "The folder name \"" + shownInMessage (folder) + "\" cannot be used: " + folderReason;
    }

    if (reason.isEmpty())
        reason = "The preset file could not be written.";

    showPresetNotSavedMessage (name, reason);
    return false;
}

void Quorvel2AudioProcessorEditor::showPresetNotSavedMessage (const juce::String& name, const juce::String& reason)
{
    auto window = std::make_unique<juce::AlertWindow> ("Preset Not Saved",
                                                       "\"" + shownInMessage (name) + "\" was not saved.\n" + reason,
                                                       juce::MessageBoxIconType::NoIcon, this);
    window->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    // Drawn like the preset bar it answers for. The window lays its text out with its colours
    // when the look-and-feel changes, so the colours come first.
    window->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (LookPreset::displayColour));
    window->setColour (juce::AlertWindow::textColourId, juce::Colour (LookPreset::textColour));
    window->setColour (juce::AlertWindow::outlineColourId, juce::Colour (LookPreset::outlineColour));
    window->setLookAndFeel (&lookPreset);

    dialogs.show (std::move (window), nullptr);
}

void Quorvel2AudioProcessorEditor::resetToDefaults()
{
    auto& apvts = audioProcessor.apvts;

    // A state with no parameter values makes every parameter fall back to its default. The
    // preset manager's lock keeps a host saving state meanwhile from pairing the defaults with
    // the old preset's name and snapshot.
    {
        const juce::ScopedLock presetLock (audioProcessor.presetManager.getLock());
        replaceParameterState (apvts, juce::ValueTree (apvts.state.getType()));
        audioProcessor.presetManager.clearCurrentPreset();
    }

    audioProcessor.clearUndoHistory();
    refreshPresetBox();
}
