/*
 * Checks that LookButton and LookButtonW draw their embedded face image stretched over the button,
 * and add a tinted ellipse with a brightening highlight only in the state that calls for it.
 * LookButton shows it while toggled on, and LookButtonW only while held down. Each test draws a
 * reference face from the same PNG at 100 × 100 and compares the rendered button with it at three
 * fixed sample points. It also checks that a LookButtonW button's text never reaches the pixels.
 * Every test detaches the look from its buttons before the test ends.
 */
#include "LookButton.h"
#include "LookButtonW.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    // Side of every button and reference face; the sample points below only hold for this size.
    constexpr int size = 100;

    // Scales the decoded PNG over a transparent size × size image, giving what a button should
    // look like with no overlay at all.
    juce::Image face (const void* data, int dataSize)
    {
        const auto image = juce::ImageCache::getFromMemory (data, dataSize);
        juce::Image drawn (juce::Image::ARGB, size, size, true);
        juce::Graphics g (drawn);
        g.drawImage (image, 0, 0, size, size, 0, 0, image.getWidth(), image.getHeight());
        return drawn;
    }

    // Paints the component and its children into a transparent image of the component's own size,
    // as it would appear on screen.
    juce::Image render (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    // Per-channel comparison for blended pixels, whose rounding may differ slightly between the
    // look and the test; with tolerance 2, 0x80 against 0x82 on one channel still passes.
    bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance
            && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    // Pixels of a 100 x 100 button: the overlay ellipse spans 12.5 … 87.5; its highlight is
    // centred at (31.25, 27.5) with a radius of about 35.4.
    const juce::Point<int> outsideOverlay { 6, 50 };       // on the face, outside the ellipse
    const juce::Point<int> plainOverlay { 50, 80 };        // inside the ellipse, beyond the highlight
    const juce::Point<int> highlightCentre { 31, 27 };

    juce::Colour at (const juce::Image& image, juce::Point<int> p) { return image.getPixelAt (p.x, p.y); }

    // Checks a drawn button against the plain face and the expected ARGB fill at the three sample
    // points; what labels any failure.
    void expectOverlay (const juce::Image& drawn, const juce::Image& plainFace, juce::uint32 fill, const char* what)
    {
        // Outside the ellipse the face is untouched.
        EXPECT_EQ (at (drawn, outsideOverlay), at (plainFace, outsideOverlay)) << what;

        // Inside, beyond the highlight's reach: the face under the tint alone.
        const auto tinted = at (plainFace, plainOverlay).overlaidWith (juce::Colour (fill));
        // The drawn tint and Colour::overlaidWith may round a channel differently, hence the small
        // tolerance rather than equality.
        EXPECT_TRUE (near (at (drawn, plainOverlay), tinted, 2))
            << what << ": " << at (drawn, plainOverlay).toDisplayString (true) << " vs " << tinted.toDisplayString (true);

        // The highlight brightens the tint towards its centre.
        EXPECT_GT (at (drawn, highlightCentre).getBrightness(),
                   at (plainFace, highlightCentre).overlaidWith (juce::Colour (fill)).getBrightness() + 0.05f) << what;
    }
}

// A toggle button with LookButton: untouched face in every off state, the overlay once toggled on.
TEST (LookButton, DarkOverlayExactlyWhileOn)
{
    LookButton look;
    juce::ToggleButton button ("1");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, size, size);

    const auto plainFace = face (BinaryData::button_png, BinaryData::button_pngSize);
    // Preconditions on the artwork itself: without an opaque face under the sample point the tint
    // comparison would prove nothing.
    ASSERT_GT (at (plainFace, plainOverlay).getAlpha(), 250) << "the face must be opaque inside the circle";
    ASSERT_EQ (plainFace.getPixelAt (0, 0).getAlpha(), 0) << "the face must be transparent outside the circle";

    // Off: the face alone, whether hovered or pressed.
    for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        // The button's state sets the hover and pressed flags it hands the look when painted.
        button.setState (state);
        const auto drawn = render (button);
        EXPECT_EQ (at (drawn, plainOverlay), at (plainFace, plainOverlay)) << state;
        EXPECT_EQ (at (drawn, highlightCentre), at (plainFace, highlightCentre)) << state;
    }

    // Back to normal first, so the on check sees the toggle state alone and not hover or press.
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (true, juce::dontSendNotification);
    expectOverlay (render (button), plainFace, 0xD9000000, "on");

    button.setLookAndFeel (nullptr);
}

// A text button with LookButtonW: the overlay belongs to the pressed state only, not to hover,
// release or toggle state.
TEST (LookButtonW, GreyOverlayOnlyWhileHeldDown)
{
    LookButtonW look;
    juce::TextButton button ("I");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, size, size);

    const auto plainFace = face (BinaryData::buttonW_png, BinaryData::buttonW_pngSize);
    ASSERT_GT (at (plainFace, plainOverlay).getAlpha(), 250);

    // Renders the button as it is now and expects the plain face at both overlay sample points.
    const auto expectPlain = [&] (const char* what)
    {
        const auto drawn = render (button);
        EXPECT_EQ (at (drawn, plainOverlay), at (plainFace, plainOverlay)) << what;
        EXPECT_EQ (at (drawn, highlightCentre), at (plainFace, highlightCentre)) << what;
    };

    expectPlain ("idle");

    button.setState (juce::Button::buttonOver);
    expectPlain ("hovered");

    button.setState (juce::Button::buttonDown);
    expectOverlay (render (button), plainFace, 0xCC808080, "held down");

    // A click leaves it as before; a toggle state does not count as held.
    button.setState (juce::Button::buttonNormal);
    expectPlain ("released");

    // A TextButton can hold a toggle state too; the look must still ignore it.
    button.setToggleState (true, juce::dontSendNotification);
    expectPlain ("toggled on");

    button.setLookAndFeel (nullptr);
}

// Two buttons that differ only in their text must render identically; the first differing pixel
// ends the test and reports its coordinates.
TEST (LookButtonW, DrawsNoText)
{
    // The letter is painted on the panel, not on the button: two texts draw alike.
    LookButtonW look;
    juce::TextButton a ("I"), b ("Interrupt");

    for (auto* button : { &a, &b })
    {
        button->setLookAndFeel (&look);
        button->setBounds (0, 0, size, size);
    }

    const auto ia = render (a), ib = render (b);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ASSERT_EQ (ia.getPixelAt (x, y), ib.getPixelAt (x, y)) << x << "," << y;

    for (auto* button : { &a, &b })
        button->setLookAndFeel (nullptr);
}
