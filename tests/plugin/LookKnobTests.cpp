#include "LookKnob.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    juce::Image filmstrip()
    {
        return juce::ImageCache::getFromMemory (BinaryData::knob100v_png, BinaryData::knob100v_pngSize);
    }

    // Draws the knob for a slider of the given size, placed at (margin, margin) of a larger
    // transparent image, so that pixels drawn left of or above the slider's area stay visible.
    constexpr int margin = 4;

    juce::Image drawKnob (LookKnob& look, juce::Slider& slider, int size)
    {
        juce::Image image (juce::Image::ARGB, size + 2 * margin, size + 2 * margin, true);
        juce::Graphics g (image);
        g.setOrigin (margin, margin);
        look.drawRotarySlider (g, 0, 0, size, size, 0.3f, 1.0f, 5.0f, slider);
        return image;
    }

    // The same frame drawn straight from the filmstrip into a destination square.
    juce::Image drawFrame (int frame, juce::Rectangle<int> destination, int imageSize)
    {
        const auto strip = filmstrip();
        const int w = strip.getWidth();
        juce::Image image (juce::Image::ARGB, imageSize, imageSize, true);
        juce::Graphics g (image);
        g.drawImage (strip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                     0, frame * w, w, w);
        return image;
    }

    int countDifferences (const juce::Image& a, const juce::Image& b)
    {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++differing;
        return differing;
    }

    struct LookKnobTest : ::testing::Test
    {
        void SetUp() override
        {
            const auto strip = filmstrip();
            ASSERT_TRUE (strip.isValid());
            frameSize = strip.getWidth();
            ASSERT_EQ (strip.getHeight() / frameSize, 100);
            slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 10, 10);
        }

        // Which frame the knob draws, found by comparing the rendering, at the filmstrip's own
        // size, with every frame cut from the decoded filmstrip.
        std::vector<int> matchingFrames()
        {
            const int size = frameSize;   // side = size, so the frame is copied unscaled
            const auto rendered = drawKnob (look, slider, size);
            std::vector<int> frames;

            for (int frame = 0; frame < 100; ++frame)
                if (countDifferences (rendered, drawFrame (frame, { margin - 1, margin - 1, size, size }, size + 2 * margin)) == 0)
                    frames.push_back (frame);

            return frames;
        }

        LookKnob look;
        juce::Slider slider;
        int frameSize = 0;
    };

    bool nearPremultiplied (juce::Colour a, juce::Colour b)
    {
        const auto pa = a.getPixelARGB(), pb = b.getPixelARGB();
        return std::abs (pa.getAlpha() - pb.getAlpha()) <= 3 && std::abs (pa.getRed() - pb.getRed()) <= 3
            && std::abs (pa.getGreen() - pb.getGreen()) <= 3 && std::abs (pa.getBlue() - pb.getBlue()) <= 3;
    }

    bool contains (const std::vector<int>& v, int x) { return std::find (v.begin(), v.end(), x) != v.end(); }
}

TEST_F (LookKnobTest, TheFrameFollowsTheValue)
{
    struct Case { const char* what; double minimum, maximum, interval, value; int frame; };
    const Case cases[] {
        { "minimum", 0.0, 1.0, 0.0, 0.0, 0 },
        { "maximum", 0.0, 1.0, 0.0, 1.0, 99 },
        { "one step above the minimum", 0.0, 5.0, 0.001, 0.001, 1 },
        { "Volume at its default", -72.0, 12.0, 0.0, 0.0, 85 },
        { "Volume at its maximum", -72.0, 12.0, 0.0, 12.0, 99 },
        { "Cluster Preset 1", 0.0, 5.0, 1.0, 1.0, 20 },
        { "Cluster Preset 2", 0.0, 5.0, 1.0, 2.0, 40 },
        { "Cluster Preset 3", 0.0, 5.0, 1.0, 3.0, 60 },
        { "Cluster Preset 4", 0.0, 5.0, 1.0, 4.0, 80 },
        { "Cluster Preset 5", 0.0, 5.0, 1.0, 5.0, 99 },
    };

    for (const auto& c : cases)
    {
        slider.setRange (c.minimum, c.maximum, c.interval);
        slider.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (LookKnob::frameForValue (slider.getValue(), c.minimum, c.maximum, 100), c.frame) << c.what;

        const auto frames = matchingFrames();
        EXPECT_TRUE (contains (frames, c.frame)) << c.what << ": the rendering is not frame " << c.frame;
    }
}

