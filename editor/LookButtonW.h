#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the interrupt button: the light round face, greyed over only while it is held down.
// The face is drawn in place of the text; the V2 background underneath is left as JUCE paints it.
class LookButtonW : public juce::LookAndFeel_V2
{
public:
    LookButtonW();
    ~LookButtonW() override = default;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    // Decoded once and held for the look's lifetime: JUCE's image cache lets go of an image that
    // nobody holds after a few idle seconds, and decoding it again would stall the next paint.
    const juce::Image face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookButtonW)
};
