/*
 * Checks LookPreset: the colour ids it sets for JUCE's own combo box and popup menu drawing, the
 * button fill and text brightness by mouse state, the combo box arrow and label placement, its
 * monospaced fonts, and the popup menu's background and rows. Images come either from a
 * component's full paint or from calling one look method straight onto an image that was first
 * filled with a known colour. Text is detected by the largest red channel in an area, and blended
 * pixels are compared with a small tolerance.
 */
#include "LookPreset.h"

#include <gtest/gtest.h>

namespace
{
    // Paints the component and its children into a transparent image of the component's size.
    juce::Image render (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    // Fills the image first so that translucent drawing blends over a known colour; the expected
    // pixel can then be computed with overlaidWith.
    template <typename Fn>
    juce::Image draw (int width, int height, Fn&& fn, juce::Colour underneath = juce::Colours::transparentBlack)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (underneath);
        fn (g);
        return image;
    }

    // The largest red channel in an area: text pixels carry the text colour at up to full coverage.
    int maxRed (const juce::Image& image, juce::Rectangle<int> area)
    {
        int result = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                result = juce::jmax (result, (int) image.getPixelAt (x, y).getRed());
        return result;
    }

    // Per-channel closeness, by default within 2 steps, for pixels produced by blending.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance
            && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }
}

// Each id must hold exactly the given ARGB value in the look itself, with no component involved.
TEST (LookPreset, SetsTheDisplayColoursForJucesOwnDrawing)
{
    LookPreset look;
    const std::pair<int, juce::uint32> expected[] {
        { juce::ComboBox::backgroundColourId, 0xFF0E120E },
        { juce::ComboBox::textColourId, 0xFFAAE0A0 },
        { juce::ComboBox::outlineColourId, 0xFF2E4A2C },
        { juce::ComboBox::arrowColourId, 0xFFAAE0A0 },
        { juce::PopupMenu::backgroundColourId, 0xFF0E120E },
        { juce::PopupMenu::textColourId, 0xFFAAE0A0 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xFF1E3A1C },
        { juce::PopupMenu::highlightedTextColourId, 0xFFE0FFD8 },
    };

    // std::hex makes a failure print the colour id in hex.
    for (const auto& [id, argb] : expected)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << std::hex << id;
}

TEST (LookPreset, ButtonFillAndTextFollowHoverAndPress)
{
    struct Case { juce::Button::ButtonState state; juce::uint32 fill; bool brightText; };
    const Case cases[] {
        { juce::Button::buttonNormal, 0xFF0E120E, false },
        { juce::Button::buttonOver,   0xFF162616, true },
        { juce::Button::buttonDown,   0xFF1E3A1C, true },
    };

    // A fresh look and button per case, so no state carries over from the previous case.
    for (const auto& c : cases)
    {
        LookPreset look;
        juce::TextButton button ("SAV");
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 40, 32);
        // If the look read buttonColourId, the fill checks below would find red instead of the
        // expected colour.
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);   // ignored
        button.setState (c.state);

        const auto image = render (button);
        // (3, 3) and (38, 28) lie inside the 40 × 32 button, clear of the border and the text.
        EXPECT_EQ (image.getPixelAt (3, 3).getARGB(), c.fill) << c.state;
        EXPECT_EQ (image.getPixelAt (38, 28).getARGB(), c.fill) << c.state;

        // The outline lies on the half-pixel border.
        EXPECT_GT (image.getPixelAt (0, 16).getGreen(), image.getPixelAt (3, 16).getGreen());

        // Text: 0xAA red at most when idle, up to 0xD0 under the mouse.
        const int red = maxRed (image, { 2, 0, 36, 32 });
        // 0xB8 sits between the idle maximum 0xAA and the hover maximum 0xD0, so a
        // brighter-than-idle text is told apart from idle text.
        if (c.brightText)
            EXPECT_GT (red, 0xB8) << c.state;
        else
            EXPECT_TRUE (red > 0x80 && red <= 0xAA) << c.state << " red " << red;

        button.setLookAndFeel (nullptr);
    }
}

// Every pixel must match between off and on; the first mismatch ends the test with its
// coordinates.
TEST (LookPreset, ToggleStateDoesNotChangeAButton)
{
    LookPreset look;
    juce::TextButton button ("OVR");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 34, 32);

    const auto off = render (button);
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = render (button);

    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 34; ++x)
            ASSERT_EQ (off.getPixelAt (x, y), on.getPixelAt (x, y)) << x << "," << y;

    button.setLookAndFeel (nullptr);
}

