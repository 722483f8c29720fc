#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Replaces the parameter tree's state (a preset, a host state block, a reset to defaults) with a
// clean copy of the new state that already holds a value for every parameter.
//
// Of the new state's children only the parameters' own elements reach the tree: a "PARAM" child
// (letter case ignored, as for the root) whose "id" names one of the tree's parameters. JUCE's
// tree sets a parameter from any child that carries its id, whatever the child's tag, so a
// stray element or a preset snapshot with an "id" attribute would otherwise feed a parameter
// where no PARAM does, and the next save would write it back under its own tag or drop it. Of
// several PARAMs for one parameter the last is kept, the one JUCE's tree takes; the earlier ones
// would be saved again with values nobody uses. The snapshot is read from the document by its
// reader, not from the tree.
//
// Of the root's attributes only the preset names and folders this product writes itself are kept:
// anything else in a foreign block would ride along in every later save, and a block near the
// reader's size limit would make our own next block too large to be read back.
//
// A PARAM value that is not wholly a finite number (FiniteNumberText::readStoredDouble) counts as
// missing. A parameter whose value is missing, or which the new state leaves out, is given a PARAM
// holding its default. The tree is given the number itself, never text JUCE would read otherwise
// or write back as it came.
//
// Every PARAM carries its value before the tree sees it, because nothing may write the tree after
// replaceState: JUCE's tree flushes parameter values into those same children from its timer on
// the message thread, under its own lock only, while a host may restore on its own thread. (Left
// without a value, a parameter already at its default would also keep none: its first edit would
// bypass the undo history and a preset saved then would lack it.)
void replaceParameterState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState);
