#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Look of the interrupt button: the light round face, greyed over only while it is held down.
// The face is drawn in place of the text; the V2 background underneath is left as JUCE paints it.
class LookButtonW : public juce::LookAndFeel_V2
{
public:
    LookButtonW() = default;
    ~LookButtonW() override = default;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookButtonW)
};
