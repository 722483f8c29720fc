#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The round push-button face shared by the toggle buttons and the interrupt button: the face image
// stretched over the button, and, while the button counts as pressed, a tinted glass overlay.
struct LookButtonOverlayColours
{
    juce::Colour fill;        // the ellipse's tint
    juce::Colour highlight;   // centre of the radial highlight, fading to transparent
    juce::Colour outline;     // thin rim of the ellipse
};

void drawLookButtonFace (juce::Graphics& g, const juce::Image& face, int width, int height,
                         bool drawOverlay, const LookButtonOverlayColours& colours);
