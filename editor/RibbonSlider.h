#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A touch ribbon: pressing jumps the value to the touched place, dragging follows, releasing
// returns it to the minimum. Draws its own picture with a red dot at the current value.
class RibbonSlider : public juce::Slider
{
public:
    RibbonSlider();
    ~RibbonSlider() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The value for the event's horizontal position: flat at the minimum left of the active span,
    // at the maximum right of it, linear in between.
    float valueFromX (const juce::MouseEvent& e) const;

    // Called with true on press and with false on release.
    std::function<void (bool)> onTouch;

    // The ends of the span that plays, as fractions of the width.
    float activeStart = 0.1f;
    float activeEnd = 0.8f;

    juce::Image ribbonImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RibbonSlider)
};
