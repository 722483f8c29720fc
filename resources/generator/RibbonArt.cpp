#include "Artwork.h"
#include "ArtCommon.h"

namespace
{
    using namespace art;

    constexpr int width = 1331;
    constexpr int height = 213;

    // The ribbon control answers between 10 % and 80 % of its width and draws its position dot
    // at height / 2.8; the strip, its centre line and the scale are laid out on exactly that.
    constexpr float activeStart = 0.1f * width;
    constexpr float activeEnd = 0.8f * width;
    constexpr float stripCentreY = height * 0.5f / 1.4f;

    void drawBody (juce::Graphics& g, juce::Rectangle<float> body)
    {
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.fillRoundedRectangle (body.translated (2.0f, 5.0f).expanded (1.0f), 20.0f);

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff383b39), 0.0f, body.getY(),
                                                 juce::Colour (0xff141514), 0.0f, body.getBottom(), false));
        g.fillRoundedRectangle (body, 18.0f);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (body.reduced (0.75f), 18.0f, 1.5f);
        g.setColour (juce::Colours::white.withAlpha (0.14f));
        g.drawLine (body.getX() + 18.0f, body.getY() + 2.5f, body.getRight() - 18.0f, body.getY() + 2.5f, 1.5f);
    }

    void drawScrew (juce::Graphics& g, juce::Point<float> centre)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (circle (centre.translated (0.5f, 1.5f), 7.0f));
        fillLitCircle (g, centre, 6.5f, juce::Colour (0xff6a6e6b), juce::Colour (0xff222423));
        g.setColour (juce::Colour (0xff0b0c0b));
        g.drawLine (centre.x - 4.5f, centre.y + 1.5f, centre.x + 4.5f, centre.y - 1.5f, 1.8f);
    }

    void drawStrip (juce::Graphics& g, juce::Rectangle<float> strip)
    {
        const auto corner = strip.getHeight() * 0.5f;

        g.setColour (juce::Colour (0xff050605));
        g.fillRoundedRectangle (strip, corner);

        // The touch surface: a soft membrane, slightly lighter at the bottom where the bezel's
        // lip lets light in, with a faint gloss along its upper half.
        const auto surface = strip.reduced (3.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff0e100f), 0.0f, surface.getY(),
                                                 juce::Colour (0xff222523), 0.0f, surface.getBottom(), false));
        g.fillRoundedRectangle (surface, surface.getHeight() * 0.5f);

        const auto gloss = surface.withHeight (surface.getHeight() * 0.42f).reduced (corner * 0.6f, 2.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.07f), 0.0f, gloss.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, gloss.getBottom(), false));
        g.fillRoundedRectangle (gloss, gloss.getHeight() * 0.5f);

        // Inner shadow under the upper lip.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.7f), 0.0f, surface.getY(),
                                                 juce::Colours::black.withAlpha (0.0f), 0.0f, surface.getY() + 10.0f, false));
        g.fillRoundedRectangle (surface, surface.getHeight() * 0.5f);

        // Printed guide line that the position dot rides on, with end marks at the active span.
        g.setColour (accentGreen.withAlpha (0.3f));
        g.drawLine (activeStart, stripCentreY, activeEnd, stripCentreY, 2.0f);
        g.setColour (accentGreen.withAlpha (0.55f));
        for (const auto x : { activeStart, activeEnd })
            g.drawLine (x, stripCentreY - 9.0f, x, stripCentreY + 9.0f, 2.0f);

        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawRoundedRectangle (strip.reduced (0.5f).withTrimmedTop (strip.getHeight() * 0.5f), corner, 1.0f);
    }

    void drawScale (juce::Graphics& g, float top)
    {
        constexpr int steps = 20;
        for (int i = 0; i <= steps; ++i)
        {
            const auto x = activeStart + (activeEnd - activeStart) * (float) i / (float) steps;
            const bool major = (i % 5) == 0;
            g.setColour (juce::Colour (0xffd4d8d2).withAlpha (major ? 0.7f : 0.38f));
            g.drawLine (x, top, x, top + (major ? 20.0f : 11.0f), major ? 3.0f : 2.0f);
        }
    }
}

juce::Image art::drawRibbon()
{
    auto image = makeTransparentImage (width, height);
    juce::Graphics g (image);

    const auto strip = juce::Rectangle<float> (activeStart - 18.0f, stripCentreY - 23.0f,
                                               activeEnd - activeStart + 36.0f, 46.0f);
    const auto body = strip.expanded (26.0f, 24.0f);

    drawBody (g, body);
    drawScrew (g, { body.getX() + 13.0f, stripCentreY });
    drawScrew (g, { body.getRight() - 13.0f, stripCentreY });
    drawStrip (g, strip);
    drawScale (g, body.getBottom() + 10.0f);

    return image;
}
