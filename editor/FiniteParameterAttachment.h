#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The link between one parameter and one control, for the editor's knobs, ribbons and switches.
//
// It differs from JUCE's own attachments in two ways:
// - The control shows the value the parameter holds, never the value it was told. A host may set
//   NaN or an infinity; the parameter falls back to its default, but JUCE still hands what it was
//   told to every listener (an infinity already mapped into range). A slider given NaN never finds
//   it equal to its own value and would post the same update again and again (the message thread
//   never rests), the knob's drawing would convert it to int, and a control left where it was
//   would stay wrong even when the host's next value is that default (no change is announced
//   then). So every update reads the parameter's own value; a value that is not finite is never
//   passed on.
// - An edit's undo step is opened through the processor, under the lock that guards the parameter
//   tree's state and undo history against a host saving or restoring on another thread; JUCE's
//   attachment would call the undo manager directly.
class FiniteParameterAttachment
{
public:
    // onValue receives the parameter's new value (in its own range) on the message thread;
    // beginUndoStep is called whenever an edit starts.
    FiniteParameterAttachment (juce::RangedAudioParameter& parameter,
                               std::function<void (float)> onValue,
                               std::function<void()> beginUndoStep);

    void sendInitialUpdate();

    void beginGesture();
    void setValueAsPartOfGesture (float newValue);
    void endGesture();
    void setValueAsCompleteGesture (float newValue);

private:
    std::function<void()> beginUndoStep;
    juce::ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteParameterAttachment)
};
