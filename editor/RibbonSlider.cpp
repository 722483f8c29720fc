#include "RibbonSlider.h"

#include <BinaryData.h>

RibbonSlider::RibbonSlider()
    : ribbonImage (juce::ImageCache::getFromMemory (BinaryData::Ribbon_png, BinaryData::Ribbon_pngSize))
{
}

float RibbonSlider::valueFromX (const juce::MouseEvent& e) const
{
    const float lo = (float) getWidth() * activeStart;
    const float hi = (float) getWidth() * activeEnd;

    float x = (float) e.x;
    x = lo > x ? lo : juce::jmin (hi, x);

    // A ribbon too narrow to have a span has nowhere to play but the minimum.
    const float t = hi > lo ? (x - lo) / (hi - lo) : 0.0f;

    const double minimum = getMinimum();
    const double maximum = getMaximum();
    return (float) ((double) t * (maximum - minimum) + minimum);
}

// The slider's own drag handling is bypassed on purpose: a ribbon jumps, it does not drag by
// increments, and no drag-start/-end gestures or value pop-ups belong to it.
void RibbonSlider::mouseDown (const juce::MouseEvent& e)
{
    if (onTouch)
        onTouch (true);

    setValue (valueFromX (e), juce::sendNotificationAsync);
}

void RibbonSlider::mouseDrag (const juce::MouseEvent& e)
{
    setValue (valueFromX (e), juce::sendNotificationAsync);
}

void RibbonSlider::mouseUp (const juce::MouseEvent&)
{
    if (onTouch)
        onTouch (false);

    setValue (getMinimum(), juce::sendNotificationAsync);
}

void RibbonSlider::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    if (ribbonImage.isValid())
        g.drawImage (ribbonImage, 0, 0, w, h, 0, 0, ribbonImage.getWidth(), ribbonImage.getHeight());

    const double minimum = getMinimum();
    const double maximum = getMaximum();
    const double value = getValue();

    if (! (value > minimum) || ! (maximum > minimum))
        return;

    const float p = (float) ((value - minimum) / (maximum - minimum));
    const float x0 = (float) w * activeStart;
    const float x1 = (float) w * activeEnd;
    const float cx = x0 + p * (x1 - x0);
    // The dot rides on the ribbon's groove, which lies above the picture's middle.
    const float cy = ((float) h * 0.5f) / 1.4f;

    g.setColour (juce::Colour (0xFFFF0000));
    g.fillEllipse (cx - 5.0f, cy - 5.0f, 10.0f, 10.0f);
}
