#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The instrument's 31 host parameters. Every ID is also the parameter's display name, and the
// order is the host's parameter order and the order of stored preset snapshots: do not reorder.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// Text conversion shared by every float parameter: two decimals ("0.50", "-72.00"), and the
// number at the start of the text (0 when there is none) before JUCE maps it into the range.
juce::String floatValueToText (float value, int maximumStringLength);
float floatTextToValue (const juce::String& text);

// The IDs, for code that looks parameters up by name.
namespace ParamID
{
    inline constexpr const char* volume               = "Volume";
    inline constexpr const char* filterTracking       = "Filter Tracking";
    inline constexpr const char* clusterPreset        = "Cluster Preset";
    inline constexpr const char* swarmControlRange    = "Swarm Control Range";
    inline constexpr const char* filterFrequencyFloor = "Filter Frequency Floor";
    inline constexpr const char* filterResonance      = "Filter Resonance";
    inline constexpr const char* filterSwarmFrequency = "Filter/Swarm Frequency";
    inline constexpr const char* filterEnvelope       = "Filter Envelope";
    inline constexpr const char* filterDrive          = "Filter Drive";
    inline constexpr const char* pitchFloor           = "Pitch Floor";
    inline constexpr const char* attack               = "Attack";
    inline constexpr const char* decay                = "Decay";
    inline constexpr const char* sustain              = "Sustain";
    inline constexpr const char* release              = "Release";
    inline constexpr const char* pitchRange           = "Pitch Range";
    inline constexpr const char* oscOn[8]             = { "Osc1 On/Off", "Osc2 On/Off", "Osc3 On/Off", "Osc4 On/Off",
                                                          "Osc5 On/Off", "Osc6 On/Off", "Osc7 On/Off", "Osc8 On/Off" };
    inline constexpr const char* filterTrackingOn     = "Filter Tracking On/Off";
    inline constexpr const char* swarmFilterControl   = "Swarm/Filter Control";
    inline constexpr const char* power                = "Power On/Off";
    inline constexpr const char* sinSaw               = "Sin/Saw";
    inline constexpr const char* aButton              = "A Button";
    inline constexpr const char* bButton              = "B Button";
    inline constexpr const char* pitchRibbon          = "Pitch Ribbon";
    inline constexpr const char* swarmRibbon          = "Swarm Ribbon";
}
