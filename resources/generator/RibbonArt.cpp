#include "Artwork.h"
#include "ArtCommon.h"

namespace
{
    using namespace art;

    constexpr int width = 1331;
    constexpr int height = 213;

    // The ribbon control stretches this picture over its whole bounds and answers the mouse
    // everywhere in them: left of 10 % of the width it plays the minimum, right of 80 % the
    // maximum. So the picture is opaque ribbon from edge to edge, with no panel showing through,
    // and the two end zones are drawn as part of the touch surface, marked as the places that hold
    // the lowest and the highest value. The position dot rides at height / 2.8.
    constexpr float activeStart = 0.1f * width;
    constexpr float activeEnd = 0.8f * width;
    constexpr float guideY = height * 0.5f / 1.4f;

    // On the panel the swarm ribbon lies over the pitch ribbon's lowest 16 of 128 rows (from about
    // row 186 of this picture) except near the ends, so nothing that explains the ribbon sits that
    // low.
    constexpr float bezel = 11.0f;
    constexpr float membraneCorner = 8.0f;
    constexpr float levelTop = 148.0f;
    constexpr float levelBottom = 172.0f;

    const juce::Colour membraneTop { 0xff0d0f0e };
    const juce::Colour membraneBottom { 0xff202321 };

    // A frame of dark metal around the touch surface, square to the picture's edges so that no
    // corner is left transparent, with a crisp outer line so that overlapping ribbons stay apart.
    void drawBezel (juce::Graphics& g, juce::Rectangle<float> bounds)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3d3b), 0.0f, bounds.getY(),
                                                 juce::Colour (0xff161716), 0.0f, bounds.getBottom(), false));
        g.fillRect (bounds);

        g.setColour (juce::Colour (0xff050505));
        g.drawRect (bounds, 3.0f);

        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.fillRect (bounds.reduced (3.0f).withHeight (1.5f));
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRect (bounds.reduced (3.0f).removeFromBottom (2.0f));
    }

    void drawMembrane (juce::Graphics& g, juce::Rectangle<float> surface)
    {
        const auto corner = membraneCorner;

        g.setColour (juce::Colour (0xff030403));
        g.fillRoundedRectangle (surface.expanded (2.0f), corner + 2.0f);

        g.setGradientFill (juce::ColourGradient (membraneTop, 0.0f, surface.getY(),
                                                 membraneBottom, 0.0f, surface.getBottom(), false));
        g.fillRoundedRectangle (surface, corner);

        // Inner shadow under the bezel's upper lip, and a faint gloss over the upper third.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.75f), 0.0f, surface.getY(),
                                                 juce::Colours::black.withAlpha (0.0f), 0.0f, surface.getY() + 14.0f, false));
        g.fillRoundedRectangle (surface, corner);

        const auto gloss = surface.withHeight (surface.getHeight() * 0.34f).reduced (corner, 5.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.06f), 0.0f, gloss.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, gloss.getBottom(), false));
        g.fillRoundedRectangle (gloss, gloss.getHeight() * 0.5f);

        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.drawLine (surface.getX() + corner, surface.getBottom() - 0.5f,
                    surface.getRight() - corner, surface.getBottom() - 0.5f, 1.0f);
    }

    // The end zones are the same surface, a shade darker, fenced off from the playing span by a
    // printed line down the whole surface.
    void drawEndZones (juce::Graphics& g, juce::Rectangle<float> surface)
    {
        {
            juce::Graphics::ScopedSaveState state (g);
            juce::Path rounded;
            rounded.addRoundedRectangle (surface, membraneCorner);
            g.reduceClipRegion (rounded);

            g.setColour (juce::Colours::black.withAlpha (0.32f));
            g.fillRect (surface.withRight (activeStart));
            g.fillRect (surface.withLeft (activeEnd));
        }

        g.setColour (accentGreen.withAlpha (0.22f));
        for (const auto x : { activeStart, activeEnd })
            g.drawLine (x, surface.getY() + 4.0f, x, surface.getBottom() - 4.0f, 2.0f);
    }

    // The groove the dot rides on: solid over the playing span, dashed through the end zones,
    // where the dot stays at the span's end.
    void drawGuide (juce::Graphics& g, juce::Rectangle<float> surface)
    {
        g.setColour (accentGreen.withAlpha (0.32f));
        g.drawLine (activeStart, guideY, activeEnd, guideY, 2.0f);

        g.setColour (accentGreen.withAlpha (0.16f));
        const float dashes[] { 10.0f, 8.0f };
        g.drawDashedLine ({ surface.getX() + 10.0f, guideY, activeStart - 6.0f, guideY }, dashes, 2, 2.0f);
        g.drawDashedLine ({ activeEnd + 6.0f, guideY, surface.getRight() - 10.0f, guideY }, dashes, 2, 2.0f);

        g.setColour (accentGreen.withAlpha (0.6f));
        for (const auto x : { activeStart, activeEnd })
            g.drawLine (x, guideY - 10.0f, x, guideY + 10.0f, 2.5f);
    }

    void drawScale (juce::Graphics& g)
    {
        constexpr int steps = 20;
        constexpr float top = guideY + 22.0f;

        for (int i = 0; i <= steps; ++i)
        {
            const auto x = activeStart + (activeEnd - activeStart) * (float) i / (float) steps;
            const bool major = (i % 5) == 0;
            g.setColour (juce::Colour (0xffd4d8d2).withAlpha (major ? 0.55f : 0.28f));
            g.drawLine (x, top, x, top + (major ? 18.0f : 10.0f), major ? 3.0f : 2.0f);
        }
    }

    // What a press plays, printed under the scale: nothing-to-full rising over the span, flat at
    // the floor through the left end zone and flat at the top through the right one.
    void drawLevelWedge (juce::Graphics& g, juce::Rectangle<float> surface)
    {
        juce::Path wedge;
        wedge.startNewSubPath (surface.getX() + 10.0f, levelBottom);
        wedge.lineTo (activeStart, levelBottom);
        wedge.lineTo (activeEnd, levelTop);
        wedge.lineTo (surface.getRight() - 10.0f, levelTop);
        wedge.lineTo (surface.getRight() - 10.0f, levelBottom);
        wedge.closeSubPath();

        g.setGradientFill (juce::ColourGradient (accentGreen.withAlpha (0.05f), activeStart, 0.0f,
                                                 accentGreen.withAlpha (0.26f), activeEnd, 0.0f, false));
        g.fillPath (wedge);

        g.setColour (accentGreen.withAlpha (0.3f));
        g.drawLine (surface.getX() + 10.0f, levelBottom, surface.getRight() - 10.0f, levelBottom, 1.5f);
    }
}

juce::Image art::drawRibbon()
{
    auto image = makeTransparentImage (width, height);
    juce::Graphics g (image);

    const auto bounds = image.getBounds().toFloat();
    const auto surface = bounds.reduced (bezel);

    drawBezel (g, bounds);
    drawMembrane (g, surface);
    drawEndZones (g, surface);
    drawGuide (g, surface);
    drawScale (g);
    drawLevelWedge (g, surface);

    return image;
}
