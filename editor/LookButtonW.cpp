/*
 * Paints the interrupt button's face in place of its text, with a grey overlay only while the
 * button is held down, and passes tooltips to the shared tooltip drawer.
 */
#include "LookButtonW.h"
#include "LookButtonFace.h"
#include "LookTooltip.h"

#include <BinaryData.h>

LookButtonW::LookButtonW()
    : face (juce::ImageCache::getFromMemory (BinaryData::buttonW_png, BinaryData::buttonW_pngSize))
{
}

void LookButtonW::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Held down means the mouse is pressing it now; hovering alone shows nothing.
    const bool heldDown = button.getState() == juce::Button::buttonDown;

    // The hover and pressed flags passed in are ignored; the button's own state decides whether
    // the overlay is drawn.
    drawLookButtonFace (g, face, button.getWidth(), button.getHeight(), heldDown,
                        { juce::Colour (0xCC808080), juce::Colour (0x33FFFFFF), juce::Colour (0x26FFFFFF) });
}

void LookButtonW::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    drawLookTooltip (g, text, width, height);
}
