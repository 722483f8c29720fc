#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the rotary knobs: one frame of the knob filmstrip chosen from the slider's value. It is
// the editor's own look-and-feel, so it also draws the tooltip window.
class LookKnob : public juce::LookAndFeel_V4
{
public:
    LookKnob();
    ~LookKnob() override = default;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    // The filmstrip frame shown for a value: the minimum shows frame 0, the maximum the last
    // frame, and anything above the minimum at least frame 1.
    static int frameForValue (double value, double minimum, double maximum, int numFrames);

private:
    // Decoded once and held for the look's lifetime: JUCE's image cache lets go of an image that
    // nobody holds after a few idle seconds, and decoding it again would stall the next paint.
    const juce::Image filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookKnob)
};
