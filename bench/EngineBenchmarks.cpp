// Per-sample cost of the voice engine's pieces. Every benchmark processes blocks of
// blockSize samples per iteration and reports "per_sample" as the time for one sample.
#include <benchmark/benchmark.h>

#include "OscillatorBank.h"
#include "OutputStage.h"
#include "SynthSound.h"
#include "SynthVoice.h"
#include "VoiceLadderFilter.h"

#include <array>

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

void setPerSampleCounter (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate
                                                                      | benchmark::Counter::kInvert);
}

// A fixed, non-trivial input: one cycle of a 93.75 Hz saw-like ramp per block.
std::array<float, blockSize> makeInput()
{
    std::array<float, blockSize> input {};
    for (int i = 0; i < blockSize; ++i)
        input[(size_t) i] = 2.0f * (float) i / (float) blockSize - 1.0f;
    return input;
}

void outputStage (benchmark::State& state)
{
    OutputStage stage;
    stage.prepare (sampleRate, 3.0f); // as the voice sets up its own stage
    const auto input = makeInput();

    for (auto _ : state)
        for (auto x : input)
            benchmark::DoNotOptimize (stage.processSample (x));

    setPerSampleCounter (state);
}
BENCHMARK (outputStage);

void oscillator (benchmark::State& state)
{
    const auto useSaw = (int) state.range (0);
    Oscillator osc;
    osc.prepare (sampleRate);

    for (auto _ : state)
        for (int i = 0; i < blockSize; ++i)
            benchmark::DoNotOptimize (osc.process (57.0f, 0.3f, useSaw));

    setPerSampleCounter (state);
}
BENCHMARK (oscillator)->ArgName ("saw")->Arg (0)->Arg (1);

void oscillatorBankAllOn (benchmark::State& state)
{
    OscillatorBank bank;
    bank.prepare (sampleRate);
    std::array<bool, OscillatorBank::numOscillators> enables;
    enables.fill (true);

    for (auto _ : state)
        for (int i = 0; i < blockSize; ++i)
            benchmark::DoNotOptimize (bank.process (45.0f, 1.5f, 1, enables.data()));

    setPerSampleCounter (state);
}
BENCHMARK (oscillatorBankAllOn);

// The whole voice holding a note with eight saws, rendered through a juce::Synthesiser as the
// processor renders it.
void voiceHeldNote (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    juce::Synthesiser synth;
    synth.addSound (new SynthSound());
    auto* voice = new SynthVoice();
    synth.addVoice (voice);
    synth.setCurrentPlaybackSampleRate (sampleRate);
    voice->prepare (sampleRate, blockSize, 2);

    std::array<bool, OscillatorBank::numOscillators> enables;
    enables.fill (true);
    voice->setOscEnables (enables.data());
    voice->setADSR (0.01f, 0.2f, 0.8f, 0.3f);
    voice->setParams (0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 1, 1.0f, 1, 0, 0.5f, 0.0f);
    voice->setFilterParams (60.0f, 0.3f, 1.5f, 0.0f, false, 0.0f);
    voice->setAB (1, 0);
    synth.noteOn (1, 45, 1.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, blockSize);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }

    setPerSampleCounter (state);
}
BENCHMARK (voiceHeldNote);

// JUCE's ladder alone, one sample at a time on channel 0, as the voice runs it.
void bareLadder (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    VoiceLadderFilter ladder;
    ladder.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });
    ladder.setMode (juce::dsp::LadderFilterMode::LPF24);
    ladder.setCutoffFrequencyHz (523.25f);
    ladder.setResonance (0.3f);
    ladder.setDrive (1.5f);
    const auto input = makeInput();

    for (auto _ : state)
    {
        for (auto x : input)
        {
            ladder.updateSmoothers();
            benchmark::DoNotOptimize (ladder.processSample (x, 0));
        }
    }

    setPerSampleCounter (state);
}
BENCHMARK (bareLadder);
} // namespace