// The arrow is drawn through drawComboBox directly, and the label's placement is read from the box
// after it has been laid out.
TEST (LookPreset, ComboBoxDrawsItsArrowAndPlacesItsLabel)
{
    LookPreset look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setBounds (0, 0, 422, 32);

    const auto image = draw (422, 32, [&] (juce::Graphics& g) { look.drawComboBox (g, 422, 32, false, 0, 0, 0, 0, box); });

    // The triangle (408, 14), (416, 14), (412, 19) in the text colour at alpha 0.7.
    const auto arrowPixel = juce::Colour (0xFF0E120E).overlaidWith (juce::Colour (0xB2AAE0A0));
    EXPECT_TRUE (near (image.getPixelAt (412, 15), arrowPixel)) << image.getPixelAt (412, 15).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (410, 14), arrowPixel));
    // Just below the tip at y 19, just left of the triangle's x 408, and the middle of the box:
    // all plain background.
    EXPECT_EQ (image.getPixelAt (412, 21).getARGB(), 0xFF0E120Eu);
    EXPECT_EQ (image.getPixelAt (405, 15).getARGB(), 0xFF0E120Eu);
    EXPECT_EQ (image.getPixelAt (200, 16).getARGB(), 0xFF0E120Eu);

    // Searches the box's children for its label; if there were several, the last one found would
    // be used.
    juce::Label* label = nullptr;
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;

    ASSERT_NE (label, nullptr);
    // Inside the 422 × 32 box the label starts 5 in and 1 down, and its width of 402 ends at 407,
    // just before the arrow at 408.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (5, 1, 402, 30));
    EXPECT_EQ (label->findColour (juce::Label::textColourId).getARGB(), 0xFFAAE0A0u);
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getARGB(), 0x00000000u);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 11.0f);
    EXPECT_EQ (label->getFont().getTypefaceName(), juce::Font::getDefaultMonospacedFontName());

    box.setLookAndFeel (nullptr);
}

TEST (LookPreset, FontsArePlainMonospaced)
{
    LookPreset look;
    juce::ComboBox box;

    // Both the popup menu font and the combo box font must be 11 high, plain and in the default
    // monospaced typeface.
    for (const auto& font : { look.getPopupMenuFont(), look.getComboBoxFont (box) })
    {
        EXPECT_FLOAT_EQ (font.getHeight(), 11.0f);
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
        EXPECT_FALSE (font.isBold());
        EXPECT_FALSE (font.isItalic());
    }
}

// The 200 × 100 menu background: the outline colour at both corners and the fill colour in the
// middle.
TEST (LookPreset, MenuBackgroundIsDarkWithAnOutline)
{
    LookPreset look;
    const auto image = draw (200, 100, [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 200, 100); });

    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFF2E4A2Cu);
    EXPECT_EQ (image.getPixelAt (199, 99).getARGB(), 0xFF2E4A2Cu);
    EXPECT_EQ (image.getPixelAt (100, 50).getARGB(), 0xFF0E120Eu);
}

TEST (LookPreset, MenuRowsShowTickAndHighlight)
{
    LookPreset look;
    const juce::Rectangle<int> area (0, 0, 200, 24);
    const auto background = juce::Colour (0xFF0E120E);

    // Draws one active, non-separator row labelled "Bass" over the menu background, with the given
    // highlight and tick.
    const auto drawRow = [&] (bool highlighted, bool ticked)
    {
        return draw (200, 24, [&] (juce::Graphics& g)
        {
            look.drawPopupMenuItem (g, area, false, true, highlighted, ticked, false, "Bass", {}, nullptr, nullptr);
        }, background);
    };

    const auto plain = drawRow (false, false);
    const auto tickedRow = drawRow (false, true);
    const auto highlighted = drawRow (true, false);
    const auto both = drawRow (true, true);

    // No tick, no mark in the left 20 pixels.
    EXPECT_EQ (maxRed (plain, { 0, 0, 20, 24 }), (int) background.getRed());

    // The tick's dot sits in the middle of the left 20 pixels in the text colour.
    EXPECT_TRUE (near (tickedRow.getPixelAt (10, 12), juce::Colour (0xFFAAE0A0), 8)) << tickedRow.getPixelAt (10, 12).toDisplayString (true);
    EXPECT_TRUE (near (both.getPixelAt (10, 12), juce::Colour (0xFFAAE0A0), 8));

    // A ticked row's text is brighter; highlighting only changes the fill.
    EXPECT_LE (maxRed (plain, { 20, 0, 180, 24 }), 0xAA);
    // Same 0xB8 threshold as for buttons: above the idle maximum, so the ticked text is brighter.
    EXPECT_GT (maxRed (tickedRow, { 20, 0, 180, 24 }), 0xB8);
    EXPECT_LE (maxRed (highlighted, { 20, 0, 180, 24 }), 0xAA);

    // (195, 2) lies at the row's top right, away from the text, so only the fill reaches it.
    EXPECT_EQ (highlighted.getPixelAt (195, 2).getARGB(), 0xFF1E3A1Cu);
    EXPECT_EQ (both.getPixelAt (195, 2).getARGB(), 0xFF1E3A1Cu);
    EXPECT_EQ (plain.getPixelAt (195, 2).getARGB(), background.getARGB());

    // The text starts after the tick column.
    EXPECT_GT (maxRed (plain, { 20, 0, 40, 24 }), 0x80);
}

// A separator row must leave the background as it is, and a row narrower than the tick column must
// draw without failing.
TEST (LookPreset, SeparatorRowsAndTinyRowsDrawNothingBroken)
{
    LookPreset look;
    const auto background = juce::Colour (0xFF0E120E);

    const auto separator = draw (200, 8, [&] (juce::Graphics& g)
    {
        look.drawPopupMenuItem (g, { 0, 0, 200, 8 }, true, false, false, false, false, {}, {}, nullptr, nullptr);
    }, background);
    EXPECT_EQ (maxRed (separator, { 0, 0, 200, 8 }), (int) background.getRed());

    // Narrower than the tick column: the text width clamps to zero instead of going negative.
    draw (10, 10, [&] (juce::Graphics& g)
    {
        // No expectation here: the test passes as long as drawing this 10-wide row completes.
        look.drawPopupMenuItem (g, { 0, 0, 10, 10 }, false, true, true, true, false, "x", {}, nullptr, nullptr);
    });
}
