#include <gtest/gtest.h>
#include "ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
// A state (preset or host block) that leaves out "Decay", taken while every parameter is at its
// default except Volume, so loading it changes a value and leaves Decay where it already is.
std::unique_ptr<juce::XmlElement> stateWithoutDecay (Quorvel2AudioProcessor& processor)
{
    setParameter (processor, "Volume", -6.0f);
    auto xml = processor.apvts.copyState().createXml();
    setParameter (processor, "Volume", 0.0f);

    for (auto* child : xml->getChildIterator())
        if (child->getStringAttribute ("id") == "Decay")
        {
            xml->removeChildElement (child, true);
            break;
        }

    return xml;
}

// One knob drag on Decay whose steps reach the tree over two of its periodic flushes, then undo.
float decayAfterDragAndUndo (Quorvel2AudioProcessor& processor)
{
    processor.undoManager.beginNewTransaction();
    setParameter (processor, "Decay", 1.5f);
    processor.apvts.copyState();
    setParameter (processor, "Decay", 2.5f);
    processor.apvts.copyState();
    processor.undoManager.undo();
    return parameterValue (processor, "Decay");
}
} // namespace

// Whatever replaces the parameter state, an edit made afterwards must undo back to the value the
// state left, also for a parameter the state did not mention.
TEST (ParameterState, EditAfterLoadingAStateThatOmitsAParameterUndoesToItsValue)
{
    ScopedTemporaryHome home;

    {
        SCOPED_TRACE ("preset file");
        Quorvel2AudioProcessor processor;
        const auto file = PresetManager::getPresetFolder ("Factory").getChildFile ("Sparse.qvrl");
        ASSERT_TRUE (stateWithoutDecay (processor)->writeTo (file));
        processor.presetManager.scanPresets();
        ASSERT_TRUE (processor.presetManager.loadPreset (0));
        processor.undoManager.clearUndoHistory();

        EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), -6.0f);
        EXPECT_FLOAT_EQ (decayAfterDragAndUndo (processor), 0.5f);
        file.deleteFile();
    }
    {
        SCOPED_TRACE ("host state block");
        Quorvel2AudioProcessor processor;
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*stateWithoutDecay (processor), block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        processor.undoManager.clearUndoHistory();

        EXPECT_FLOAT_EQ (parameterValue (processor, "Volume"), -6.0f);
        EXPECT_FLOAT_EQ (decayAfterDragAndUndo (processor), 0.5f);
    }
}
