#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "PresetEntry.h"

// The preset library: preset files in category folders below the presets root, the sorted list
// of them, the current preset and a snapshot of the parameter values taken when it was loaded or
// saved.
//
// Threads: the editor calls everything on the message thread; the processor's host-state
// functions may run on another thread and use the current-preset accessors. The current name,
// folder, index, snapshot and the list are guarded by an internal lock (recursive; never taken
// on the audio thread, which must not call this class at all). Lock order: this manager's lock
// before the parameter tree's own lock. Code that must see or change the current preset together
// with the parameter tree in one step (the host state) may hold getLock() around both.
//
// Rescans happen only on the thread that constructs the manager (the processor's constructor)
// and on the message thread, so the message thread may read getPresets() without the lock; any
// other thread goes through the locked accessors.
class PresetManager
{
public:
    // Name shown, and stored in the host state, when no preset is current.
    static constexpr const char* unsavedName = "-- unsaved --";

    // Creates the presets root with "Factory" and "User", moves loose preset files into "Factory",
    // scans the library and loads the first preset, if any, into the tree.
    explicit PresetManager (juce::AudioProcessorValueTreeState& treeToManage);
    ~PresetManager();

    //==============================================================================================
    // Library on disk (class-level: no instance needed).

    // <user application data>/Audio/Presets/Marrowick/Quorvel2, computed afresh on every call.
    static juce::File getPresetsRoot();

    // The category folder of that name (the root's child); nothing is created.
    static juce::File getPresetFolder (const juce::String& folderName);

    // Moves preset files lying loose in the root into "Factory", replacing files of the same name.
    static void moveLoosePresetsToFactory();

    // Order of preset files within a folder: file names without extension, case ignored.
    static bool compareByFileStem (const juce::File& a, const juce::File& b);

    // True when a preset of this name stays a plain file directly inside its folder: not empty,
    // not "-- unsaved --" (the name shown for no preset), no path separator, not "." or "..",
    // nothing the platform would read as an absolute path, and the file name (name and
    // extension, in UTF-8 bytes) within the file system's limit.
    // savePreset refuses anything else.
    static bool isUsableName (const juce::String& name);

    // Why isUsableName refuses this name, as a short sentence for the person who typed it; empty
    // when the name is usable.
    static juce::String whyNameIsRefused (const juce::String& name);

    // The same for the name of a category folder, which carries no extension; empty when
    // savePreset accepts the folder.
    static juce::String whyFolderNameIsRefused (const juce::String& folderName);

    //==============================================================================================
    // The list.

    // Rebuilds the list (folders by name, then files by name, case ignored) and finds the current
    // preset in it again by exact name and folder.
    void scanPresets();

    // The list in scan order; index + 1 is the preset's item id in the editor. The array object
    // itself stays the same for the manager's lifetime (its entries change with every scan), so a
    // pointer to it stays valid. Message thread only; other threads use getNumPresets/getPreset.
    const juce::Array<PresetEntry>& getPresets() const noexcept { return presets; }

    int getNumPresets() const;
    PresetEntry getPreset (int index) const; // a default entry when index is outside the list

    //==============================================================================================
    // Preset operations (message thread, and the constructor).

    // Loads the preset at that index into the tree (clearing the undo history), makes it current
    // and takes the snapshot. Returns false, changing nothing, when the index is outside the list,
    // the file is unreadable or not XML, or its root is not this tree's type (case ignored).
    bool loadPreset (int index);

    // Writes the tree's state as <folder>/<name>.qvrl, makes it current, takes the snapshot and
    // rescans. Returns false and changes nothing when the name is empty, when the name or folder
    // is refused (whyNameIsRefused, whyFolderNameIsRefused), or when the file could not be
    // written whole; an existing file of that name then keeps its bytes.
    bool savePreset (const juce::String& name, const juce::String& folder);

    // Step through the list with wrap-around; from no current preset, previous gives the last and
    // next the first. A failed load leaves the current preset where it was.
    void loadPrevious();
    void loadNext();

    // Deletes the current preset's file, leaves no preset current and clears the snapshot; the
    // parameters keep their values. Does nothing when no listed preset is current.
    void deleteCurrent();

    // Makes the pair current without reading any file; the index is found by exact name and
    // folder, or -1. The snapshot is left alone.
    void setCurrentPreset (const juce::String& name, const juce::String& folder);

    // Leaves no preset current and clears the snapshot (the editor's reset).
    void clearCurrentPreset();

    // Records every parameter's normalised value, in the processor's parameter order.
    void takeSnapshot();

    // True when some parameter differs from the snapshot by more than 1e-6 (normalised). False
    // with an empty snapshot. Allocates nothing.
    bool isModified() const;

    //==============================================================================================
    // Current preset: thread-safe accessors.

    // The current name, or "-- unsaved --" when there is none.
    juce::String getCurrentName() const;

    // The current name as it is, empty when there is none.
    juce::String getCurrentPresetName() const;

    juce::String getCurrentFolder() const;
    int getCurrentIndex() const;

    juce::Array<float> getSnapshot() const;
    void setSnapshot (const juce::Array<float>& values);

    // Everything about the current preset, read in one locked step.
    struct CurrentPreset
    {
        juce::String name;   // empty when there is none
        juce::String folder;
        int index = -1;
        juce::Array<float> snapshot;
    };

    CurrentPreset getCurrentPreset() const;

    // For the host-state restore: setCurrentPreset, then, when snapshotValues is not empty, makes
    // it the snapshot; both in one locked step.
    void restoreCurrentPreset (const juce::String& name,
                               const juce::String& folder,
                               const juce::Array<float>& snapshotValues);

    // The lock guarding the current preset and the list. Hold it around a composite step that
    // must not interleave with preset operations on another thread (take it before any lock of
    // the parameter tree).
    const juce::CriticalSection& getLock() const noexcept { return lock; }

private:
    static juce::Array<juce::File> findPresetFiles (const juce::File& folder);
    void findCurrentInList();

    juce::AudioProcessorValueTreeState& apvts;
    const juce::Identifier stateType;

    juce::CriticalSection lock;
    juce::Array<PresetEntry> presets;
    int currentIndex = -1;
    juce::String currentName;
    juce::String currentFolder;
    juce::Array<float> snapshot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
