#include "Artwork.h"
#include "ArtCommon.h"

namespace
{
    using namespace art;

    // The pointer sweeps a 270-degree arc, from seven o'clock at the minimum to five o'clock at
    // the maximum, so the middle frame points straight up.
    constexpr float arcStart = -0.75f * juce::MathConstants<float>::pi;
    constexpr float arcEnd = 0.75f * juce::MathConstants<float>::pi;

    // Light comes from the upper left; the knob turns, its lighting does not.
    constexpr float lightAngle = -0.25f * juce::MathConstants<float>::pi;

    // Everything is laid out on a 100-unit frame and scaled by u.
    void drawScaleDots (juce::Graphics& g, juce::Point<float> centre, float u)
    {
        constexpr int dots = 11;
        for (int i = 0; i < dots; ++i)
        {
            const auto angle = arcStart + (arcEnd - arcStart) * (float) i / (float) (dots - 1);
            const bool end = (i == 0 || i == dots - 1);
            g.setColour (juce::Colour (0xffd4d8d2).withAlpha (end ? 0.85f : 0.5f));
            g.fillEllipse (circle (polar (centre, 47.5f * u, angle), (end ? 1.5f : 1.0f) * u));
        }
    }

    void drawSkirt (juce::Graphics& g, juce::Point<float> centre, float u, float angle)
    {
        const auto radius = 43.0f * u;
        fillLitCircle (g, centre, radius, juce::Colour (0xff4c4f4d), juce::Colour (0xff141514));

        // Knurled grip: fine ridges that turn with the knob and catch the light on the lit side.
        constexpr int ridges = 48;
        for (int i = 0; i < ridges; ++i)
        {
            const auto ridgeAngle = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            const auto facing = 0.5f + 0.5f * std::cos (ridgeAngle - lightAngle);
            g.setColour (juce::Colours::white.withAlpha (0.04f + 0.16f * facing));
            g.drawLine ({ polar (centre, 37.5f * u, ridgeAngle), polar (centre, 42.0f * u, ridgeAngle) }, 1.1f * u);
            g.setColour (juce::Colours::black.withAlpha (0.35f));
            const auto shadowAngle = ridgeAngle + juce::MathConstants<float>::pi / (float) ridges;
            g.drawLine ({ polar (centre, 37.5f * u, shadowAngle), polar (centre, 42.0f * u, shadowAngle) }, 1.1f * u);
        }

        strokeLitRim (g, centre, radius - 0.5f * u, 1.0f * u,
                      juce::Colours::white.withAlpha (0.22f), juce::Colours::black.withAlpha (0.6f));
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.drawEllipse (circle (centre, radius + 0.4f * u), 0.9f * u);

        // Position notch on the skirt, in line with the cap's pointer.
        g.setColour (pointerWhite);
        g.drawLine ({ polar (centre, 36.5f * u, angle), polar (centre, 42.5f * u, angle) }, 2.2f * u);
    }

    void drawCap (juce::Graphics& g, juce::Point<float> centre, float u, float angle)
    {
        const auto radius = 34.0f * u;

        // A soft dark groove where the cap meets the skirt.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (circle (centre, radius + 1.6f * u));

        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5b5f5c), centre.x - 11.0f * u, centre.y - 15.0f * u,
                                                 juce::Colour (0xff1d1f1e), centre.x + 20.0f * u, centre.y + 30.0f * u, true));
        g.fillEllipse (circle (centre, radius));

        // Spun-metal finish: faint concentric rings, and the two bright wedges that a turned
        // surface reflects towards and away from the light.
        for (float r = 2.0f * u; r < radius; r += 1.5f * u)
        {
            g.setColour (((int) (r / u) % 2) == 0 ? juce::Colours::white.withAlpha (0.025f)
                                                  : juce::Colours::black.withAlpha (0.04f));
            g.drawEllipse (circle (centre, r), 0.6f * u);
        }

        const auto capBounds = circle (centre, radius);
        for (auto [direction, alpha] : { std::pair { lightAngle, 0.09f }, std::pair { lightAngle + juce::MathConstants<float>::pi, 0.05f } })
        {
            juce::Path wedge;
            wedge.addPieSegment (capBounds, direction - 0.22f, direction + 0.22f, 0.0f);
            g.setColour (juce::Colours::white.withAlpha (alpha));
            g.fillPath (wedge);
        }

        strokeLitRim (g, centre, radius - 0.6f * u, 1.2f * u,
                      juce::Colours::white.withAlpha (0.3f), juce::Colours::black.withAlpha (0.45f));

        // The pointer, with a little drop shadow so that it reads as raised paint.
        const juce::Line<float> pointer { polar (centre, 9.0f * u, angle), polar (centre, 30.0f * u, angle) };
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        const auto drop = juce::AffineTransform::translation (0.6f * u, 1.0f * u);
        g.drawLine ({ pointer.getStart().transformedBy (drop), pointer.getEnd().transformedBy (drop) }, 3.6f * u);
        g.setColour (pointerWhite);
        g.drawLine (pointer, 3.0f * u);
    }

    void drawKnob (juce::Graphics& g, float size, float angle)
    {
        const auto u = size / 100.0f;
        const juce::Point<float> centre { size * 0.5f, size * 0.5f };
        drawScaleDots (g, centre, u);
        drawSkirt (g, centre, u, angle);
        drawCap (g, centre, u, angle);
    }
}

juce::Image art::drawKnobStrip (int frameSize, int frameCount, bool vertical)
{
    auto image = makeTransparentImage (vertical ? frameSize : frameSize * frameCount,
                                       vertical ? frameSize * frameCount : frameSize);
    juce::Graphics g (image);

    for (int frame = 0; frame < frameCount; ++frame)
    {
        const auto proportion = (float) frame / (float) (frameCount - 1);
        const auto offset = (float) (frame * frameSize);

        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (vertical ? juce::Rectangle<int> (0, frame * frameSize, frameSize, frameSize)
                                     : juce::Rectangle<int> (frame * frameSize, 0, frameSize, frameSize));
        g.addTransform (vertical ? juce::AffineTransform::translation (0.0f, offset)
                                 : juce::AffineTransform::translation (offset, 0.0f));
        drawKnob (g, (float) frameSize, arcStart + (arcEnd - arcStart) * proportion);
    }

    return image;
}
