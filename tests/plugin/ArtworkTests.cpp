#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>
#include <BinaryData.h>

// The embedded images are drawn by our own generator at build time; these tests decode them the
// way the editor does and check what the controls rely on: sizes, formats, frame layouts and the
// transparent surroundings of the round faces.
namespace
{
    struct EmbeddedImage
    {
        const char* name;
        const char* data;
        int size;
        const char* format;
        int width, height;
        bool hasAlpha;
    };

    const EmbeddedImage embeddedImages[] = {
        { "BackGround_jpeg",  BinaryData::BackGround_jpeg,  BinaryData::BackGround_jpegSize,  "JPEG", 948,   606,   false },
        { "knob100v_png",     BinaryData::knob100v_png,     BinaryData::knob100v_pngSize,     "PNG",  100,   10000, true },
        { "switch_offon_png", BinaryData::switch_offon_png, BinaryData::switch_offon_pngSize, "PNG",  56,    112,   true },
        { "button_png",       BinaryData::button_png,       BinaryData::button_pngSize,       "PNG",  425,   425,   true },
        { "buttonW_png",      BinaryData::buttonW_png,      BinaryData::buttonW_pngSize,      "PNG",  425,   425,   true },
        { "Ribbon_png",       BinaryData::Ribbon_png,       BinaryData::Ribbon_pngSize,       "PNG",  1331,  213,   true },
        { "knob128h_png",     BinaryData::knob128h_png,     BinaryData::knob128h_pngSize,     "PNG",  19072, 149,   true },
        { "ledB_png",         BinaryData::ledB_png,         BinaryData::ledB_pngSize,         "PNG",  23,    713,   true },
    };

    juce::Image decode (const char* data, int size)
    {
        return juce::ImageCache::getFromMemory (data, size);
    }

    // Number of pixels whose colour differs noticeably between two equally sized areas.
    int countDifferingPixels (const juce::Image& image, juce::Rectangle<int> a, juce::Rectangle<int> b)
    {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (a.getX() + x, a.getY() + y);
                const auto q = image.getPixelAt (b.getX() + x, b.getY() + y);
                const auto distance = std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                                    + std::abs (p.getBlue() - q.getBlue()) + std::abs (p.getAlpha() - q.getAlpha());
                if (distance > 24)
                    ++differing;
            }
        }
        return differing;
    }

    float brightness (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getFloatAlpha() * c.getPerceivedBrightness();
    }
}

TEST (Artwork, EveryImageDecodesWithItsFormatAndSize)
{
    for (const auto& expected : embeddedImages)
    {
        SCOPED_TRACE (expected.name);
        ASSERT_NE (expected.data, nullptr);
        ASSERT_GT (expected.size, 0);

        juce::MemoryInputStream stream (expected.data, (size_t) expected.size, false);
        auto* format = juce::ImageFileFormat::findImageFormatForStream (stream);
        ASSERT_NE (format, nullptr);
        EXPECT_EQ (format->getFormatName(), juce::String (expected.format));

        const auto image = decode (expected.data, expected.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), expected.width);
        EXPECT_EQ (image.getHeight(), expected.height);
        EXPECT_EQ (image.hasAlphaChannel(), expected.hasAlpha);
    }
}

TEST (Artwork, KnobPointerTurnsFromLowerLeftAtMinimumToLowerRightAtMaximum)
{
    const auto knob = decode (BinaryData::knob100v_png, BinaryData::knob100v_pngSize);
    ASSERT_EQ (knob.getHeight(), 100 * knob.getWidth());

    // The pointer is a light stroke on a dark cap; 20 pixels out from the centre it lies at
    // seven o'clock in frame 0, straight up half-way and at five o'clock in frame 99.
    const auto frameTop = [] (int frame) { return frame * 100; };
    EXPECT_GT (brightness (knob, 36, frameTop (0) + 64), 0.7f);
    EXPECT_LT (brightness (knob, 64, frameTop (0) + 64), 0.5f);
    EXPECT_GT (brightness (knob, 50, frameTop (49) + 30), 0.7f);
    EXPECT_GT (brightness (knob, 64, frameTop (99) + 64), 0.7f);
    EXPECT_LT (brightness (knob, 36, frameTop (99) + 64), 0.5f);

    EXPECT_GT (countDifferingPixels (knob, { 0, 0, 100, 100 }, { 0, 9900, 100, 100 }), 100);
    EXPECT_GT (countDifferingPixels (knob, { 0, 0, 100, 100 }, { 0, 100, 100, 100 }), 0)
        << "one step above the minimum must already look different";

    // The corners of every frame stay transparent, so the panel shows around the round knob.
    for (const int frame : { 0, 50, 99 })
    {
        EXPECT_EQ (knob.getPixelAt (0, frameTop (frame)).getAlpha(), 0);
        EXPECT_EQ (knob.getPixelAt (99, frameTop (frame) + 99).getAlpha(), 0);
    }
}

