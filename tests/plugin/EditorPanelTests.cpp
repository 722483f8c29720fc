#include "EditorTestSupport.h"

using namespace editortest;

namespace
{
using EditorPanel = EditorFixture;

::testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
        && near (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "got " << actual.toDisplayString (false) << ", expected "
                                         << expected.toDisplayString (false) << " within " << tolerance;
}

bool regionsDiffer (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;

    return false;
}

float brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    float best = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, image.getPixelAt (x, y).getPerceivedBrightness());

    return best;
}
} // namespace

TEST_F (EditorPanel, HeaderBandAndItsRules)
{
    const auto image = snapshotOf (*editor);
    ASSERT_EQ (image.getWidth(), 900);

    // Near the top middle, inside the vignette's clear centre.
    EXPECT_TRUE (colourNear (image.getPixelAt (450, 5), juce::Colour (0xff0a0e0a), 1));
    EXPECT_TRUE (colourNear (image.getPixelAt (450, 61), juce::Colour (0xff2e4a2c), 1));
    EXPECT_TRUE (colourNear (image.getPixelAt (450, 62), juce::Colour (0xff162816), 1));
    EXPECT_TRUE (colourNear (image.getPixelAt (450, 63), juce::Colour (0xff162816), 1));

    // The divider right of the title block, a little darkened by the vignette there.
    EXPECT_TRUE (colourNear (image.getPixelAt (220, 30), juce::Colour (0xff2e4a2c), 6));
    EXPECT_TRUE (colourNear (image.getPixelAt (222, 30), juce::Colour (0xff0a0e0a), 2));
}

TEST_F (EditorPanel, ScrewSlotsSitInTheFourCorners)
{
    const auto image = snapshotOf (*editor);

    // The slot's lower row is 0xFF100800, darkened at most by the vignette's full 38 % in the corners.
    for (auto centre : { juce::Point<int> (30, 80), { 870, 80 }, { 30, 660 }, { 870, 660 } })
    {
        const auto slot = image.getPixelAt (centre.x, centre.y);
        EXPECT_LE (slot.getRed(), 0x10) << centre.toString();
        EXPECT_GE (slot.getRed(), 0x09) << centre.toString();
        EXPECT_LE (slot.getGreen(), 0x08) << centre.toString();
        EXPECT_LE (slot.getBlue(), 0x01) << centre.toString();

        // The head's rim stands out from the slot.
        EXPECT_GT (image.getPixelAt (centre.x, centre.y + 4).getPerceivedBrightness(), slot.getPerceivedBrightness())
            << centre.toString();
    }
}

TEST_F (EditorPanel, LegendsAreWhiteLettersCentredAboveTheirControls)
{
    const auto image = snapshotOf (*editor);

    // "V" in (50, 40, 70, 70), "F/SW" in (397, 150, 105, 105): the letters sit in the middle rows.
    EXPECT_GT (brightest (image, { 70, 65, 30, 20 }), 0.75f);
    EXPECT_GT (brightest (image, { 420, 192, 60, 20 }), 0.9f);

    // "A" and "B" directly under their buttons.
    EXPECT_GT (brightest (image, { 797, 622, 20, 20 }), 0.7f);
    EXPECT_GT (brightest (image, { 842, 622, 20, 20 }), 0.7f);
}

