/*
 * Checks that a SynthSound accepts every tested channel and note, including channel 0 and notes 0
 * and 127.
 */
#include <gtest/gtest.h>
#include "SynthSound.h"

TEST (SynthSound, AppliesToEveryNoteAndChannelIncludingZero)
{
    SynthSound sound;
    for (int channel : { 0, 1, 16 })
        EXPECT_TRUE (sound.appliesToChannel (channel));
    for (int note : { 0, 60, 127 })
        EXPECT_TRUE (sound.appliesToNote (note));
}
