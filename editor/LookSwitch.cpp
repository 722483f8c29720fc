/*
 * Paints the two-state switches from one image holding both states stacked, loaded through JUCE's
 * image cache when the look is built. The tooltip is drawn by the panel's shared tooltip function.
 */
#include "LookSwitch.h"
#include "LookTooltip.h"

#include <BinaryData.h>

LookSwitch::LookSwitch()
    : switchImage (juce::ImageCache::getFromMemory (BinaryData::switch_offon_png, BinaryData::switch_offon_pngSize))
{
}

void LookSwitch::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    // Only the toggle state shows: a hardware switch has no hover or pressed look.
    const auto& image = switchImage;

    // A failed decode leaves the image invalid and the switch is simply not painted.
    if (! image.isValid())
        return;

    const bool on = button.getToggleState();
    // For an image 110 pixels tall, half is 55: off draws rows 0 to 54 and on rows 55 to 109, each
    // scaled to the button.
    const int half = image.getHeight() / 2;

    g.drawImage (image, 0, 0, button.getWidth(), button.getHeight(),
                 0, on ? half : 0, image.getWidth(), half);
}

void LookSwitch::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    drawLookTooltip (g, text, width, height);
}