TEST_F (EditorPanel, EveryLegendIsCentredInItsBox)
{
    const auto image = snapshotOf (*editor);

    // The boxes at 900 x 690; the letters are white, so each box's middle rows hold a bright pixel
    // near its centre, and the rows a glyph height above and below hold none of the legend.
    const struct { const char* text; juce::Rectangle<int> box; } legends[] = {
        { "V", { 50, 40, 70, 70 } },     { "+/-", { 790, 40, 70, 70 } },  { "I", { 141, 73, 28, 28 } },
        { "T", { 731, 63, 55, 55 } },    { "F/SW", { 397, 150, 105, 105 } }, { "F", { 157, 187, 70, 70 } },
        { "Q", { 277, 187, 70, 70 } },   { "N", { 552, 187, 70, 70 } },   { "D", { 672, 187, 70, 70 } },
        { "C", { 305, 100, 70, 70 } },   { "R", { 525, 100, 70, 70 } },   { "X", { 415, 113, 55, 55 } },
        { "On/Off", { 790, 208, 55, 55 } }, { "F", { 50, 290, 70, 70 } }, { "R", { 790, 290, 70, 70 } },
        { "A", { 235, 290, 70, 70 } },   { "D", { 355, 290, 70, 70 } },   { "S", { 475, 290, 70, 70 } },
        { "R", { 595, 290, 70, 70 } },   { "Saw/Sin", { 30, 589, 100, 55 } }, { "A", { 790, 614, 35, 35 } },
        { "B", { 835, 614, 35, 35 } },
    };

    for (const auto& legend : legends)
    {
        const auto centre = legend.box.getCentre();
        EXPECT_GT (brightest (image, juce::Rectangle<int> (centre.x - 6, centre.y - 4, 12, 8)), 0.7f) << legend.text;
        EXPECT_LT (brightest (image, juce::Rectangle<int> (centre.x - 6, centre.y - 17, 12, 5)), 0.6f) << legend.text;
    }
}

TEST_F (EditorPanel, KnobFollowsItsParameter)
{
    const auto before = snapshotOf (*editor);
    setNormalisedParameter (*processor, "Filter Drive", 1.0f);
    const auto after = snapshotOf (*editor);

    EXPECT_TRUE (regionsDiffer (before, after, { 672, 232, 70, 70 }));
    EXPECT_FALSE (regionsDiffer (before, after, { 552, 232, 70, 70 })) << "a neighbouring knob changed";
}

TEST_F (EditorPanel, PitchFloorKnobIsDimmedWhileAButtonIsOn)
{
    auto* pitchFloor = childWithTooltip<juce::Slider> (*editor, "Pitch Floor");
    ASSERT_NE (pitchFloor, nullptr);
    const juce::Rectangle<int> area { 50, 335, 70, 70 };

    setNormalisedParameter (*processor, "A Button", 0.0f);
    tick();
    EXPECT_TRUE (pitchFloor->isEnabled());
    const auto enabled = snapshotOf (*editor);

    setNormalisedParameter (*processor, "A Button", 1.0f);
    tick();
    EXPECT_FALSE (pitchFloor->isEnabled());
    const auto disabled = snapshotOf (*editor);

    EXPECT_TRUE (regionsDiffer (enabled, disabled, area));

    setNormalisedParameter (*processor, "A Button", 0.0f);
    tick();
    EXPECT_TRUE (pitchFloor->isEnabled());
    EXPECT_FALSE (regionsDiffer (enabled, snapshotOf (*editor), area));
}

TEST_F (EditorPanel, AboutPanelCoversEverythingButTheOverlay)
{
    const auto closed = snapshotOf (*editor);

    auto* about = childrenOfType<AboutPanel> (*editor).front();
    about->setVisible (true);
    const auto open = snapshotOf (*editor);

    // Inside the card, left of its text: the card's own colour, whatever lay beneath.
    EXPECT_TRUE (colourNear (open.getPixelAt (245, 300), juce::Colour (0xff0c100c), 1));

    // Outside the card the panel is darkened, controls included (the volume knob).
    EXPECT_LT (open.getPixelAt (85, 120).getPerceivedBrightness(),
               closed.getPixelAt (85, 120).getPerceivedBrightness() * 0.5f + 0.01f);

    // The credit line is drawn over the backdrop.
    EXPECT_GT (brightest (open, { 644, 673, 248, 14 }), brightest (open, { 400, 673, 200, 14 }) + 0.05f);

    // A click outside the card closes it again.
    about->mouseDown (mouseEventAt (*about, { 20.0f, 20.0f }));
    EXPECT_FALSE (about->isVisible());
}

TEST_F (EditorPanel, ResizingRendersAFreshBackground)
{
    editor->setSize (700, 690);
    const auto image = snapshotOf (*editor);

    // The right-hand screws follow the new width.
    const auto slot = image.getPixelAt (670, 80);
    EXPECT_LE (slot.getRed(), 0x10);
    EXPECT_LE (slot.getBlue(), 0x01);
    EXPECT_EQ (image.getWidth(), 700);
}
