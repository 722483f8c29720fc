#include "FiniteParameterAttachment.h"

#include <cmath>

FiniteParameterAttachment::FiniteParameterAttachment (juce::RangedAudioParameter& parameter,
                                                      std::function<void (float)> onValue,
                                                      std::function<void()> beginUndoStepToUse)
    : beginUndoStep (std::move (beginUndoStepToUse)),
      attachment (parameter,
                  [&parameter, onValue = std::move (onValue)] (float)
                  {
                      // What the parameter holds, not what it was told: they differ when the told
                      // value could not be held (or a newer one came since).
                      const auto value = parameter.convertFrom0to1 (parameter.getValue());

                      if (std::isfinite (value) && onValue != nullptr)
                          onValue (value);
                  },
                  nullptr) // the undo steps are opened through beginUndoStep instead
{
}

void FiniteParameterAttachment::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
}

void FiniteParameterAttachment::beginGesture()
{
    if (beginUndoStep != nullptr)
        beginUndoStep();

    attachment.beginGesture();
}

void FiniteParameterAttachment::setValueAsPartOfGesture (float newValue)
{
    attachment.setValueAsPartOfGesture (newValue);
}

void FiniteParameterAttachment::endGesture()
{
    attachment.endGesture();
}

void FiniteParameterAttachment::setValueAsCompleteGesture (float newValue)
{
    if (beginUndoStep != nullptr)
        beginUndoStep();

    attachment.setValueAsCompleteGesture (newValue);
}
