#pragma once

#include <juce_core/juce_core.h>

// File extension of every preset file, dot included. Listings match it without regard to case.
inline const juce::String presetExtension { ".qvrl" };

// One preset known to the PresetManager: the category folder that holds it, its name (the file
// name without extension) and the file itself, exactly as the directory listing produced it.
// Loading reads `path` and deleting deletes it; neither rebuilds the path from folder and name.
struct PresetEntry
{
    juce::String folder;
    juce::String name;
    juce::File path;

    bool operator== (const PresetEntry& other) const
    {
        return folder == other.folder && name == other.name && path == other.path;
    }

    bool operator!= (const PresetEntry& other) const { return ! operator== (other); }
};