TEST (Artwork, SwitchHalvesShowTwoDifferentStates)
{
    const auto image = decode (BinaryData::switch_offon_png, BinaryData::switch_offon_pngSize);
    ASSERT_EQ (image.getHeight(), 2 * image.getWidth());
    EXPECT_GT (countDifferingPixels (image, { 0, 0, 56, 56 }, { 0, 56, 56, 56 }), 200);

    // The panel prints the switches' legends 12 to 32 pixels above or below their centres, under
    // the switch; the image must leave those bands clear or the legends disappear.
    for (const int half : { 0, 56 })
    {
        for (int x = 0; x < 56; ++x)
        {
            for (int y = 0; y < 13; ++y)
                ASSERT_EQ (image.getPixelAt (x, half + y).getAlpha(), 0) << x << ", " << half + y;
            for (int y = 44; y < 56; ++y)
                ASSERT_EQ (image.getPixelAt (x, half + y).getAlpha(), 0) << x << ", " << half + y;
        }
    }
}

TEST (Artwork, ButtonFacesAreRoundOnTransparentSquares)
{
    for (const auto* resource : { &embeddedImages[3], &embeddedImages[4] })
    {
        SCOPED_TRACE (resource->name);
        const auto image = decode (resource->data, resource->size);
        const auto last = image.getWidth() - 1;
        for (const auto corner : { juce::Point<int> { 0, 0 }, { last, 0 }, { 0, last }, { last, last }, { 40, 40 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();
        EXPECT_EQ (image.getPixelAt (212, 212).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (212, 5).getAlpha(), 255);
    }

    const auto dark = decode (BinaryData::button_png, BinaryData::button_pngSize);
    const auto light = decode (BinaryData::buttonW_png, BinaryData::buttonW_pngSize);
    EXPECT_LT (dark.getPixelAt (212, 212).getPerceivedBrightness(), 0.4f);
    EXPECT_GT (light.getPixelAt (212, 212).getPerceivedBrightness(), 0.6f);
}

// The ribbon answers the mouse over its whole bounds and stretches this picture over them, so the
// picture is ribbon from edge to edge: not one pixel lets the panel show through.
TEST (Artwork, RibbonPictureIsOpaqueEdgeToEdge)
{
    const auto ribbon = decode (BinaryData::Ribbon_png, BinaryData::Ribbon_pngSize);
    ASSERT_TRUE (ribbon.isValid());

    int transparent = 0;
    juce::Point<int> first;

    for (int y = 0; y < ribbon.getHeight(); ++y)
        for (int x = 0; x < ribbon.getWidth(); ++x)
            if (ribbon.getPixelAt (x, y).getAlpha() != 255 && transparent++ == 0)
                first = { x, y };

    EXPECT_EQ (transparent, 0) << "first at " << first.x << ", " << first.y;
}

TEST (Artwork, RibbonGuideLiesWhereTheControlDrawsItsDot)
{
    const auto ribbon = decode (BinaryData::Ribbon_png, BinaryData::Ribbon_pngSize);
    const auto dotY = (int) (ribbon.getHeight() * 0.5f / 1.4f);

    // Along the span that plays, the dot's row is the printed guide, lighter than the surface
    // just below it.
    for (const float fraction : { 0.12f, 0.45f, 0.78f })
    {
        const auto x = (int) (fraction * ribbon.getWidth());
        EXPECT_GT (brightness (ribbon, x, dotY), brightness (ribbon, x, dotY + 8) + 0.05f) << fraction;
    }
}
