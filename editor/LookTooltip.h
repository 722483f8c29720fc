#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The panel's tooltip, shared by every control look: white text, centred in at most two lines, on
// the colour the context starts with (opaque black when JUCE paints a tooltip window).
void drawLookTooltip (juce::Graphics& g, const juce::String& text, int width, int height);
