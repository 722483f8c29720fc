/*
 * Tests RibbonSlider by driving mouseDown, mouseDrag and mouseUp directly with synthesised events
 * and by painting it into images. It covers how an x position maps linearly onto a value over an
 * active span inside the component, clamping outside it. It checks that onTouch is reported before
 * a press moves the value and before a release resets it to the minimum. It checks that listeners
 * hear of changes only asynchronously and never see drag gestures. Finally it checks the drawing:
 * the stretched picture at the minimum, the red dot at the value, and full coverage of the bounds.
 */
#include "RibbonSlider.h"

#include <gtest/gtest.h>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    // Dispatches queued messages until a call returns false, or at most 1000 times, so a message
    // that keeps reposting itself cannot hang the test.
    void deliverPendingMessages()
    {
        for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
    }

    // Builds a left-button event at (x, y) in the target's own coordinates, with one click and the
    // same position as the mouse-down. y defaults to 60, inside the 128-pixel height.
    juce::MouseEvent mouseAt (juce::Component& target, int x, int y = 60)
    {
        const juce::Point<float> pos ((float) x, (float) y);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, &target, now, pos, now, 1, false);
    }

    // The pitch ribbon as the editor sets it up: 810 x 128, 0 … 1 in steps of 0.001.
    struct PitchRibbon
    {
        // The 0.001 step quantises the values set by mouse presses, so 283 / 567 = 0.4991… becomes
        // 0.499.
        PitchRibbon()
        {
            ribbon.setSliderStyle (juce::Slider::LinearHorizontal);
            ribbon.setTextBoxStyle (juce::Slider::NoTextBox, true, 10, 10);
            ribbon.setRange (0.0, 1.0, 0.001);
            ribbon.setBounds (50, 440, 810, 128);
        }

        RibbonSlider ribbon;
    };

    // Paints the whole component into a transparent ARGB image of its own size.
    juce::Image render (RibbonSlider& ribbon)
    {
        juce::Image image (juce::Image::ARGB, ribbon.getWidth(), ribbon.getHeight(), true);
        juce::Graphics g (image);
        ribbon.paintEntireComponent (g, false);
        return image;
    }
}

TEST (RibbonSlider, PositionMapsLinearlyOverTheActiveSpan)
{
    PitchRibbon p;

    struct Case { int x; double expected; };
    // The cases fix the span on the 810-pixel width: it runs from x 81 to x 648, which is 567
    // pixels.
    const Case cases[] {
        { -40, 0.0 }, { 0, 0.0 }, { 81, 0.0 },           // left of the span: minimum
        { 364, 0.499 },                                  // 283 / 567 = 0.4991…
        { 648, 1.0 }, { 700, 1.0 }, { 900, 1.0 },        // right of it: maximum
    };

    for (const auto& c : cases)
    {
        p.ribbon.mouseDown (mouseAt (p.ribbon, c.x));
        EXPECT_NEAR (p.ribbon.getValue(), c.expected, 1.0e-9) << "x = " << c.x;
        p.ribbon.mouseUp (mouseAt (p.ribbon, c.x));
    }

    // valueFromX returns the unstepped ratio. The snapping to 0.001 happens only when the press
    // sets the value.
    EXPECT_NEAR (p.ribbon.valueFromX (mouseAt (p.ribbon, 364)), 283.0 / 567.0, 1.0e-6);
}

TEST (RibbonSlider, TheSpanScalesWithWidthAndRange)
{
    RibbonSlider ribbon;
    ribbon.setRange (-2.0, 2.0, 0.0);
    // For width 661 the span is 66.1 to 528.8. x 66 lies just left of it, x 529 just right, and x
    // 297 maps to about -0.004.
    ribbon.setSize (661, 105);   // the swarm ribbon: span 66.1 … 528.8

    EXPECT_FLOAT_EQ (ribbon.valueFromX (mouseAt (ribbon, 66)), -2.0f);
    EXPECT_FLOAT_EQ (ribbon.valueFromX (mouseAt (ribbon, 529)), 2.0f);
    EXPECT_NEAR (ribbon.valueFromX (mouseAt (ribbon, 297)), (297.0 - 66.1) / (528.8 - 66.1) * 4.0 - 2.0, 1.0e-5);
}

TEST (RibbonSlider, TouchIsReportedBeforeTheValueMovesAndReleaseBeforeItReturns)
{
    PitchRibbon p;
    std::vector<std::pair<bool, double>> touches;   // state, value seen by the callback
    // Records each touch state together with the value the ribbon holds at that moment.
    p.ribbon.onTouch = [&] (bool down) { touches.push_back ({ down, p.ribbon.getValue() }); };

    p.ribbon.mouseDown (mouseAt (p.ribbon, 364));
    ASSERT_EQ (touches.size(), 1u);
    EXPECT_TRUE (touches[0].first);
    // The press is reported while the value is still 0, before it moves to 0.499.
    EXPECT_EQ (touches[0].second, 0.0);
    EXPECT_NEAR (p.ribbon.getValue(), 0.499, 1.0e-9);

    // Dragging moves the value, also beyond the component, but reports nothing.
    p.ribbon.mouseDrag (mouseAt (p.ribbon, 500));
    // 500 maps to (500 - 81) / 567 ≈ 0.739. The 0.001 tolerance absorbs the step rounding.
    EXPECT_NEAR (p.ribbon.getValue(), (500.0 - 81.0) / 567.0, 0.001);
    p.ribbon.mouseDrag (mouseAt (p.ribbon, 2000, -300));
    EXPECT_EQ (p.ribbon.getValue(), 1.0);
    EXPECT_EQ (touches.size(), 1u);

    // Released anywhere: reported first, then the value returns to the minimum.
    p.ribbon.mouseUp (mouseAt (p.ribbon, 2000, -300));
    ASSERT_EQ (touches.size(), 2u);
    EXPECT_FALSE (touches[1].first);
    // The release is reported while the value is still 1.0; only after that does it drop to 0.
    EXPECT_EQ (touches[1].second, 1.0);
    EXPECT_EQ (p.ribbon.getValue(), 0.0);
}

