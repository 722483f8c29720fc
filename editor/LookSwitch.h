#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the two-state switches: the upper (off) or lower (on) half of the switch image.
class LookSwitch : public juce::LookAndFeel_V4
{
public:
    LookSwitch();
    ~LookSwitch() override = default;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    // Decoded once and held for the look's lifetime: JUCE's image cache lets go of an image that
    // nobody holds after a few idle seconds, and decoding it again would stall the next paint.
    const juce::Image switchImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookSwitch)
};
