/*
 * Tests the processor's fixed identity and program handling, which output layouts it accepts, the
 * state it starts in, how it finds its one voice on prepare, how its parameter pointers behave
 * across a state restore, and how it handles editors being created and destroyed. Each test builds
 * its processors inside a ScopedTemporaryHome, and the preset library they read and write belongs
 * to that scope. StartsWithTheFirstPresetAndNoUndoHistory depends on this: presets saved by one
 * instance are loaded by the next instance built in the same scope.
 */
#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

using namespace processor_test;

TEST (Processor, IdentityProgramsAndMidi)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    EXPECT_EQ (processor.getName(), juce::String ("Quorvel2"));
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // There is only one program, so 3 is out of range: the current program stays 0, and every
    // index, even 7, is named "Default".
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), juce::String ("Default"));
    EXPECT_EQ (processor.getProgramName (7), juce::String ("Default"));

    // The processor has no input bus and one stereo bus named Output. Its 31 parameters match the
    // preset snapshot size and the restored tree size that other tests check.
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (processor.getParameters().size(), 31);
}

TEST (Processor, AcceptsMonoOrStereoOutputOnly)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    struct Case { juce::AudioChannelSet output; bool withOutputBus; juce::AudioChannelSet input; bool accepted; };
    // Only the output bus decides. Mono and stereo pass, and so does stereo beside a 5.1 input.
    // 5.1, quad, a disabled set and a layout with no output bus at all fail.
    const Case cases[] {
        { juce::AudioChannelSet::mono(),         true,  {},                                true },
        { juce::AudioChannelSet::stereo(),       true,  {},                                true },
        { juce::AudioChannelSet::stereo(),       true,  juce::AudioChannelSet::create5point1(), true }, // inputs not examined
        { juce::AudioChannelSet::create5point1(), true, {},                                false },
        { juce::AudioChannelSet::quadraphonic(), true,  {},                                false },
        { {},                                    true,  {},                                false },
        { {},                                    false, {},                                false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (c.withOutputBus)
            layout.outputBuses.add (c.output);
        // A default-constructed AudioChannelSet is disabled, so those cases add no input bus.
        if (! c.input.isDisabled())
            layout.inputBuses.add (c.input);

        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.output.getDescription() << " / output bus " << c.withOutputBus;
    }
}

TEST (Processor, StartsAtTheDefaultsWithAnEmptyLibrary)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    // getValue and getDefaultValue are both normalised to 0…1, so they can be compared directly
    // for every parameter.
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        EXPECT_FLOAT_EQ (parameter->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
    }

    EXPECT_EQ (parameterValue (processor, "B Button"), 0.0f);
    EXPECT_EQ (parameterValue (processor, "A Button"), 1.0f);

    // With nothing saved, the current preset has an empty name, index -1 and an empty snapshot.
    const auto current = processor.presetManager.getCurrentPreset();
    EXPECT_TRUE (current.name.isEmpty());
    EXPECT_EQ (current.index, -1);
    EXPECT_TRUE (current.snapshot.isEmpty());
}

TEST (Processor, StartsWithTheFirstPresetAndNoUndoHistory)
{
    ScopedTemporaryHome home;

    {
        // This author instance is destroyed at the closing brace, before the second one is built.
        // So the second instance sees only what was saved to the library. Alpha is saved with
        // Volume -12 and Pitch Range 4; Beta with Volume 3.
        Quorvel2AudioProcessor author;
        setParameter (author, "Volume", -12.0f);
        setParameter (author, "Pitch Range", 4.0f);
        ASSERT_TRUE (author.presetManager.savePreset ("Alpha", "Factory"));
        setParameter (author, "Volume", 3.0f);
        ASSERT_TRUE (author.presetManager.savePreset ("Beta", "Factory"));
    }

    Quorvel2AudioProcessor processor;
    // -12 and not 3: the new instance loads the first preset, Alpha, and not the last one saved.
    EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), -12.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Pitch Range"), 4.0f);
    EXPECT_EQ (processor.presetManager.getCurrentName(), juce::String ("Alpha"));
    EXPECT_EQ (processor.presetManager.getSnapshot().size(), 31);
    // Loading the first preset during construction leaves no step to undo.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST (Processor, PrepareFindsTheSynthesisersOneVoice)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    // Before prepareToPlay no voice is prepared. The synthesiser holds exactly one voice and one
    // SynthSound.
    EXPECT_EQ (processor.getPreparedVoice(), nullptr);
    EXPECT_EQ (processor.getSynthesiser().getNumVoices(), 1);
    EXPECT_EQ (processor.getSynthesiser().getNumSounds(), 1);
    EXPECT_NE (dynamic_cast<SynthSound*> (processor.getSynthesiser().getSound (0).get()), nullptr);

    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getPreparedVoice(), processor.getSynthesiser().getVoice (0));
    EXPECT_NE (processor.getPreparedVoice(), nullptr);

    // A second prepare, at a different rate and block size, still resolves to voice 0.
    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor.getPreparedVoice(), processor.getSynthesiser().getVoice (0));
}

TEST (Processor, ParameterPointersFollowTheTreeAcrossStateRestores)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;

    // volumeParam is the tree's raw atomic for Volume. After the restore it must be the same
    // pointer, reading the saved -20 rather than the 5 set after the save.
    auto* before = processor.volumeParam;
    ASSERT_EQ (before, processor.apvts.getRawParameterValue ("Volume"));

    juce::MemoryBlock block;
    setParameter (processor, "Volume", -20.0f);
    processor.getStateInformation (block);
    setParameter (processor, "Volume", 5.0f);
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (processor.volumeParam, before);
    EXPECT_FLOAT_EQ (processor.volumeParam->load(), -20.0f);
}

TEST (Processor, EditorsComeAndGoWithoutChangingTheProcessor)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    // This value is set before any editor exists. Creating and destroying two editors must leave
    // it unchanged.
    setParameter (processor, "Filter Drive", 7.0f);

    for (int i = 0; i < 2; ++i)
    {
        // The unique_ptr deletes each editor at the end of its iteration, so the second editor is
        // built only after the first is gone.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
    }

    EXPECT_FLOAT_EQ (parameterValue (processor, "Filter Drive"), 7.0f);
}
