#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The link between one parameter and one control, for the editor's knobs, ribbons and switches.
//
// It differs from JUCE's own attachments in two ways:
// - A value that is not finite never reaches the control. A host may set NaN; the parameter
//   itself falls back to its default, but JUCE still hands the NaN it was told to every listener.
//   A slider given NaN never finds it equal to its own value and would post the same update
//   again and again (the message thread never rests), and the knob's drawing would convert it to
//   int. The control stays where it was instead.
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