TEST (RibbonSlider, WithoutACallbackTheValueStillMoves)
{
    PitchRibbon p;
    // No onTouch is set here, and the press and release still move and reset the value.
    p.ribbon.mouseDown (mouseAt (p.ribbon, 648));
    EXPECT_EQ (p.ribbon.getValue(), 1.0);
    p.ribbon.mouseUp (mouseAt (p.ribbon, 648));
    EXPECT_EQ (p.ribbon.getValue(), 0.0);
}

TEST (RibbonSlider, ListenersHearOfChangesAsynchronouslyWithoutDragGestures)
{
    struct Recorder : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { ++changes; }
        void sliderDragStarted (juce::Slider*) override { ++dragStarts; }
        void sliderDragEnded (juce::Slider*) override { ++dragEnds; }
        int changes = 0, dragStarts = 0, dragEnds = 0;
    };

    PitchRibbon p;
    Recorder recorder;
    p.ribbon.addListener (&recorder);

    // Right after the press no change has been delivered yet. Pumping the queue delivers one, and
    // the release's return to 0 becomes the second.
    p.ribbon.mouseDown (mouseAt (p.ribbon, 364));
    EXPECT_EQ (recorder.changes, 0);
    deliverPendingMessages();
    EXPECT_EQ (recorder.changes, 1);

    p.ribbon.mouseUp (mouseAt (p.ribbon, 364));
    deliverPendingMessages();
    EXPECT_EQ (recorder.changes, 2);
    EXPECT_EQ (recorder.dragStarts, 0);
    EXPECT_EQ (recorder.dragEnds, 0);

    // The recorder is declared after p, so it is destroyed first. Removing it here keeps the
    // ribbon from holding a pointer to it.
    p.ribbon.removeListener (&recorder);
}

TEST (RibbonSlider, AtTheMinimumOnlyThePictureIsDrawnStretchedOverTheRibbon)
{
    PitchRibbon p;
    // At the minimum the render must match this picture drawn over 0,0,810,128 exactly, pixel for
    // pixel, with nothing drawn on top.
    const auto& picture = p.ribbon.ribbonImage;
    ASSERT_TRUE (picture.isValid());

    juce::Image expected (juce::Image::ARGB, 810, 128, true);
    {
        juce::Graphics g (expected);
        g.drawImage (picture, 0, 0, 810, 128, 0, 0, picture.getWidth(), picture.getHeight());
    }

    const auto drawn = render (p.ribbon);
    int differing = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 810; ++x)
            if (drawn.getPixelAt (x, y) != expected.getPixelAt (x, y))
                ++differing;

    EXPECT_EQ (differing, 0);
}

TEST (RibbonSlider, RedDotMarksTheValue)
{
    PitchRibbon p;
    const auto atMinimum = render (p.ribbon);

    // dontSendNotification is enough because painting reads the value directly. A value of 0.5
    // puts the dot's centre at 81 + 0.5 × 567 = 364.5.
    p.ribbon.setValue (0.5, juce::dontSendNotification);
    const auto atHalf = render (p.ribbon);

    // The dot is what differs between the two renderings: a 10 px disc centred at (364.5, 45.71).
    juce::Rectangle<int> changed;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 810; ++x)
            if (atHalf.getPixelAt (x, y) != atMinimum.getPixelAt (x, y))
                changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });

    // The bounds allow about 6 pixels around the centre on each side, and require a disc at least
    // 10 pixels across.
    EXPECT_GE (changed.getX(), 359);
    EXPECT_LE (changed.getRight(), 371);
    EXPECT_GE (changed.getY(), 40);
    EXPECT_LE (changed.getBottom(), 52);
    EXPECT_GE (changed.getWidth(), 10);
    EXPECT_GE (changed.getHeight(), 10);
    EXPECT_EQ (atHalf.getPixelAt (364, 45).getARGB(), 0xFFFF0000u);

    // At the maximum it sits at the span's right end.
    p.ribbon.setValue (1.0, juce::dontSendNotification);
    // A value of 1.0 puts the dot at 81 + 567 = 648, the span's right end.
    EXPECT_EQ (render (p.ribbon).getPixelAt (648, 45).getARGB(), 0xFFFF0000u);
}

// The whole component answers the mouse (left of the span it plays the minimum, right of it the
// maximum), so the whole component shows ribbon: drawn at the editor's two sizes, no pixel lets
// the panel behind it show through. (The stretch's rounding leaves the last column a hair short
// of opaque, 253 of 255; nothing a player can see.)
TEST (RibbonSlider, TheDrawnRibbonCoversItsWholeBounds)
{
    // The component is drawn at both sizes with an unstepped range. The threshold of 250 tolerates
    // the 253-alpha last column noted above.
    for (const auto size : { juce::Point<int> (810, 128), juce::Point<int> (661, 105) })
    {
        RibbonSlider ribbon;
        ribbon.setRange (0.0, 1.0, 0.0);
        ribbon.setSize (size.x, size.y);

        const auto drawn = render (ribbon);
        int uncovered = 0;
        juce::Point<int> first;

        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (drawn.getPixelAt (x, y).getAlpha() < 250 && uncovered++ == 0)
                    first = { x, y };

        EXPECT_EQ (uncovered, 0) << size.x << " x " << size.y << ": first at " << first.x << ", " << first.y;
    }
}
