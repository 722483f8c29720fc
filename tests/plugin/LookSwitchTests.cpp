/*
 * Checks that LookSwitch shows the upper half of its two-state strip when off and the lower half
 * when on, scaled to the button's size. Hovering, pressing and disabling the button must not
 * change the picture. The reference halves are drawn straight from the decoded strip and compared
 * with the switch pixel for pixel.
 */
#include "LookSwitch.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    // Calls drawToggleButton directly, bypassing the component's own paint, into a transparent
    // image of the button's size.
    juce::Image drawSwitch (LookSwitch& look, juce::ToggleButton& button, bool highlighted, bool down)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        look.drawToggleButton (g, button, highlighted, down);
        return image;
    }

    // The half of the switch image (0 = upper, 1 = lower) as the switch would draw it.
    juce::Image half (int which, int width, int height)
    {
        const auto strip = juce::ImageCache::getFromMemory (BinaryData::switch_offon_png, BinaryData::switch_offon_pngSize);
        // Integer half of the strip's height; with an odd height the last row belongs to neither
        // half.
        const int h = strip.getHeight() / 2;
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.drawImage (strip, 0, 0, width, height, 0, which * h, strip.getWidth(), h);
        return image;
    }

    bool same (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

TEST (LookSwitch, ShowsTheLowerHalfExactlyWhileOn)
{
    const auto strip = juce::ImageCache::getFromMemory (BinaryData::switch_offon_png, BinaryData::switch_offon_pngSize);
    ASSERT_TRUE (strip.isValid());

    LookSwitch look;
    juce::ToggleButton button ("Power");

    // An odd and an even size, so scaling to either size must match the reference exactly.
    for (const int size : { 55, 56 })
    {
        button.setSize (size, size);
        const auto upper = half (0, size, size);
        const auto lower = half (1, size, size);
        // Guards the test: identical halves would make the on and off checks pass for the wrong
        // half.
        ASSERT_FALSE (same (upper, lower)) << "the two halves of the artwork must differ";

        for (const bool on : { false, true })
        {
            button.setToggleState (on, juce::dontSendNotification);

            // Hovering and pressing change nothing.
            for (const auto& [highlighted, down] : { std::pair { false, false }, { true, false }, { true, true } })
            {
                const auto drawn = drawSwitch (look, button, highlighted, down);
                EXPECT_TRUE (same (drawn, on ? lower : upper))
                    << "size " << size << (on ? " on" : " off") << " highlighted " << highlighted << " down " << down;
            }
        }
    }
}

// Disabling the button must not change the drawing, unlike the knob, which fades when disabled.
TEST (LookSwitch, DrawsTheSameWhenDisabled)
{
    LookSwitch look;
    juce::ToggleButton button ("T");
    button.setSize (55, 55);
    button.setToggleState (true, juce::dontSendNotification);

    const auto enabled = drawSwitch (look, button, false, false);
    button.setEnabled (false);
    EXPECT_TRUE (same (drawSwitch (look, button, false, false), enabled));
}
