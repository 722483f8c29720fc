#include "LookKnob.h"
#include "LookTooltip.h"

#include <BinaryData.h>
#include <cmath>

LookKnob::LookKnob()
    : filmStrip (juce::ImageCache::getFromMemory (BinaryData::knob100v_png, BinaryData::knob100v_pngSize))
{
}

int LookKnob::frameForValue (double value, double minimum, double maximum, int numFrames)
{
    if (numFrames <= 1 || ! (maximum > minimum))
        return 0;

    // Limited before the conversion to int, which is undefined for a value that is not finite or
    // beyond int's range; a value that is not a number shows the first frame.
    const double proportion = (value - minimum) / (maximum - minimum);
    const double position = std::ceil (proportion * (double) (numFrames - 1));

    if (! (position > 0.0))
        return 0;

    return (int) juce::jmin (position, (double) (numFrames - 1));
}

void LookKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                 float, float, float, juce::Slider& slider)
{
    const auto& image = filmStrip;

    if (! image.isValid())
        return;

    // The frame follows the value itself, not the skewed slider position.
    const int frameSize = image.getWidth();
    const int numFrames = image.getHeight() / frameSize;
    const int frame = frameForValue (slider.getValue(), slider.getMinimum(), slider.getMaximum(), numFrames);

    // The artwork's knob sits a pixel off centre, hence the one-pixel shift up and left.
    const float halfW = (float) width * 0.5f;
    const float halfH = (float) height * 0.5f;
    const float radius = juce::jmin (halfW, halfH);
    const int left = (int) ((float) x + halfW - radius - 1.0f);
    const int top  = (int) ((float) y + halfH - radius - 1.0f);
    const int side = 2 * (int) radius;

    juce::Graphics::ScopedSaveState state (g);

    if (! slider.isEnabled())
        g.setOpacity (0.35f);

    g.drawImage (image, left, top, side, side, 0, frame * frameSize, frameSize, frameSize);
}

void LookKnob::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    drawLookTooltip (g, text, width, height);
}
