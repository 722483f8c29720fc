#include "LookButton.h"
#include "LookButtonW.h"
#include "LookKnob.h"
#include "LookSwitch.h"
#include "RibbonSlider.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

// JUCE's image cache lets go of an image that only the cache itself still holds (after a few idle
// seconds, or at once on releaseUnusedImages); the next fetch then decodes the PNG again, a stall
// on the message thread in the middle of a knob drag. Each look-and-feel and the ribbon hold the
// images they draw on every paint for as long as they live.
namespace
{
    // Watches the decoded pixels that the cache hands out for one embedded image.
    class DecodedImageWatch : private juce::ImagePixelData::Listener
    {
    public:
        DecodedImageWatch (const char* imageData, int imageSize)
            : data (imageData), size (imageSize)
        {
            const auto image = juce::ImageCache::getFromMemory (data, size);
            pixels = image.getPixelData();

            if (pixels != nullptr)
                pixels->listeners.add (this);
        }

        ~DecodedImageWatch() override
        {
            if (pixels != nullptr && ! deleted)
                pixels->listeners.remove (this);
        }

        bool isValid() const { return pixels != nullptr; }
        bool wasDeleted() const { return deleted; }

        // Whether the cache still hands out the very pixels watched, not a fresh decoding.
        bool cacheStillHoldsThem() const
        {
            return ! deleted && juce::ImageCache::getFromMemory (data, size).getPixelData() == pixels;
        }

    private:
        void imageDataChanged (juce::ImagePixelData*) override {}
        void imageDataBeingDeleted (juce::ImagePixelData*) override { deleted = true; }

        const char* data;
        int size;
        juce::ImagePixelData* pixels = nullptr;
        bool deleted = false;
    };

    juce::Image canvas() { return juce::Image (juce::Image::ARGB, 120, 120, true); }

    struct HeldImage
    {
        const char* name;
        const char* data;
        int size;
        // Makes the drawing object and returns a paint of it; the object lives as long as the
        // returned function.
        std::function<std::function<void()>()> makePainter;
    };

    std::function<void()> knobPainter()
    {
        auto look = std::make_shared<LookKnob>();
        auto slider = std::make_shared<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
        slider->setRange (0.0, 1.0);
        slider->setValue (0.4);

        return [look, slider]
        {
            auto image = canvas();
            juce::Graphics g (image);
            look->drawRotarySlider (g, 0, 0, 70, 70, 0.4f, 0.0f, 1.0f, *slider);
        };
    }

    template <typename Look>
    std::function<void()> toggleButtonPainter()
    {
        auto look = std::make_shared<Look>();
        auto button = std::make_shared<juce::ToggleButton>();
        button->setSize (55, 55);

        return [look, button]
        {
            auto image = canvas();
            juce::Graphics g (image);
            look->drawToggleButton (g, *button, false, false);
        };
    }

    std::function<void()> interruptButtonPainter()
    {
        auto look = std::make_shared<LookButtonW>();
        auto button = std::make_shared<juce::TextButton> ("I");
        button->setSize (28, 28);

        return [look, button]
        {
            auto image = canvas();
            juce::Graphics g (image);
            look->drawButtonText (g, *button, false, false);
        };
    }

    std::function<void()> ribbonPainter()
    {
        auto ribbon = std::make_shared<RibbonSlider>();
        ribbon->setRange (0.0, 1.0, 0.0);
        ribbon->setSize (120, 20);

        return [ribbon]
        {
            auto image = canvas();
            juce::Graphics g (image);
            ribbon->paint (g);
        };
    }

    const HeldImage heldImages[] {
        { "knob filmstrip", BinaryData::knob100v_png,     BinaryData::knob100v_pngSize,     knobPainter },
        { "switch",         BinaryData::switch_offon_png, BinaryData::switch_offon_pngSize, toggleButtonPainter<LookSwitch> },
        { "button face",    BinaryData::button_png,       BinaryData::button_pngSize,       toggleButtonPainter<LookButton> },
        { "light face",     BinaryData::buttonW_png,      BinaryData::buttonW_pngSize,      interruptButtonPainter },
        { "ribbon",         BinaryData::Ribbon_png,       BinaryData::Ribbon_pngSize,       ribbonPainter },
    };
} // namespace

TEST (LookImageHolding, DecodedImagesOutliveTheCachesReleaseWhileTheirDrawerLives)
{
    for (const auto& held : heldImages)
    {
        auto paint = held.makePainter();

        // Watched from after the drawer took its image: a drawer that holds nothing leaves the
        // pixels to the cache alone.
        DecodedImageWatch watch (held.data, held.size);
        ASSERT_TRUE (watch.isValid()) << held.name;

        for (int round = 0; round < 3; ++round)
        {
            paint();
            juce::ImageCache::releaseUnusedImages();
        }

        EXPECT_FALSE (watch.wasDeleted()) << held.name << " was decoded again";
        EXPECT_TRUE (watch.cacheStillHoldsThem()) << held.name;
    }
}

// The other half of the bargain: once the drawer is gone the cache may let the image go, so a
// closed editor does not pin its pictures in memory (and the test above does watch what it means to).
TEST (LookImageHolding, ReleasedOnceTheirDrawerIsGone)
{
    for (const auto& held : heldImages)
    {
        auto paint = held.makePainter();
        DecodedImageWatch watch (held.data, held.size);
        ASSERT_TRUE (watch.isValid()) << held.name;

        paint();
        paint = nullptr;
        juce::ImageCache::releaseUnusedImages();

        EXPECT_TRUE (watch.wasDeleted()) << held.name;
    }
}
