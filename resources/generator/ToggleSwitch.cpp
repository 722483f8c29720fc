#include "Artwork.h"
#include "ArtCommon.h"

namespace
{
    using namespace art;

    constexpr int frameSize = 56;

    // The panel prints each switch's legend into the band 12 to 32 pixels above or below the
    // switch's centre, under the switch image; so the switch keeps to a low horizontal slider in
    // the middle of its frame and leaves the rest transparent.
    //
    // Off: the metal thumb sits left over a dark track with a dark LED. On: the thumb sits right,
    // the track glows green and the LED is lit; position, colour and brightness all change.
    void drawSwitchState (juce::Graphics& g, bool on)
    {
        const juce::Rectangle<float> bezel { 2.0f, 16.0f, 52.0f, 24.0f };
        const auto bezelCorner = bezel.getHeight() * 0.5f;

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (bezel.translated (0.5f, 1.5f), bezelCorner);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4d4b), 0.0f, bezel.getY(),
                                                 juce::Colour (0xff161716), 0.0f, bezel.getBottom(), false));
        g.fillRoundedRectangle (bezel, bezelCorner);
        g.setColour (juce::Colours::black.withAlpha (0.9f));
        g.drawRoundedRectangle (bezel.reduced (0.5f), bezelCorner - 0.5f, 1.0f);

        const auto track = bezel.reduced (3.0f);
        const auto trackCorner = track.getHeight() * 0.5f;
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (track, trackCorner);

        const auto inner = track.reduced (1.0f);
        if (on)
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d6e31), 0.0f, inner.getY(),
                                                     juce::Colour (0xff36b553), 0.0f, inner.getBottom(), false));
        else
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff070807), 0.0f, inner.getY(),
                                                     juce::Colour (0xff1b1d1c), 0.0f, inner.getBottom(), false));
        g.fillRoundedRectangle (inner, inner.getHeight() * 0.5f);

        // Inner shadow under the track's upper lip.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, inner.getY(),
                                                 juce::Colours::black.withAlpha (0.0f), 0.0f, inner.getY() + 5.0f, false));
        g.fillRoundedRectangle (inner, inner.getHeight() * 0.5f);

        // The LED lies in the half of the track that the thumb leaves free.
        const juce::Point<float> led { on ? 16.0f : 40.0f, track.getCentreY() };
        if (on)
        {
            g.setGradientFill (juce::ColourGradient (ledGreenLit.withAlpha (0.7f), led.x, led.y,
                                                     ledGreenLit.withAlpha (0.0f), led.x + 8.0f, led.y, true));
            g.fillEllipse (circle (led, 8.0f));
        }
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.fillEllipse (circle (led, 3.6f));
        g.setGradientFill (on ? juce::ColourGradient (juce::Colour (0xffeaffea), led.x - 0.8f, led.y - 0.8f,
                                                      juce::Colour (0xff4ddc68), led.x + 2.8f, led.y + 2.8f, true)
                              : juce::ColourGradient (juce::Colour (0xff33473a), led.x - 0.8f, led.y - 0.8f,
                                                      ledGreenDark, led.x + 2.8f, led.y + 2.8f, true));
        g.fillEllipse (circle (led, 2.8f));

        // Metal thumb with a dished top.
        const auto thumb = juce::Rectangle<float> (20.0f, 20.0f)
                               .withCentre ({ on ? 41.0f : 15.0f, track.getCentreY() });
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (thumb.translated (0.6f, 1.4f));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe6e8e3), 0.0f, thumb.getY(),
                                                 juce::Colour (0xff666a66), 0.0f, thumb.getBottom(), false));
        g.fillEllipse (thumb);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff8a8e89), 0.0f, thumb.getY(),
                                                 juce::Colour (0xffd0d3cd), 0.0f, thumb.getBottom(), false));
        g.fillEllipse (thumb.reduced (3.5f));
        g.setColour (juce::Colours::black.withAlpha (0.75f));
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
