#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

#include <atomic>
#include <thread>

using namespace processor_test;

namespace
{
// The normalised "Volume" of a written block and the snapshot value stored with it.
struct VolumePair
{
    bool found = false;
    float normalised = 0.0f;
    float snapshot = 0.0f;
    juce::String name;
};

VolumePair volumePairOf (Quorvel2AudioProcessor& processor, const juce::MemoryBlock& block)
{
    VolumePair pair;
    const auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8,
                                                             (int) block.getSize() - 9));
    if (xml == nullptr)
        return pair;

    auto* volume = xml->getChildByAttribute ("id", "Volume");
    auto* snapshot = xml->getChildByName ("PresetSnapshot");

    if (volume == nullptr || snapshot == nullptr || ! snapshot->hasAttribute ("p0"))
        return pair;

    pair.found = true;
    pair.normalised = processor.apvts.getParameter ("Volume")->convertTo0to1 ((float) volume->getDoubleAttribute ("value"));
    pair.snapshot = (float) snapshot->getDoubleAttribute ("p0");
    pair.name = xml->getStringAttribute ("currentPresetName");
    return pair;
}
} // namespace

// A host saving and restoring its project on its own thread while the editor loads and saves
// presets on the message thread. Every load, save and restore sets the parameters and the
// snapshot together and nobody edits in between, so every block the host gets must hold a
// snapshot that matches its own parameter values: a block pairing one preset's values with
// another's snapshot would come back as a modified sound. Neither side may deadlock.
TEST (HostStateThreading, BlocksWrittenWhileTheEditorLoadsAndSavesArePairedWithTheirSnapshot)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    setParameter (processor, "Volume", -10.0f);
    ASSERT_TRUE (processor.presetManager.savePreset ("A", "User"));
    setParameter (processor, "Volume", 5.0f);
    ASSERT_TRUE (processor.presetManager.savePreset ("B", "User"));

    // A project saved elsewhere, with its own sound and matching snapshot.
    setParameter (processor, "Volume", -30.0f);
    ASSERT_TRUE (processor.presetManager.savePreset ("Project", "Elsewhere"));
    juce::MemoryBlock project;
    processor.getStateInformation (project);
    ASSERT_TRUE (processor.presetManager.getPresetFolder ("Elsewhere").deleteRecursively());
    processor.presetManager.scanPresets();
    ASSERT_EQ (processor.presetManager.getNumPresets(), 2);

    std::atomic<bool> hostDone { false };
    std::atomic<int> mismatched { 0 };
    std::atomic<int> unreadable { 0 };
    juce::String firstMismatch;

    std::thread host ([&]
    {
        for (int i = 0; i < 1500; ++i)
        {
            if (i % 3 == 2)
            {
                processor.setStateInformation (project.getData(), (int) project.getSize());
                continue;
            }

            juce::MemoryBlock block;
            processor.getStateInformation (block);
            const auto pair = volumePairOf (processor, block);

            if (! pair.found)
                ++unreadable;
            else if (std::abs (pair.normalised - pair.snapshot) > 1.0e-6f && mismatched++ == 0)
                firstMismatch = pair.name + ": volume " + juce::String (pair.normalised) + ", snapshot " + juce::String (pair.snapshot);
        }

        hostDone = true;
    });

    for (int i = 0; ! hostDone.load(); ++i)
    {
        auto& presets = processor.presetManager;

        switch (i % 3)
        {
            case 0: presets.loadPreset (0); break;
            case 1: presets.loadPreset (1); break;
            default: presets.savePreset ("Saved", "User"); break;
        }
    }

    host.join();

    EXPECT_EQ (unreadable.load(), 0);
    EXPECT_EQ (mismatched.load(), 0) << firstMismatch;

    // The library is intact: A and B kept their sounds.
    ASSERT_TRUE (processor.presetManager.loadPreset (0));
    EXPECT_EQ (processor.presetManager.getCurrentName(), juce::String ("A"));
    EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), -10.0f);
    ASSERT_TRUE (processor.presetManager.loadPreset (1));
    EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), 5.0f);
}
