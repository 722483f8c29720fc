/*
 * Paints toggle buttons with the shared face drawer, adding the overlay while the toggle is on,
 * and passes tooltips to the shared tooltip drawer. The face image is decoded once, in the
 * constructor.
 */
#include "LookButton.h"
#include "LookButtonFace.h"
#include "LookTooltip.h"

#include <BinaryData.h>

LookButton::LookButton()
    : face (juce::ImageCache::getFromMemory (BinaryData::button_png, BinaryData::button_pngSize))
{
}

void LookButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // The hover and pressed flags are ignored; only the toggle state changes the look.
    drawLookButtonFace (g, face, button.getWidth(), button.getHeight(), button.getToggleState(),
                        { juce::Colour (0xD9000000), juce::Colour (0x2EFFFFFF), juce::Colour (0x1FFFFFFF) });
}

void LookButton::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    drawLookTooltip (g, text, width, height);
}
