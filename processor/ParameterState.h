#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Replaces the parameter tree's state (a preset, a host state block, a reset to defaults) and
// then writes a value into the tree for every parameter the new state left out.
//
// The tree only writes a parameter's value when the value changes. A parameter that the new
// state leaves out and that already stood at its default would otherwise keep no value in the
// tree: its first edit would then bypass the undo history (undo would stop at that edit's first
// step rather than at the default), and a preset saved at that point would lack it.
void replaceParameterState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState);
