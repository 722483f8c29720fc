#pragma once

#include "FiniteParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Attaches a toggle button to an on/off parameter as JUCE's button attachment does: a click is
// one undo step. It shows the value the parameter holds, whatever it was told (FiniteParameterAttachment).
class FiniteButtonAttachment : private juce::Button::Listener
{
public:
    FiniteButtonAttachment (juce::RangedAudioParameter& parameter,
                            juce::Button& button,
                            std::function<void()> beginUndoStep);
    ~FiniteButtonAttachment() override;

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    FiniteParameterAttachment attachment;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteButtonAttachment)
};
