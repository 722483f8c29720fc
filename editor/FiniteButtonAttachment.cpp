/*
 * Keeps a toggle button and an on/off parameter in step in both directions. Parameter changes
 * arrive through setValue and clicks leave through buttonClicked. The ignoreCallbacks flag stops a
 * value pushed by the parameter from being sent back to it as a new edit.
 */
#include "FiniteButtonAttachment.h"

FiniteButtonAttachment::FiniteButtonAttachment (juce::RangedAudioParameter& parameter,
                                                juce::Button& buttonToControl,
                                                std::function<void()> beginUndoStep)
    : button (buttonToControl),
      attachment (parameter, [this] (float f) { setValue (f); }, std::move (beginUndoStep))
{
    // The initial value is shown before the listener is added, so it cannot count as a click.
    attachment.sendInitialUpdate();
    button.addListener (this);
}

FiniteButtonAttachment::~FiniteButtonAttachment()
{
    button.removeListener (this);
}

void FiniteButtonAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void FiniteButtonAttachment::buttonClicked (juce::Button*)
{
    // A click maps the toggle state to 1 or 0 and commits it as one complete gesture, and so as
    // one undo step.
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
