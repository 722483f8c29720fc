#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Replaces the parameter tree's state (a preset, a host state block, a reset to defaults) and
// then writes a value into the tree for every parameter the new state left out.
//
// Of the new state's children only the parameters' own elements reach the tree: a "PARAM" child
// (letter case ignored, as for the root) whose "id" names one of the tree's parameters. JUCE's
// tree sets a parameter from any child that carries its id, whatever the child's tag, so a
// stray element or a preset snapshot with an "id" attribute would otherwise feed a parameter
// where no PARAM does, and the next save would write it back under its own tag or drop it. Of
// several PARAMs for one parameter the last is kept, the one JUCE's tree takes; the earlier ones
// would be saved again with values nobody uses. The snapshot is read from the document by its
// reader, not from the tree. The root's attributes become the state's properties as before.
//
// A PARAM value that is not wholly a finite number (FiniteNumberText::readStoredDouble) counts as
// missing, so the parameter takes its default; one beyond a float's range is limited to it. The
// tree is given the number itself, never text JUCE would read otherwise or write back as it came.
//
// The tree only writes a parameter's value when the value changes. A parameter that the new
// state leaves out and that already stood at its default would otherwise keep no value in the
// tree: its first edit would then bypass the undo history (undo would stop at that edit's first
// step rather than at the default), and a preset saved at that point would lack it.
void replaceParameterState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState);
