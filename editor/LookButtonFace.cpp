/*
 * Stretches the face image over the whole button. When asked, it then lays a glass overlay on top:
 * a tinted ellipse, a radial highlight and a thin rim.
 */
#include "LookButtonFace.h"

void drawLookButtonFace (juce::Graphics& g, const juce::Image& face, int width, int height,
                         bool drawOverlay, const LookButtonOverlayColours& colours)
{
    // A face that could not be decoded is skipped; the overlay still tells the state.
    if (face.isValid())
        g.drawImage (face, 0, 0, width, height, 0, 0, face.getWidth(), face.getHeight());

    if (! drawOverlay)
        return;

    // The ellipse covers the middle three quarters of the button. For example, a 40-pixel button
    // gets a 30-pixel ellipse starting 5 pixels in.
    const juce::Rectangle<float> ellipse ((float) width * 0.125f, (float) height * 0.125f,
                                          (float) width * 0.75f, (float) height * 0.75f);

    g.setColour (colours.fill);
    g.fillEllipse (ellipse);

    // The highlight's brightest point sits up and to the left of the ellipse's centre. It fades to
    // transparent at a radius reaching just below the centre.
    const juce::Point<float> centre (ellipse.getX() + 0.25f * ellipse.getWidth(),
                                     ellipse.getY() + 0.2f * ellipse.getHeight());
    const juce::Point<float> edge (ellipse.getX() + 0.5f * ellipse.getWidth(),
                                   ellipse.getY() + 0.6f * ellipse.getHeight());
    g.setGradientFill (juce::ColourGradient (colours.highlight, centre, juce::Colours::transparentBlack, edge, true));
    g.fillEllipse (ellipse);

    g.setColour (colours.outline);
    // Inset by half a pixel and shrunk by one, so the rim's stroke stays on the filled ellipse.
    g.drawEllipse (ellipse.getX() + 0.5f, ellipse.getY() + 0.5f,
                   ellipse.getWidth() - 1.0f, ellipse.getHeight() - 1.0f, 0.8f);
}
