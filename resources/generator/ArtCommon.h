#pragma once

#include <juce_graphics/juce_graphics.h>

// Shared colours and small helpers of the artwork generator. Every image is drawn with JUCE's
// software renderer so that the same source gives the same pixels on every machine.
namespace art
{
    // The panel's accent: the soft green of the title and of lit indicators.
    const juce::Colour accentGreen { 0xffaae0a0 };
    const juce::Colour ledGreenLit { 0xff7dff95 };
    const juce::Colour ledGreenDark { 0xff16281a };
    const juce::Colour pointerWhite { 0xfff0f1ec };

    inline juce::Image makeTransparentImage (int width, int height)
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    // A point at the given distance from the centre, at an angle measured clockwise from
    // twelve o'clock (the convention of JUCE's arcs).
    inline juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    inline juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
    {
        return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
    }

    // Fills a circle with a linear top-to-bottom gradient, the way light from above falls on it.
    inline void fillLitCircle (juce::Graphics& g, juce::Point<float> centre, float radius,
                               juce::Colour top, juce::Colour bottom)
    {
        g.setGradientFill (juce::ColourGradient (top, centre.x, centre.y - radius,
                                                 bottom, centre.x, centre.y + radius, false));
        g.fillEllipse (circle (centre, radius));
    }

    // A circle outline that is light on its upper half and dark on its lower half: a raised rim.
    inline void strokeLitRim (juce::Graphics& g, juce::Point<float> centre, float radius,
                              float thickness, juce::Colour top, juce::Colour bottom)
    {
        g.setGradientFill (juce::ColourGradient (top, centre.x, centre.y - radius,
                                                 bottom, centre.x, centre.y + radius, false));
        g.drawEllipse (circle (centre, radius), thickness);
    }
}
