#include "EditorTestSupport.h"

#include <atomic>
#include <thread>

using namespace editortest;

namespace
{
using StateThreading = EditorFixture;
} // namespace

// A host saving and restoring the state on its own thread (as the processor allows) while the
// player works the editor on the message thread: preset steps, resets, edits, undo and redo. The
// undo history belongs to the parameter tree's state; neither side may corrupt it, crash or
// deadlock, and the instance keeps its presets and plays afterwards.
TEST_F (StateThreading, HostStateOnItsOwnThreadWhileTheEditorUndoesAndStepsPresets)
{
    auto& presets = processor->presetManager;
    auto* drive = childWithTooltip<juce::Slider> (*editor, "Filter Drive");
    ASSERT_NE (drive, nullptr);

    drive->setValue (2.0, juce::sendNotificationSync);
    ASSERT_TRUE (presets.savePreset ("A", "User"));
    drive->setValue (8.0, juce::sendNotificationSync);
    ASSERT_TRUE (presets.savePreset ("B", "User"));

    juce::MemoryBlock project;
    processor->getStateInformation (project);

    constexpr int hostRounds = 3000;
    std::atomic<bool> hostDone { false };
    std::atomic<int> hostCalls { 0 };

    std::thread host ([&]
    {
        for (int i = 0; i < hostRounds; ++i)
        {
            if (i % 4 != 3)
            {
                juce::MemoryBlock block;
                processor->getStateInformation (block);
            }
            else
            {
                processor->setStateInformation (project.getData(), (int) project.getSize());
            }

            ++hostCalls;
        }

        hostDone = true;
    });

    const juce::KeyPress ctrlZ { 'z', juce::ModifierKeys::ctrlModifier, 0 };
    const juce::KeyPress ctrlY { 'y', juce::ModifierKeys::ctrlModifier, 0 };
    int editorSteps = 0;

    for (; ! hostDone.load(); ++editorSteps)
    {
        // An edit as a drag makes it (its own undo step), left for the host's copy of the state
        // to record, then walked back and forth; every few steps a preset step or a reset.
        processor->beginUndoTransaction();
        drive->setValue (1.0 + (editorSteps % 9), juce::sendNotificationSync);
        editor->keyPressed (ctrlZ);
        editor->keyPressed (ctrlY);

        switch (editorSteps % 8)
        {
            case 0: editor->selectNextPreset(); break;
            case 3: editor->selectPreviousPreset(); break;
            case 6: editor->resetToDefaults(); break;
            default: break;
        }

        // The tree's own flush of edits (a timer on this thread) gets to run too.
        juce::dispatchNextMessageOnSystemQueue (true);
    }

    host.join();

    EXPECT_EQ (hostCalls.load(), hostRounds);
    EXPECT_GT (editorSteps, 0);

    // The library and the instance are intact.
    ASSERT_EQ (presets.getNumPresets(), 2);
    ASSERT_TRUE (presets.loadPreset (0));
    EXPECT_NEAR (drive->getValue(), 2.0, 1.0e-3);
    EXPECT_FALSE (processor->undoManager.canUndo());
}
