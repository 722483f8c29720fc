#include "Artwork.h"
#include "ArtCommon.h"

// A round push-button seen from the front: a dark outer edge, a bevelled metal bezel and a
// slightly domed cap. The cap ends at 75 % of the diameter, exactly where the buttons' "on"
// overlay is drawn, so the overlay reads as the cap sinking in.
juce::Image art::drawButtonFace (bool lightGrey)
{
    constexpr int size = 425;
    auto image = makeTransparentImage (size, size);
    juce::Graphics g (image);

    const juce::Point<float> centre { size * 0.5f, size * 0.5f };
    const auto outer = size * 0.5f - 2.5f;
    const auto capRadius = size * 0.375f;

    g.setColour (juce::Colour (lightGrey ? 0xff2a2c2a : 0xff070807));
    g.fillEllipse (circle (centre, outer));

    fillLitCircle (g, centre, outer - 6.0f,
                   juce::Colour (lightGrey ? 0xffeceee9 : 0xff767a77),
                   juce::Colour (lightGrey ? 0xff7f827e : 0xff202221));
    strokeLitRim (g, centre, outer - 9.0f, 5.0f,
                  juce::Colours::white.withAlpha (lightGrey ? 0.6f : 0.25f),
                  juce::Colours::black.withAlpha (0.3f));

    // Groove between bezel and cap: dark towards the light, where the bezel's edge shades it.
    g.setGradientFill (juce::ColourGradient (juce::Colour (lightGrey ? 0xff3c3e3b : 0xff050505), centre.x, centre.y - capRadius,
                                             juce::Colour (lightGrey ? 0xff9a9d98 : 0xff3a3d3b), centre.x, centre.y + capRadius, false));
    g.fillEllipse (circle (centre, capRadius + 9.0f));

    g.setGradientFill (juce::ColourGradient (juce::Colour (lightGrey ? 0xfff6f7f4 : 0xff646865),
                                             centre.x - 0.3f * capRadius, centre.y - 0.4f * capRadius,
                                             juce::Colour (lightGrey ? 0xff9fa29d : 0xff262827),
                                             centre.x + 0.6f * capRadius, centre.y + 0.9f * capRadius, true));
    g.fillEllipse (circle (centre, capRadius));

    // Soft sheen on the upper part of the dome.
    const juce::Rectangle<float> sheen { centre.x - 0.62f * capRadius, centre.y - 0.86f * capRadius,
                                         1.24f * capRadius, 0.8f * capRadius };
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (lightGrey ? 0.35f : 0.14f), 0.0f, sheen.getY(),
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, sheen.getBottom(), false));
    g.fillEllipse (sheen);

    strokeLitRim (g, centre, capRadius - 2.0f, 4.0f,
                  juce::Colours::white.withAlpha (lightGrey ? 0.7f : 0.22f),
                  juce::Colours::black.withAlpha (lightGrey ? 0.25f : 0.5f));

    return image;
}
