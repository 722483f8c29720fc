/*
 * Tests the About panel: the placement of its card, which presses close it, the OK button, and
 * what it draws. The panel takes its size from setBounds and centres a 420 x 300 card in it. A
 * press outside the card, or an OK click, calls onClose once. Helpers build synthetic mouse
 * presses, deliver the messages that button clicks post, paint the panel over an opaque colour,
 * and compare colours with a tolerance.
 */
#include "AboutPanel.h"

#include <gtest/gtest.h>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    void deliverPendingMessages()
    {
        // triggerClick delivers its click as a message, so the queue must be drained before
        // checking onClose. The loop stops once the queue is empty, or after 1000 messages at
        // most.
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
    }

    juce::MouseEvent pressAt (juce::Component& target, juce::Point<int> position,
                              juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto pos = position.toFloat();
        const auto now = juce::Time::getCurrentTime();
        // The target is both the event and the originating component, so the position is in the
        // panel's own coordinates, and the click count is 1.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, &target, now, pos, now, 1, false);
    }

    struct OpenPanel
    {
        explicit OpenPanel (int width = 900, int height = 690)
        {
            panel.setBounds (0, 0, width, height);
            // The handler captures this, so an OpenPanel must stay where it was built, and each
            // test builds its own.
            panel.onClose = [this] { ++closes; };
        }

        AboutPanel panel;
        int closes = 0;
    };

    juce::Image render (juce::Component& c, juce::Colour underneath)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        // An opaque base first, so the translucent backdrop and shadow blend to colours a test can
        // predict.
        g.fillAll (underneath);
        c.paintEntireComponent (g, false);
        return image;
    }

    bool near (juce::Colour a, juce::Colour b, int tolerance = 1)
    {
        // Each channel, alpha included, may differ by the tolerance, which allows for rounding in
        // blending.
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance
            && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    juce::TextButton* okButtonOf (AboutPanel& panel)
    {
        for (auto* child : panel.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == "OK")
                    return button;

        return nullptr;
    }
}

// The card sits at ((width - 420) / 2, (height - 300) / 2) in integer division. For 401 wide, -19
// / 2 gives -9, where a floor would give -10. For 419 x 299, -1 / 2 gives 0 on both axes.
TEST (AboutPanel, CardIsCentredWithTruncatingDivision)
{
    struct Case { int width, height; juce::Rectangle<int> card; };
    const Case cases[] {
        { 900, 690, { 240, 195, 420, 300 } },
        { 901, 691, { 240, 195, 420, 300 } },
        { 401, 300, { -9, 0, 420, 300 } },     // narrower than the card: truncation toward zero
        { 419, 299, { 0, 0, 420, 300 } },
    };

    for (const auto& c : cases)
    {
        OpenPanel p (c.width, c.height);
        EXPECT_EQ (p.panel.getCardBounds(), c.card) << c.width << " x " << c.height;
    }
}

// The card's right and bottom edges are exclusive: offsets 419 and 299 are the last inside, while
// 420, 300 and -1 close the panel.
TEST (AboutPanel, PressesInsideTheCardKeepItOpenAndPressesOutsideCloseIt)
{
    struct Case { juce::Point<int> offset; bool closes; };
    const Case cases[] {
        { { 0, 0 }, false },
        { { 419, 299 }, false },
        { { 200, 150 }, false },
        { { 420, 150 }, true },
        { { 200, 300 }, true },
        { { -1, 150 }, true },
        { { 200, -1 }, true },
    };

    for (const auto& c : cases)
    {
        OpenPanel p;
        const auto at = p.panel.getCardBounds().getPosition() + c.offset;
        p.panel.mouseDown (pressAt (p.panel, at));
        EXPECT_EQ (p.closes, c.closes ? 1 : 0) << "card + " << c.offset.x << "/" << c.offset.y;
    }
}

TEST (AboutPanel, AnyMouseButtonOutsideTheCardCloses)
{
    for (auto mods : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier,
                       juce::ModifierKeys::middleButtonModifier })
    {
        OpenPanel p;
        p.panel.mouseDown (pressAt (p.panel, { 10, 10 }, juce::ModifierKeys (mods)));
        EXPECT_EQ (p.closes, 1) << mods;
    }
}

