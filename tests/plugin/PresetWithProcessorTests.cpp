#include "PresetTestSupport.h"
#include "Quorvel2AudioProcessor.h"

// The whole road with the product's own 31 parameters: a sound saved by one instance is the
// first preset that a new instance loads, every parameter back at its saved value.
TEST (PresetWithProcessor, ASavedSoundIsWhatTheNextInstanceStartsWith)
{
    PresetLibrary library;
    juce::Array<float> saved;

    {
        Quorvel2AudioProcessor first;
        EXPECT_TRUE (first.presetManager.getPresets().isEmpty());
        EXPECT_EQ (first.presetManager.getCurrentName(), juce::String (PresetManager::unsavedName));

        const auto& parameters = first.getParameters();
        ASSERT_EQ (parameters.size(), 31);

        // A different legal value for each parameter (switches and steps snapped to their grid).
        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
            ASSERT_NE (parameter, nullptr);
            const auto normalised = (float) ((i * 7) % 11) / 10.0f;
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameter->convertFrom0to1 (normalised)));
        }

        for (auto* parameter : parameters)
            saved.add (parameter->getValue());

        ASSERT_TRUE (first.presetManager.savePreset ("Everything", "User"));
        EXPECT_EQ (first.presetManager.getSnapshot(), saved);
        EXPECT_FALSE (first.presetManager.isModified());
    }

    Quorvel2AudioProcessor second;
    EXPECT_EQ (second.presetManager.getCurrentName(), juce::String ("Everything"));
    EXPECT_EQ (second.presetManager.getCurrentFolder(), juce::String ("User"));
    EXPECT_FALSE (second.presetManager.isModified());
    EXPECT_FALSE (second.undoManager.canUndo());

    const auto snapshot = second.presetManager.getSnapshot();
    ASSERT_EQ (snapshot.size(), 31);

    for (int i = 0; i < 31; ++i)
    {
        EXPECT_NEAR (snapshot[i], saved[i], 1.0e-6f) << second.getParameters()[i]->getName (64);
        EXPECT_NEAR (second.getParameters()[i]->getValue(), saved[i], 1.0e-6f);
    }
}
