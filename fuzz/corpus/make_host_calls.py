#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_host_calls (corpus/host_calls/): a few call sequences a host
makes, encoded the way HostCallPlayer reads them through FuzzedDataProvider (numbers and choices
from the end of the input, last byte first, texts from the start). Keep the enums and the order of
reads here in step with HostCallPlayer.cpp; run with QUORVEL2_FUZZ_TRACE=1 to see what a seed does.

    fuzz/corpus/make_host_calls.py
"""
import os
import struct

CALLS = ["setValue", "setValueNotifyingHost", "setValueFromText", "processBlock", "prepareToPlay",
         "releaseResources", "reset", "saveState", "restoreSavedState", "saveAndRestore", "setGate"]
MIDI = ["noteOn", "noteOff", "controller", "sustainPedal", "allNotesOff", "pitchWheel", "rawBytes"]
PARAMETERS = ["Volume", "Filter Tracking", "Cluster Preset", "Swarm Control Range", "Filter Frequency Floor",
              "Filter Resonance", "Filter/Swarm Frequency", "Filter Envelope", "Filter Drive", "Pitch Floor",
              "Attack", "Decay", "Sustain", "Release", "Pitch Range"] \
             + ["Osc%d On/Off" % i for i in range(1, 9)] \
             + ["Filter Tracking On/Off", "Swarm/Filter Control", "Power On/Off", "Sin/Saw", "A Button", "B Button",
                "Pitch Ribbon", "Swarm Ribbon"]
SAMPLE_RATES = [1.0, 2.0, 4.0, 8.0, 100.0, 1000.0, 4000.0, 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0,
                48000.0, 88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0, 705600.0, 768000.0]


class Seed:
    def __init__(self):
        self.front = bytearray()
        self.back = []  # in the order they are consumed: the last byte of the file first
        self.block_size = 0

    # FuzzedDataProvider::ConsumeIntegralInRange: one byte per 8 bits of the range, up to the
    # type's width, most significant first.
    def integral(self, value, low, high, bits=32):
        assert low <= value <= high
        span, offset, count = high - low, 0, 0
        while offset < bits and (span >> offset) > 0:
            count += 1
            offset += 8
        self.back += [((value - low) >> (8 * (count - 1 - i))) & 0xff for i in range(count)]

    def boolean(self, value):
        self.integral(1 if value else 0, 0, 255, 8)

    def text(self, value):
        raw = value.encode("utf-8")
        assert len(raw) < 64 and b"\\" not in raw
        self.front += raw + b"\\."

    def call(self, name):
        self.integral(CALLS.index(name), 0, len(CALLS) - 1)

    def parameter(self, name):
        self.integral(PARAMETERS.index(name), 0, len(PARAMETERS) - 1)

    # Calls.
    def set_value(self, name, value, notifying_host=False):
        self.call("setValueNotifyingHost" if notifying_host else "setValue")
        self.parameter(name)
        self.integral(struct.unpack("<I", struct.pack("<f", value))[0], 0, 2**32 - 1)

    def set_value_from_text(self, name, text):
        self.call("setValueFromText")
        self.parameter(name)
        self.text(text)

    def prepare(self, sample_rate, block_size, channels=2):
        self.call("prepareToPlay")
        self.boolean(channels == 2)
        self.boolean(sample_rate in SAMPLE_RATES)
        if sample_rate in SAMPLE_RATES:
            self.integral(SAMPLE_RATES.index(sample_rate), 0, len(SAMPLE_RATES) - 1, 64)
        else:
            # ConsumeFloatingPointInRange (1, 768000): a 64-bit fraction of the range.
            fraction = (sample_rate - 1.0) / (768000.0 - 1.0)
            self.integral(min(2**64 - 1, round(fraction * (2**64 - 1))), 0, 2**64 - 1, 64)
        self.integral(block_size, 1, 8192)
        self.block_size = block_size

    def block(self, num_samples, events=(), garbage=False):
        self.call("processBlock")
        self.integral(num_samples, 0, self.block_size)
        self.boolean(garbage)
        self.integral(len(events), 0, 8)
        for kind, channel, position, *args in events:
            self.integral(MIDI.index(kind), 0, len(MIDI) - 1)
            self.integral(channel, 1, 16)
            if num_samples > 0:
                self.integral(position, 0, num_samples - 1)
            if kind == "sustainPedal":
                self.boolean(args[0])
            elif kind == "rawBytes":
                self.integral(len(args), 1, 3)
                for byte in args:
                    self.integral(byte, 0, 255, 8)
            else:
                limits = {"noteOn": [127, 127], "noteOff": [127, 127], "controller": [127, 127],
                          "allNotesOff": [], "pitchWheel": [16383]}[kind]
                for value, high in zip(args, limits):
                    self.integral(value, 0, high)

    def simple(self, name):
        self.call(name)

    def gate(self, on):
        self.call("setGate")
        self.boolean(on)

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def plays_a_note():
    s = Seed()
    s.prepare(48000.0, 512)
    s.block(512, [("noteOn", 1, 0, 60, 100)])
    for _ in range(3):
        s.block(512)
    s.block(512, [("noteOff", 1, 256, 60, 0)])
    for _ in range(3):
        s.block(512)
    return s


def automation_during_notes():
    s = Seed()
    s.prepare(44100.0, 256)
    s.set_value("Volume", 0.8)
    s.set_value("Filter Resonance", 0.9, notifying_host=True)
    s.set_value("Cluster Preset", 0.6)
    s.block(256, [("noteOn", 1, 10, 48, 90), ("controller", 1, 20, 1, 64)])
    s.set_value("Osc3 On/Off", 0.0, notifying_host=True)
    s.set_value("Volume", float("nan"))
    s.block(200, [("sustainPedal", 1, 0, True), ("noteOff", 1, 100, 48, 0), ("pitchWheel", 1, 150, 12000)])
    s.set_value("Pitch Ribbon", 0.7)
    s.block(256, [("noteOn", 2, 0, 72, 127), ("sustainPedal", 1, 128, False)], garbage=True)
    s.block(256, [("allNotesOff", 1, 0)])
    s.block(1, [("rawBytes", 1, 0, 0x90, 64, 100)])
    s.block(0)
    return s


def rate_changes():
    s = Seed()
    s.prepare(4.0, 64, channels=1)
    s.block(64, [("noteOn", 1, 0, 84, 100)])
    s.block(64)
    s.prepare(48000.0, 480)
    s.block(480)
    s.prepare(768000.0, 8192)
    s.block(8192, [("noteOn", 1, 0, 96, 100)])
    s.simple("releaseResources")
    s.prepare(11025.0, 33, channels=1)
    s.block(33, [("noteOn", 1, 5, 108, 100)])
    s.simple("reset")
    s.block(33)
    return s


def state_round_trip():
    s = Seed()
    s.set_value("Filter Drive", 0.25)
    s.set_value("B Button", 1.0)
    s.simple("saveState")
    s.set_value("Filter Drive", 0.75)
    s.set_value("Attack", 0.001)
    s.simple("restoreSavedState")
    s.simple("saveAndRestore")
    s.prepare(96000.0, 1024)
    s.block(1024, [("noteOn", 1, 0, 57, 100)])
    s.simple("saveState")
    s.block(1024)
    s.simple("restoreSavedState")
    s.block(1024)
    return s


def typed_values():
    s = Seed()
    for name, text in [("Volume", "-6.5"), ("Filter Resonance", "0.5"), ("Cluster Preset", "3"),
                       ("A Button", "off"), ("B Button", "on"), ("Pitch Floor", "1e400"), ("Decay", "nan"),
                       ("Sustain", "  0.25 dB"), ("Osc1 On/Off", "0")]:
        s.set_value_from_text(name, text)
    s.prepare(44100.0, 128)
    s.block(128, [("noteOn", 1, 0, 64, 100)])
    s.block(128)
    return s


def ribbon_gate():
    s = Seed()
    s.gate(True)
    s.gate(False)
    s.prepare(48000.0, 256)
    s.set_value("A Button", 0.0)
    s.gate(True)
    s.block(256)
    s.set_value("Pitch Ribbon", 0.5)
    s.block(256)
    s.gate(False)
    s.block(256)
    s.set_value("B Button", 1.0)
    s.block(256, [("noteOn", 1, 0, 60, 100)])
    s.gate(True)
    s.block(256, [("noteOn", 1, 0, 62, 100)])
    s.simple("reset")
    s.block(256)
    return s


SEEDS = [plays_a_note, automation_during_notes, rate_changes, state_round_trip, typed_values, ribbon_gate]

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "host_calls")
    os.makedirs(folder, exist_ok=True)
    for make in SEEDS:
        with open(os.path.join(folder, make.__name__), "wb") as out:
            out.write(make().bytes())
