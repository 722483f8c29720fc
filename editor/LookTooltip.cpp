#include "LookTooltip.h"

void drawLookTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // No colour is set before the fill on purpose: the tooltip window's context starts out opaque
    // black, which is the background we want.
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));

    g.setColour (juce::Colours::white);
    g.drawFittedText (text, juce::Rectangle<int> (0, 0, width, height), juce::Justification::centred, 2, 0.0f);
}