TEST_F (LookKnobTest, NeighbouringFramesAreToldApart)
{
    // Guards the test above: if the artwork had identical neighbouring frames it could not tell
    // a frame from its neighbour.
    slider.setRange (-72.0, 12.0, 0.0);
    slider.setValue (0.0, juce::dontSendNotification);
    const auto frames = matchingFrames();
    EXPECT_EQ (frames, std::vector<int> { 85 });
}

TEST_F (LookKnobTest, SkewDoesNotMoveTheFrame)
{
    slider.setRange (0.0, 1.0, 0.0);
    slider.setSkewFactor (0.3);
    slider.setValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (contains (matchingFrames(), 50));
}

TEST_F (LookKnobTest, TheSquareSitsOnePixelUpAndLeftAndLosesAPixelWhenOdd)
{
    slider.setRange (0.0, 1.0, 0.0);
    slider.setValue (0.5, juce::dontSendNotification);
    const int frame = 50;

    struct Case { int size; juce::Rectangle<int> square; };
    const Case cases[] { { 70, { -1, -1, 70, 70 } }, { 105, { -1, -1, 104, 104 } } };

    for (const auto& c : cases)
    {
        const auto rendered = drawKnob (look, slider, c.size);
        const int imageSize = c.size + 2 * margin;
        const auto expected = drawFrame (frame, c.square.translated (margin, margin), imageSize);
        const auto centred = drawFrame (frame, c.square.translated (margin + 1, margin + 1), imageSize);

        EXPECT_EQ (countDifferences (rendered, expected), 0) << c.size;
        EXPECT_GT (countDifferences (rendered, centred), 0) << c.size;
    }
}

TEST_F (LookKnobTest, DisabledKnobsAreDrawnAtReducedOpacity)
{
    slider.setRange (0.0, 1.0, 0.0);
    slider.setValue (0.5, juce::dontSendNotification);
    const int size = frameSize;

    const auto enabled = drawKnob (look, slider, size);

    // Disabled through a parent counts too.
    juce::Component parent;
    parent.addAndMakeVisible (slider);
    parent.setEnabled (false);
    const auto disabled = drawKnob (look, slider, size);

    parent.setEnabled (true);
    const auto reenabled = drawKnob (look, slider, size);
    EXPECT_EQ (countDifferences (enabled, reenabled), 0);

    // Compare alpha where the knob is opaque.
    int opaquePixels = 0;
    for (int y = 0; y < enabled.getHeight(); ++y)
        for (int x = 0; x < enabled.getWidth(); ++x)
            if (enabled.getPixelAt (x, y).getAlpha() == 255)
            {
                ++opaquePixels;
                EXPECT_NEAR (disabled.getPixelAt (x, y).getAlpha(), 0.35 * 255.0, 1.5) << x << "," << y;
            }

    EXPECT_GT (opaquePixels, 100);
    parent.removeChildComponent (&slider);
}

TEST_F (LookKnobTest, TheWholeSliderPaintsTheKnob)
{
    // As the editor uses it: a rotary slider without text box that inherits the look.
    juce::Component editor;
    editor.setLookAndFeel (&look);
    editor.addAndMakeVisible (slider);
    editor.setBounds (0, 0, 200, 200);
    slider.setBounds (50, 50, 70, 70);
    slider.setRange (-72.0, 12.0, 0.0);
    slider.setValue (0.0, juce::dontSendNotification);

    juce::Image viaComponent (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (viaComponent);
        editor.paintEntireComponent (g, false);
    }

    const auto expected = drawFrame (85, { 49, 49, 70, 70 }, 200);
    // The slider clips its painting to its own bounds, so the top row and left column of the
    // frame's square fall outside it. Scaling from a different origin may round a channel
    // differently by a few steps.
    int differing = 0;
    for (int y = 50; y < 119; ++y)
        for (int x = 50; x < 119; ++x)
            if (! nearPremultiplied (viaComponent.getPixelAt (x, y), expected.getPixelAt (x, y)))
                ++differing;
    EXPECT_EQ (differing, 0);

    editor.removeChildComponent (&slider);
    editor.setLookAndFeel (nullptr);
}
