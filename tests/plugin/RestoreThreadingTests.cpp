#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

#include <atomic>
#include <thread>

using namespace processor_test;

// A host restoring, on its own thread and over and over, a block that lacks half of the
// parameters (an older project, a hand-made block), while the player moves exactly those
// parameters on the message thread and its loop runs (the parameter tree's timer writes their
// values into the tree there), and the audio thread renders. Nothing may write the tree outside
// its lock: under ThreadSanitizer any such write is a reported race, and in a plain build it can
// corrupt the tree's listener list.
TEST (RestoreThreading, BlocksLackingParametersRestoredWhileTheMessageThreadMovesThem)
{
    ScopedTemporaryHome home;
    Quorvel2AudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    auto xml = processor.apvts.copyState().createXml();
    juce::Array<juce::RangedAudioParameter*> missing;

    for (int i = xml->getNumChildElements(); --i >= 0;)
    {
        auto* child = xml->getChildElement (i);

        if (i % 2 == 1)
        {
            missing.add (processor.apvts.getParameter (child->getStringAttribute ("id")));
            xml->removeChildElement (child, true);
        }
    }

    ASSERT_GE (missing.size(), 15);
    ASSERT_FALSE (missing.contains (nullptr));

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);

    constexpr int restores = 1500;
    std::atomic<bool> hostDone { false }, audioRunning { true };

    std::thread host ([&]
    {
        for (int i = 0; i < restores; ++i)
            processor.setStateInformation (block.getData(), (int) block.getSize());

        hostDone = true;
    });

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (audioRunning.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            processor.processBlock (buffer, midi);
        }
    });

    int moves = 0;

    for (; ! hostDone.load(); ++moves)
    {
        auto* parameter = missing[moves % missing.size()];
        parameter->beginChangeGesture();
        const auto proportion = (float) (moves % 7) / 6.0f;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameter->convertFrom0to1 (proportion)));
        parameter->endChangeGesture();

        juce::dispatchNextMessageOnSystemQueue (true);
    }

    host.join();
    audioRunning = false;
    audio.join();

    EXPECT_GT (moves, 0);

    // The instance is intact: one last restore gives every missing parameter its default, in the
    // tree and in the next block.
    processor.setStateInformation (block.getData(), (int) block.getSize());
    ASSERT_EQ (processor.apvts.state.getNumChildren(), 31);

    for (auto* parameter : missing)
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getParameterID();

    const auto written = stateOf (processor);
    const auto saved = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (written.getData()) + 8,
                                                               (int) written.getSize() - 9));
    ASSERT_NE (saved, nullptr);

    for (auto* parameter : missing)
        EXPECT_NE (saved->getChildByAttribute ("id", parameter->getParameterID()), nullptr) << parameter->getParameterID();
}
