#pragma once

#include "FiniteParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Attaches a slider (a knob or a ribbon) to a parameter as JUCE's slider attachment does: the
// slider takes the parameter's range, step, default and texts, and a drag is one undo step. It
// shows the value the parameter holds, whatever it was told (FiniteParameterAttachment).
class FiniteSliderAttachment : private juce::Slider::Listener
{
public:
    FiniteSliderAttachment (juce::RangedAudioParameter& parameter,
                            juce::Slider& slider,
                            std::function<void()> beginUndoStep);
    ~FiniteSliderAttachment() override;

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    FiniteParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteSliderAttachment)
};
