#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include "BareTestProcessor.h"
#include "PresetManager.h"
#include "TestSupport.h"

// A minimal processor holding a parameter tree of the product's state type, with a float whose
// normalised value equals its own value ("Level"), a float with another range ("Drive"), a switch
// and a stepped choice, so preset tests do not depend on the full parameter set.
class PresetTestProcessor : public BareTestProcessor
{
public:
    PresetTestProcessor()
        : apvts (*this, &undoManager, "Quorvel2", createLayout())
    {
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Level", 1 }, "Level",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Drive", 1 }, "Drive",
                                                                 juce::NormalisableRange<float> (0.0f, 10.0f), 2.0f));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Osc1 On/Off", 1 }, "Osc1 On/Off", true));
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "Cluster Preset", 1 }, "Cluster Preset", 0, 5, 0));
        return layout;
    }

    // Value of a parameter in its own range.
    float value (const juce::String& id) { return apvts.getRawParameterValue (id)->load(); }

    void setNormalised (const juce::String& id, float normalised)
    {
        apvts.getParameter (id)->setValueNotifyingHost (normalised);
    }

    // Leaves one undoable action in the tree's history.
    void makeUndoableEdit()
    {
        undoManager.beginNewTransaction();
        apvts.state.setProperty ("touched", juce::Random::getSystemRandom().nextInt(), &undoManager);
    }

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
};

using ParameterValues = std::initializer_list<std::pair<const char*, float>>;

// Writes a preset file the way the product stores one: a root of the given tag with one "PARAM"
// child per listed parameter, values in the parameter's own range.
inline void writePresetFile (const juce::File& file, ParameterValues values, const juce::String& rootTag = "Quorvel2")
{
    juce::XmlElement root (rootTag);

    for (const auto& [id, value] : values)
    {
        auto* param = root.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (root.writeTo (file));
}

// A temporary presets root with helpers to lay out preset files before a manager is built.
struct PresetLibrary
{
    ScopedTemporaryHome home;

    juce::File root() const { return home.getPresetsRoot(); }
    juce::File file (const juce::String& folder, const juce::String& fileName) const
    {
        return root().getChildFile (folder).getChildFile (fileName);
    }

    void add (const juce::String& folder, const juce::String& name, ParameterValues values = { { "Level", 0.25f } }) const
    {
        writePresetFile (file (folder, name + presetExtension), values);
    }

    // Every file below the temporary home, for checking that nothing appeared anywhere.
    juce::StringArray allFiles() const
    {
        juce::StringArray paths;

        for (const auto& f : home.getFolder().findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
            paths.add (f.getRelativePathFrom (home.getFolder()));

        paths.sort (false);
        return paths;
    }
};

inline juce::StringArray listedNames (const PresetManager& manager)
{
    juce::StringArray names;

    for (const auto& entry : manager.getPresets())
        names.add (entry.folder + "/" + entry.name);

    return names;
}
