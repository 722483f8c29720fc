/*
 * Binds a slider to a parameter through FiniteParameterAttachment. The constructor copies the
 * parameter's text conversion, default and range mapping onto the slider, then shows the current
 * value and starts listening. Values come in through setValue, guarded by ignoreCallbacks so they
 * are not echoed back. Slider moves go out as parts of the gesture that the drag callbacks open
 * and close.
 */
#include "FiniteSliderAttachment.h"

FiniteSliderAttachment::FiniteSliderAttachment (juce::RangedAudioParameter& parameter,
                                                juce::Slider& sliderToControl,
                                                std::function<void()> beginUndoStep)
    : slider (sliderToControl),
      attachment (parameter, [this] (float f) { setValue (f); }, std::move (beginUndoStep))
{
    // Typed text and displayed text both go through the parameter's own parsing and formatting,
    // converting between the slider's real values and the parameter's 0 to 1 form.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    {
        return (double) parameter.convertFrom0to1 (parameter.getValueForText (text));
    };
    slider.textFromValueFunction = [&parameter] (double value)
    {
        return parameter.getText (parameter.convertTo0to1 ((float) value), 0);
    };
    // Double-clicking returns the slider to the parameter's default, converted into the
    // parameter's own range.
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));

    // The slider's range follows the parameter's own mapping, whatever range the slider is given.
    auto range = parameter.getNormalisableRange();

    // Each callback holds its own copy of the parameter's range, which is why the lambdas are
    // mutable. Start and end are overwritten with the values the slider passes on each call; the
    // rest of the mapping stays the parameter's.
    juce::NormalisableRange<double> sliderRange {
        (double) range.start,
        (double) range.end,
        [range] (double start, double end, double normalised) mutable
        {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.convertFrom0to1 ((float) normalised);
        },
        [range] (double start, double end, double mapped) mutable
        {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.convertTo0to1 ((float) mapped);
        },
        [range] (double start, double end, double mapped) mutable
        {
            range.start = (float) start;
            range.end = (float) end;
            return (double) range.snapToLegalValue ((float) mapped);
        }
    };
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    // valueChanged is called directly so that any reaction the slider has to a new value also runs
    // for the starting one. The listener is added last, so neither step is sent to the parameter
    // as an edit.
    attachment.sendInitialUpdate();
    slider.valueChanged();
    slider.addListener (this);
}

FiniteSliderAttachment::~FiniteSliderAttachment()
{
    slider.removeListener (this);
}

void FiniteSliderAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void FiniteSliderAttachment::sliderValueChanged (juce::Slider*)
{
    // Every change the slider reports is passed on as part of the gesture that sliderDragStarted
    // opened.
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}
