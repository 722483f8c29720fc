/*
 * Draws a vertical filmstrip of LED frames in one transparent image, each frame a 23-pixel square
 * stacked below the last, 31 frames in all. Each frame is drawn in order: a bezel, a lens
 * gradient, a glow when lit and a small highlight, all scaled by that frame's brightness.
 */
#include "Artwork.h"
#include "ArtCommon.h"

// A green panel LED in a dark bezel, from off (frame 0) to fully lit (the last frame).
juce::Image art::drawLedStrip()
{
    constexpr int frameSize = 23;
    constexpr int frameCount = 31;
    auto image = makeTransparentImage (frameSize, frameSize * frameCount);
    juce::Graphics g (image);

    for (int frame = 0; frame < frameCount; ++frame)
    {
        // Brightness runs from 0 to 1 in steps of 1/30. For example, frame 15 gives 0.5.
        const auto brightness = (float) frame / (float) (frameCount - 1);
        const juce::Point<float> centre { frameSize * 0.5f, (float) frame * frameSize + frameSize * 0.5f };

        // Restores the clip at the end of each pass, so each frame's reduction starts from the
        // whole image.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * frameSize, frameSize, frameSize);

        fillLitCircle (g, centre, 8.5f, juce::Colour (0xff0a0b0a), juce::Colour (0xff3a3d3b));

        const auto lens = ledGreenDark.interpolatedWith (ledGreenLit, brightness);
        g.setGradientFill (juce::ColourGradient (lens.brighter (0.6f * brightness + 0.2f), centre.x - 1.5f, centre.y - 1.5f,
                                                 lens.darker (0.4f), centre.x + 5.0f, centre.y + 5.0f, true));
        g.fillEllipse (circle (centre, 6.5f));

        // Frame 0 has brightness 0 and skips the glow entirely.
        if (brightness > 0.0f)
        {
            g.setGradientFill (juce::ColourGradient (ledGreenLit.withAlpha (0.5f * brightness), centre.x, centre.y,
                                                     ledGreenLit.withAlpha (0.0f), centre.x + 11.5f, centre.y, true));
            g.fillEllipse (circle (centre, 11.5f));
        }

        // The highlight's alpha rises from 0.2 when off to 0.6 when fully lit.
        g.setColour (juce::Colours::white.withAlpha (0.2f + 0.4f * brightness));
        g.fillEllipse (centre.x - 3.5f, centre.y - 4.0f, 3.0f, 2.0f);
    }

    return image;
}
