#pragma once

#include "Quorvel2AudioProcessor.h"

#include <memory>
#include <vector>

// What the plug-in writes, looked at as written: a reload would clean a bad value on its way in
// and so hide it, while another host, an older version or a person reading the file would get it
// as it stands. A broken property ends the process like the checks of FuzzChecks.h.
namespace fuzzcheck
{
// Every PARAM element's value and every value of a preset snapshot, wherever they stand in this
// saved document, is wholly a finite number (no "nan", no "1nan", no empty text), and every one
// of the processor's parameters has a PARAM child whose value (the last, where there are more:
// the one a restore reads) is the one the parameter holds: what the save records is what the
// instance plays.
void savedValuesAreSound (Quorvel2AudioProcessor& processor, const juce::XmlElement& saved, const char* after);

// Reads a state block the processor wrote with the project's own reader (it must read back) and
// checks its values as above.
std::unique_ptr<juce::XmlElement> savedBlockIsSound (Quorvel2AudioProcessor& processor,
                                                     const juce::MemoryBlock& block, const char* after);

// The same for a preset file the processor saved.
void savedPresetIsSound (Quorvel2AudioProcessor& processor, const juce::File& file, const char* after);

// The normalised value a parameter stands for: its getValue, for a switch or an integer
// parameter taken to the step it selects.
float heldValue (juce::AudioProcessorParameter& parameter);

// Every parameter's held value, in the processor's order.
std::vector<float> heldValues (Quorvel2AudioProcessor& processor);

// Every parameter holds the value it had (within 1e-7) when `before` was taken at `when`.
void parametersAreAsBefore (Quorvel2AudioProcessor& processor, const std::vector<float>& before,
                            const char* when, const char* after);

// A host saving the project and reopening it: the saved block is sound, restoring it gives every
// parameter back the value it held (within 1e-7, normalised), and saving again writes the same
// values, snapshot and current preset as the first save.
void saveAndRestoreKeepsValues (Quorvel2AudioProcessor& processor, const char* after);
} // namespace fuzzcheck
