#include "ParameterState.h"

void replaceParameterState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState)
{
    apvts.replaceState (newState);

    static const juce::Identifier idProperty ("id"), valueProperty ("value");

    for (auto child : apvts.state)
        if (! child.hasProperty (valueProperty))
            if (auto* parameter = apvts.getParameter (child.getProperty (idProperty).toString()))
                child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
}
