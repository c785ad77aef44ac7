#!/usr/bin/python3
"""Renders the demo riff in resources/demo: a few bars of clean electric guitar, mono, 44100 Hz.

Writes the riff as a standard MIDI file, plays it through fluidsynth with Debian's FluidR3 GM sound
font (packages fluidsynth, fluid-soundfont-gm, sox) and trims and encodes the result as FLAC.
"""
import pathlib
import struct
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUTPUT = ROOT / "resources" / "demo" / "riff.flac"
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
TICKS_PER_BEAT = 480
TEMPO_BPM = 100
CLEAN_GUITAR = 27  # General MIDI program, counted from 0

# (beats from the start, length in beats, MIDI notes, velocity): an E shuffle with a turnaround.
E2, G2, A2, B2, C3, D3, E3 = 40, 43, 45, 47, 48, 50, 52
RIFF = []
for bar, root in enumerate([E2, E2, A2, E2]):
    start = 4.0 * bar
    fifth, sixth = root + 7, root + 9
    for beat in range(4):
        upper = sixth if beat % 2 else fifth
        RIFF.append((start + beat, 0.62, [root, upper], 96))
        RIFF.append((start + beat + 0.67, 0.3, [root, upper], 80))
RIFF += [(16.0, 0.5, [B2], 100), (16.5, 0.5, [D3], 100), (17.0, 0.5, [E3], 104),
         (17.5, 0.5, [G2], 100), (18.0, 2.0, [E2, B2, E3], 110)]


def variable_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def midi_file():
    events = []
    for start, length, notes, velocity in RIFF:
        on, off = round(start * TICKS_PER_BEAT), round((start + length) * TICKS_PER_BEAT)
        events += [(on, 1, bytes([0x90, n, velocity])) for n in notes]
        events += [(off, 0, bytes([0x80, n, 0])) for n in notes]
    events.sort(key=lambda e: (e[0], e[1]))

    tempo = 60_000_000 // TEMPO_BPM
    track = b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big") + b"\x00" + bytes([0xC0, CLEAN_GUITAR])
    now = 0
    for tick, _, message in events:
        track += variable_length(tick - now) + message
        now = tick
    track += b"\x00\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_BEAT)
    return header + b"MTrk" + struct.pack(">I", len(track)) + track


def main():
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        midi = pathlib.Path(work) / "riff.mid"
        wave = pathlib.Path(work) / "riff.wav"
        midi.write_bytes(midi_file())
        subprocess.run(["fluidsynth", "-q", "-n", "-i", "-g", "0.8", "-r", "44100", "-F", str(wave),
                        SOUND_FONT, str(midi)], check=True)
        # Mono, the level of a guitar pickup, and the ring-out cut to a short fade.
        subprocess.run(["sox", "-R", str(wave), "--comment", "", "-b", "16", "-c", "1", str(OUTPUT), "trim", "0", "14",
                        "gain", "-n", "-6", "fade", "t", "0", "14", "0.5"], check=True)


if __name__ == "__main__":
    main()