TEST (AboutPanel, NarrowPanelMeasuresTheCardFromANegativeLeftEdge)
{
    OpenPanel p (401, 300);
    // With the card at x = -9, its last column is -9 + 420 - 1 = 410.
    p.panel.mouseDown (pressAt (p.panel, { 0, 10 }));     // card spans x = -9 … 410
    p.panel.mouseDown (pressAt (p.panel, { 410, 10 }));
    EXPECT_EQ (p.closes, 0);

    // At 411 the press is right of the card and also past the panel's 401 width, and it still
    // counts as outside.
    p.panel.mouseDown (pressAt (p.panel, { 411, 10 }));  // past the card's right edge, off the panel's
    EXPECT_EQ (p.closes, 1);
}

TEST (AboutPanel, WithoutACloseHandlerNothingHappens)
{
    AboutPanel panel;
    panel.setBounds (0, 0, 900, 690);
    // With no onClose set, neither an outside press nor an OK click may fail. Reaching SUCCEED is
    // the check.
    panel.mouseDown (pressAt (panel, { 5, 5 }));

    auto* ok = okButtonOf (panel);
    ASSERT_NE (ok, nullptr);
    ok->triggerClick();
    deliverPendingMessages();
    SUCCEED();
}

TEST (AboutPanel, OkSitsAtTheBottomOfTheCardAndCloses)
{
    OpenPanel p;
    auto* ok = okButtonOf (p.panel);
    ASSERT_NE (ok, nullptr);
    // Centred on the card, 240 + (420 - 96) / 2 = 402. Its bottom at 449 + 32 = 481 is 14 pixels
    // above the card's bottom at 195 + 300 = 495.
    EXPECT_EQ (ok->getBounds(), juce::Rectangle<int> (402, 449, 96, 32));
    EXPECT_TRUE (ok->isVisible());

    bool clicksOnPanel = false, clicksOnChildren = false;
    p.panel.getInterceptsMouseClicks (clicksOnPanel, clicksOnChildren);
    // The panel must take presses itself, to close on outside ones, and must also let them through
    // to the OK button.
    EXPECT_TRUE (clicksOnPanel);
    EXPECT_TRUE (clicksOnChildren);

    ok->triggerClick();
    deliverPendingMessages();
    EXPECT_EQ (p.closes, 1);

    // The panel is reused: after another showing the same button is still wired up.
    ok->triggerClick();
    deliverPendingMessages();
    EXPECT_EQ (p.closes, 2);
}

TEST (AboutPanel, DrawsBackdropShadowCardHeaderAndRules)
{
    OpenPanel p;
    const auto grey = juce::Colour (0xFF808080);
    const auto image = render (p.panel, grey);

    // Backdrop: black at alpha 173 over whatever lies beneath.
    const auto backdrop = grey.overlaidWith (juce::Colour (0xAD000000));
    EXPECT_TRUE (near (image.getPixelAt (5, 5), backdrop)) << image.getPixelAt (5, 5).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (100, 600), backdrop));

    // Shadow: four pixels left of the card lie under five of the eight layers.
    auto shadowed = backdrop;
    for (int i = 0; i < 5; ++i)
        shadowed = shadowed.overlaidWith (juce::Colour (0x0D000000));
    // Pixel 236 is four left of the card's x = 240. The tolerance of 2 covers rounding over five
    // blends.
    EXPECT_TRUE (near (image.getPixelAt (236, 345), shadowed, 2)) << image.getPixelAt (236, 345).toDisplayString (true);
    EXPECT_LT (image.getPixelAt (236, 345).getBrightness(), backdrop.getBrightness());

    // Card body, header band, header line, separator, badge.
    EXPECT_EQ (image.getPixelAt (250, 420).getARGB(), 0xFF0C100Cu);
    EXPECT_EQ (image.getPixelAt (250, 220).getARGB(), 0xFF0E160Eu);
    EXPECT_EQ (image.getPixelAt (300, 245).getARGB(), 0xFF2E4A2Cu);
    EXPECT_EQ (image.getPixelAt (300, 303).getARGB(), 0xFF1E3A1Cu);
    EXPECT_EQ (image.getPixelAt (601, 374).getARGB(), 0xFF1E3A1Cu);

    // Border: the card's left edge carries the outline colour.
    const auto border = image.getPixelAt (240, 345);
    EXPECT_GT (border.getGreen(), 0x30) << border.toDisplayString (true);

    // The title is drawn in its bright green somewhere in the header's middle.
    int brightestTitleGreen = 0;
    // The scan covers the top 50 rows of the card and x 380 to 519 around the card's centre at x =
    // 450, so it does not depend on where the glyphs fall.
    for (int y = 195; y < 245; ++y)
        for (int x = 380; x < 520; ++x)
            brightestTitleGreen = juce::jmax (brightestTitleGreen, (int) image.getPixelAt (x, y).getGreen());
    EXPECT_GE (brightestTitleGreen, 0xD0);
}
