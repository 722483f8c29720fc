#pragma once

#include <juce_graphics/juce_graphics.h>

// The panel's images, each drawn from scratch by code. Sizes and frame layouts are what the
// editor's controls expect of them.
namespace art
{
    // 948 x 606 dark brushed-metal panel texture, opaque (written as JPEG).
    juce::Image drawPanelTexture();

    // A rotary-knob filmstrip: frameCount square frames of frameSize pixels, stacked top to bottom
    // (vertical) or left to right. Frame 0 shows the minimum, the last frame the maximum.
    juce::Image drawKnobStrip (int frameSize, int frameCount, bool vertical);

    // 56 x 112 two-state switch: off in the upper half, on in the lower half.
    juce::Image drawToggleSwitch();

    // 425 x 425 round push-button face on a transparent square, dark or light grey.
    juce::Image drawButtonFace (bool lightGrey);

    // 1331 x 213 touch ribbon, opaque from edge to edge: the span that plays runs from 10 % to 80 %
    // of the width, the end zones beyond it hold the lowest and the highest value.
    juce::Image drawRibbon();

    // 23 x 713 LED filmstrip: 31 frames of 23 x 23 from dark to fully lit.
    juce::Image drawLedStrip();
}
