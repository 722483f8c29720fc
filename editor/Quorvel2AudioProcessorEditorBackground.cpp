// The editor's static artwork: everything on the panel that never changes while the window is
// open is rendered once per resize into two images, so a repaint is two unscaled image draws.

#include "Quorvel2AudioProcessorEditor.h"

namespace
{
const juce::String creditText { "Quorvel 2 by Teodoro Quintavalle - Marrowick" };
} // namespace

// Until renderBackground has produced an image, nothing is painted here; the child controls then
// draw on top of this one image.
void Quorvel2AudioProcessorEditor::paint (juce::Graphics& g)
{
    if (renderedBackground.isValid())
        g.drawImageAt (renderedBackground, 0, 0);
}

// This runs after the children have painted, so the vignette and the credit in overlayImage also
// lie over the knobs and buttons.
void Quorvel2AudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (overlayImage.isValid())
        g.drawImageAt (overlayImage, 0, 0);
}

// It reads the controls' current bounds for shadows and legends, so it has to run after they are
// laid out, or the artwork sits at their old places.
void Quorvel2AudioProcessorEditor::renderBackground()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // No image can be made at zero size; returning keeps both earlier images, so paint still shows
    // the last rendering.
    if (w == 0 || h == 0)
        return;

    // Cleared to black so that a missing texture leaves a dark panel rather than stale memory.
    renderedBackground = juce::Image (juce::Image::RGB, w, h, true, juce::NativeImageType());

    {
        // The scope ends this Graphics context before overlayImage is built.
        juce::Graphics g (renderedBackground);

        // The texture is stretched to the full panel whatever its own proportions.
        if (backgroundImage.isValid())
            g.drawImage (backgroundImage, 0, 0, w, h, 0, 0, backgroundImage.getWidth(), backgroundImage.getHeight());

        // Six faint discs offset down and right pile up to a soft shadow under the knob.
        const auto drawKnobShadow = [&g] (juce::Rectangle<int> bounds)
        {
            // c is the disc radius, 44 % of the shorter side: a 60 by 50 knob gives 22.
            const auto c = 0.44f * (float) juce::jmin (bounds.getWidth(), bounds.getHeight());
            const auto cx = (float) (bounds.getX() + bounds.getWidth() / 2);
            const auto cy = (float) (bounds.getY() + bounds.getHeight() / 2);

            g.setColour (juce::Colour (0x0c000000));

            for (int n = 6; n >= 1; --n)
            {
                const auto grow = (float) n * 1.4f;
                const auto r = c + grow;
                // Each disc is centred 1.5 right of and 3.5 below the knob's centre. Radii run
                // from c + 8.4 down to c + 1.4, so the translucent layers stack thickest, and
                // darkest, near the middle.
                g.fillEllipse (cx - c - grow + 1.5f, cy - c - grow + 3.5f, 2.0f * r, 2.0f * r);
            }
        };

        // Only these fifteen knobs get a shadow; the buttons get none.
        for (auto* knob : { &volumeKnob, &filterTrackingKnob, &filterSwarmKnob, &filterFloorKnob, &resonanceKnob,
                            &filterEnvelopeKnob, &driveKnob, &clusterPresetKnob, &swarmRangeKnob, &pitchFloorKnob,
                            &pitchRangeKnob, &attackKnob, &decayKnob, &sustainKnob, &releaseKnob })
            drawKnobShadow (knob->getBounds());

        // Header band with its two rules.
        g.setColour (juce::Colour (0xff0a0e0a));
        // The band covers rows 0 to 61. The first rule repaints row 61, and the second fills rows
        // 62 and 63 just below the band.
        g.fillRect (0, 0, w, 62);
        g.setColour (juce::Colour (0xff2e4a2c));
        g.fillRect (0, 61, w, 1);
        g.setColour (juce::Colour (0xff162816));
        g.fillRect (0, 62, w, 2);

        // Title: two faint copies a pixel to either side give the opaque title a glow.
        g.setFont (LookPreset::monospacedFont (20.0f, juce::Font::bold));
        g.setColour (juce::Colour (0x21aae0a0));
        // The copies at x 7 and 9 straddle the opaque copy drawn at x 8.
        g.drawText ("QUORVEL", 7, 7, 185, 26, juce::Justification::centredLeft, true);
        g.drawText ("QUORVEL", 9, 7, 185, 26, juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xffaae0a0));
        g.drawText ("QUORVEL", 8, 7, 185, 26, juce::Justification::centredLeft, true);

        g.setFont (LookPreset::monospacedFont (13.0f, juce::Font::bold));
        g.setColour (juce::Colour (0xff7acc88));
        g.drawText ("2", 103, 5, 20, 18, juce::Justification::centredLeft, true);

        g.setFont (LookPreset::monospacedFont (9.0f, juce::Font::plain));
        g.setColour (juce::Colour (0xff3a6050));
        g.drawText ("synthesizer", 9, 36, 175, 12, juce::Justification::centredLeft, true);

        g.setColour (juce::Colour (0xff2e4a2c));
        // A one-pixel vertical divider at x 220, running from y 10 to 52 inside the header.
        g.fillRect (220, 10, 1, 42);

        const auto drawScrew = [&g] (float cx, float cy)
        {
            g.setColour (juce::Colour (0x73000000));
            // The shadow disc has radius 6.5 and is centred 1.5 below the head, so it shows mostly
            // under the screw.
            g.fillEllipse (cx - 6.5f, cy - 5.0f, 13.0f, 13.0f);

            g.setColour (juce::Colour (0xff28180a));
            g.fillEllipse (cx - 6.0f, cy - 6.0f, 12.0f, 12.0f);

            // Darkens the head from its top edge, fading out at 2.4 below the centre.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xb2000000), cx, cy - 6.0f,
                                                     juce::Colours::transparentBlack, cx, cy + 2.4f, false));
            g.fillEllipse (cx - 6.0f, cy - 6.0f, 12.0f, 12.0f);

            // The radial highlight reaches about 5.1 from the centre, the distance to the point
            // 3.6 right and 3.6 down.
            g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, cx, cy,
                                                     juce::Colour (0x4c907050), cx + 3.6f, cy + 3.6f, true));
            g.fillEllipse (cx - 6.0f, cy - 6.0f, 12.0f, 12.0f);

            g.setColour (juce::Colour (0x8c907050));
            g.drawEllipse (cx - 5.5f, cy - 5.5f, 11.0f, 11.0f, 0.8f);

            g.setColour (juce::Colour (0xff100800));
            // The dark slot is 8 by 2, with its top row then lightened to give it an edge.
            g.fillRect (cx - 4.0f, cy - 1.0f, 8.0f, 2.0f);
            g.setColour (juce::Colour (0x14ffffff));
            g.fillRect (cx - 4.0f, cy - 1.0f, 8.0f, 1.0f);
        };

        const auto fw = (float) w;
        const auto fh = (float) h;
        // Screws sit 30 in from each side. The top pair is at y 80, below the 64-pixel header.
        drawScrew (30.0f, 80.0f);
        drawScrew (fw - 30.0f, 80.0f);
        drawScrew (30.0f, fh - 30.0f);
        drawScrew (fw - 30.0f, fh - 30.0f);

        // Legends: the controls draw no text of their own.
        g.setColour (juce::Colours::white);
        // Every legend below shares this white, size-20 font.
        g.setFont (20.0f);

        const auto legend = [&g] (const juce::String& text, juce::Rectangle<int> box)
        {
            // The box is a control's own rectangle, so the single line of text is centred over the
            // control's width.
            g.drawFittedText (text, box, juce::Justification::centred, 1, 0.0f);
        };

        // The box keeps the control's size and is only moved up: a knob at y 200 with dy 45 gives
        // a box starting at y 155.
        const auto above = [] (const juce::Component& c, int dy) { return c.getBounds().translated (0, -dy); };

        legend ("V",       above (volumeKnob, 45));
        legend ("+/-",     above (filterTrackingKnob, 45));
        legend ("I",       above (interruptButton, 33));
        legend ("T",       above (trackingButton, 33));
        legend ("F/SW",    above (filterSwarmKnob, 65));
        legend ("F",       above (filterFloorKnob, 45));
        legend ("Q",       above (resonanceKnob, 45));
        legend ("N",       above (filterEnvelopeKnob, 45));
        legend ("D",       above (driveKnob, 45));
        legend ("C",       above (clusterPresetKnob, 45));
        legend ("R",       above (swarmRangeKnob, 45));
        legend ("X",       above (swarmFilterButton, 22));
        legend ("On/Off",  above (powerButton, 22));
        legend ("F",       above (pitchFloorKnob, 45));
        legend ("R",       above (pitchRangeKnob, 45));
        legend ("A",       above (attackKnob, 45));
        legend ("D",       above (decayKnob, 45));
        legend ("S",       above (sustainKnob, 45));
        legend ("R",       above (releaseKnob, 45));

        const auto sinSaw = sinSawButton.getBounds();
        // Saw/Sin gets a 100-wide box starting 20 left of the button and 22 below its top, wider
        // than the button itself.
        legend ("Saw/Sin", { sinSaw.getX() - 20, sinSaw.getY() + 22, 100, sinSaw.getHeight() });
        // Moving down by the toggle's own height puts each letter directly under its toggle.
        legend ("A", aButtonToggle.getBounds().translated (0, aButtonToggle.getHeight()));
        legend ("B", bButtonToggle.getBounds().translated (0, bButtonToggle.getHeight()));
    }

    // ARGB and cleared, so everything outside the vignette and the credit stays transparent over
    // the controls.
    overlayImage = juce::Image (juce::Image::ARGB, w, h, true, juce::NativeImageType());

    {
        juce::Graphics g2 (overlayImage);

        // Clear inside 60 % of the radius, darkening to the corners.
        juce::ColourGradient vignette (juce::Colours::transparentBlack, (float) w * 0.5f, (float) h * 0.5f,
                                       juce::Colour (0x61000000), 0.0f, 0.0f, true);
        // The gradient's radius is the distance from the centre to a corner. It stays clear to 60
        // % of that and reaches full darkness only at the corners.
        vignette.addColour (0.6, juce::Colours::transparentBlack);
        g2.setGradientFill (vignette);
        g2.fillRect (0, 0, w, h);

        g2.setFont (juce::Font (10.0f, juce::Font::italic));
        g2.setColour (juce::Colour (0x80000000));
        // The dark copy lies one pixel right of and below the light one. The light copy's right
        // edge is at w - 8.
        g2.drawFittedText (creditText, { w - 255, h - 16, 248, 14 }, juce::Justification::centredRight, 1, 0.0f);
        g2.setColour (juce::Colour (0x66ffffff));
        g2.drawFittedText (creditText, { w - 256, h - 17, 248, 14 }, juce::Justification::centredRight, 1, 0.0f);
    }
}
