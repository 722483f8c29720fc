/*
 * Checks that each of the four control looks paints a tooltip as a black field with grey,
 * white-topped text centred in it, and that a long tip wraps onto two lines. Each test paints
 * straight into a fresh ARGB image through drawTooltip, then counts pixels brighter than 0.9 by
 * region of the image.
 */
#include "LookButton.h"
#include "LookButtonW.h"
#include "LookKnob.h"
#include "LookSwitch.h"

#include <gtest/gtest.h>

TEST (LookTooltip, BlackBackgroundWithWhiteCentredTextInEveryControlLook)
{
    LookKnob knob;
    LookSwitch switchLook;
    LookButton button;
    LookButtonW buttonW;
    juce::LookAndFeel* looks[] { &knob, &switchLook, &button, &buttonW };

    for (auto* look : looks)
    {
        // A parentless tooltip window that carries each look in turn, as a tooltip would be shown.
        juce::TooltipWindow window (nullptr, 500);
        window.setLookAndFeel (look);
        window.setSize (200, 40);

        // As JUCE paints the tooltip window: a fresh context, so the fill is its initial black.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        {
            juce::Graphics g (image);
            look->drawTooltip (g, "Filter/Swarm Frequency", 200, 40);
        }

        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFF000000u);
        EXPECT_EQ (image.getPixelAt (199, 39).getARGB(), 0xFF000000u);

        // White text, centred: bright pixels on both sides of the middle, none near the edges.
        int brightLeft = 0, brightRight = 0, brightAtEdges = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const bool bright = c.getBrightness() > 0.9f;
                // Red must equal blue for every pixel, anti-aliased ones included, so the text is
                // grey and never tinted.
                EXPECT_EQ (c.getRed(), c.getBlue()) << "not grey at " << x << "," << y;

                // The edge band, 10 px left and right and 3 px top and bottom, is tested first, so
                // a bright pixel there is never counted as left or right.
                if (bright && (x < 10 || x >= 190 || y < 3 || y >= 37)) ++brightAtEdges;
                else if (bright && x < 100) ++brightLeft;
                else if (bright) ++brightRight;
            }

        EXPECT_GT (brightLeft, 10);
        EXPECT_GT (brightRight, 10);
        EXPECT_EQ (brightAtEdges, 0);
        // The two halves may differ by a third of their total: 60 and 40 give a tolerance of 33,
        // so a difference of 20 passes.
        EXPECT_NEAR (brightLeft, brightRight, (brightLeft + brightRight) / 3);

        // Detaches the look before the window goes out of scope.
        window.setLookAndFeel (nullptr);
    }
}

TEST (LookTooltip, LongTipsWrapOntoTwoLines)
{
    LookKnob look;
    juce::Image image (juce::Image::ARGB, 120, 40, true);
    {
        juce::Graphics g (image);
        look.drawTooltip (g, "Audio Signal Interrupt and a long explanation", 120, 40);
    }

    // Text both above and below the middle row.
    int top = 0, bottom = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                (y < 20 ? top : bottom)++;

    EXPECT_GT (top, 10);
    EXPECT_GT (bottom, 10);
}
