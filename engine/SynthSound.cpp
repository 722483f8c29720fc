#include "SynthSound.h"
