#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the oscillator buttons and the A and B buttons: the dark round face, with a dark glass
// overlay while the button is on.
class LookButton : public juce::LookAndFeel_V4
{
public:
    LookButton();
    ~LookButton() override = default;

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    // Decoded once and held for the look's lifetime: JUCE's image cache lets go of an image that
    // nobody holds after a few idle seconds, and decoding it again would stall the next paint.
    const juce::Image face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookButton)
};
