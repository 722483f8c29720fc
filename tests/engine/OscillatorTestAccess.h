#pragma once

#include "OscillatorBank.h"

// Reads and writes an oscillator's inner state, so that a test can check what a prepare keeps
// and can give a part of it a value that is no longer finite, as a fault might.
struct OscillatorTestAccess
{
    static float& sinePhase (Oscillator& o) { return o.sine.phase; }
    static float& sawPhase (Oscillator& o) { return o.saw.phase; }
    static float& sawPrevRaw (Oscillator& o) { return o.saw.prevRaw; }
    static float& sawDcOut (Oscillator& o) { return o.saw.dcOut; }
    static float& drift (Oscillator& o) { return o.drift; }
    static int& driftCounter (Oscillator& o) { return o.driftCounter; }
    static OutputStage& stage (Oscillator& o) { return o.stage; }
};
