"""Writes single-track standard MIDI files from a list of timed events."""

import struct

TICKS_PER_BEAT = 480
TEMPO_US = 500000  # 120 bpm: one tick is 1/960 s


def seconds_to_ticks(seconds):
    return int(round(seconds * 1e6 * TICKS_PER_BEAT / TEMPO_US))


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def program(channel, number):
    return (0.0, bytes([0xC0 | channel, number]))


def note_on(time, channel, key, velocity):
    return (time, bytes([0x90 | channel, key, velocity]))


def note_off(time, channel, key):
    return (time, bytes([0x80 | channel, key, 0]))


def pitch_bend(time, channel, semitones, bend_range=2.0):
    value = int(round(8192 + 8191 * max(-1.0, min(1.0, semitones / bend_range))))
    return (time, bytes([0xE0 | channel, value & 0x7F, value >> 7]))


def write(path, events):
    """events: (seconds, message bytes); sorted stably so that offs at equal
    times keep their place relative to later ons."""
    track = bytearray(b"\x00\xff\x51\x03" + TEMPO_US.to_bytes(3, "big"))
    last = 0
    for time, message in sorted(events, key=lambda e: e[0]):
        tick = seconds_to_ticks(time)
        track += _varlen(tick - last) + message
        last = tick
    track += b"\x00\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    with open(path, "wb") as f:
        f.write(header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track))
