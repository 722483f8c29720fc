#include "Artwork.h"
#include "ArtCommon.h"

namespace
{
    using namespace art;

    constexpr int frameSize = 56;

    // One state of the switch: a small panel with a status LED above a slide switch. Off: the
    // thumb sits left and the LED is dark; on: the thumb sits right, the track glows green and
    // the LED is lit, so the two states differ in position, colour and brightness at once.
    void drawSwitchState (juce::Graphics& g, bool on)
    {
        const juce::Rectangle<float> bezel { 3.0f, 3.0f, 50.0f, 50.0f };
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3b3e3c), 0.0f, bezel.getY(),
                                                 juce::Colour (0xff171817), 0.0f, bezel.getBottom(), false));
        g.fillRoundedRectangle (bezel, 9.0f);
        g.setColour (juce::Colours::black.withAlpha (0.9f));
        g.drawRoundedRectangle (bezel.reduced (0.5f), 9.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawLine (bezel.getX() + 9.0f, bezel.getY() + 1.5f, bezel.getRight() - 9.0f, bezel.getY() + 1.5f, 1.0f);

        // Recessed plate.
        const auto plate = bezel.reduced (4.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff151615), 0.0f, plate.getY(),
                                                 juce::Colour (0xff242625), 0.0f, plate.getBottom(), false));
        g.fillRoundedRectangle (plate, 6.0f);

        // Status LED.
        const juce::Point<float> led { 28.0f, 16.5f };
        if (on)
        {
            g.setGradientFill (juce::ColourGradient (ledGreenLit.withAlpha (0.55f), led.x, led.y,
                                                     ledGreenLit.withAlpha (0.0f), led.x + 11.0f, led.y, true));
            g.fillEllipse (circle (led, 11.0f));
        }
        g.setColour (juce::Colours::black);
        g.fillEllipse (circle (led, 5.2f));
        g.setGradientFill (on ? juce::ColourGradient (juce::Colour (0xffe4ffe4), led.x - 1.0f, led.y - 1.0f,
                                                      juce::Colour (0xff38c653), led.x + 4.0f, led.y + 4.0f, true)
                              : juce::ColourGradient (juce::Colour (0xff2c3c2f), led.x - 1.0f, led.y - 1.0f,
                                                      ledGreenDark, led.x + 4.0f, led.y + 4.0f, true));
        g.fillEllipse (circle (led, 4.2f));
        g.setColour (juce::Colours::white.withAlpha (on ? 0.6f : 0.18f));
        g.fillEllipse (led.x - 2.4f, led.y - 2.8f, 2.2f, 1.6f);

        // Slide track and thumb.
        const juce::Rectangle<float> track { 11.0f, 29.0f, 34.0f, 15.0f };
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (track, 7.5f);
        if (on)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1f7a35), 0.0f, track.getY(),
                                                     juce::Colour (0xff2fae4b), 0.0f, track.getBottom(), false));
            g.fillRoundedRectangle (track.reduced (1.5f), 6.0f);
        }
        else
        {
            g.setColour (juce::Colour (0xff0c0d0c));
            g.fillRoundedRectangle (track.reduced (1.5f), 6.0f);
        }
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.drawLine (track.getX() + 7.0f, track.getBottom() + 0.5f, track.getRight() - 7.0f, track.getBottom() + 0.5f, 1.0f);

        const juce::Rectangle<float> thumb { on ? 27.0f : 10.0f, 27.0f, 19.0f, 19.0f };
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (thumb.translated (0.8f, 1.5f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe2e4df), 0.0f, thumb.getY(),
                                                 juce::Colour (0xff6e726e), 0.0f, thumb.getBottom(), false));
        g.fillEllipse (thumb);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8d918c), 0.0f, thumb.getY(),
                                                 juce::Colour (0xffc9ccc6), 0.0f, thumb.getBottom(), false));
        g.fillEllipse (thumb.reduced (3.0f));
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawEllipse (thumb.reduced (0.4f), 0.8f);
    }
}

juce::Image art::drawToggleSwitch()
{
    auto image = makeTransparentImage (frameSize, 2 * frameSize);
    juce::Graphics g (image);

    for (const bool on : { false, true })
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, on ? frameSize : 0, frameSize, frameSize);
        g.addTransform (juce::AffineTransform::translation (0.0f, on ? (float) frameSize : 0.0f));
        drawSwitchState (g, on);
    }

    return image;
}
