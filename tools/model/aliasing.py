"""Aliasing on steady sines: the energy between the harmonics over the energy
in them, for the plug-in, the networks, the circuit sampled at the model rate
and the circuit band-limited (simulated at four times the rate).

Each sine lasts SINE_SECONDS; the last ANALYSED_SECONDS of it are windowed
(Kaiser), every harmonic up to Nyquist keeps +-EXCLUDED_BINS bins around it,
and what is left between 20 Hz and 20 kHz is the inharmonic part: at these
settings, the harmonics past Nyquist folded back.
"""

import os
import subprocess
import tempfile
from functools import partial

import numpy as np
import soundfile

from . import circuit as circuit_model
from . import bandlimit, spice, tone_filter
from .circuit import SAMPLE_RATE

# Off the round numbers so that no folded harmonic lands on a harmonic.
FREQUENCIES = (1001.0, 2503.0, 4001.0, 6007.0)
LEVELS_DBFS = (-20.0, -6.0)
SETTINGS = ((0.5, 0.0), (0.5, 0.5), (0.5, 1.0), (1.0, 0.0), (1.0, 0.5), (1.0, 1.0))
HOST_RATES = (44100, 48000)
# Simulating the whole pedal at four times the rate takes minutes per
# setting: the band-limited circuit at these only.
BAND_LIMITED_SETTINGS = ((1.0, 0.5), (1.0, 1.0), (0.5, 0.5))
SINE_SECONDS = 0.6
ANALYSED_SECONDS = 16384 / SAMPLE_RATE
FADE_SECONDS = 0.005
BAND_HZ = (20.0, 20000.0)
EXCLUDED_BINS = 12
KAISER_BETA = 20.0
PLUGIN = tuple(f"plug-in {rate} Hz" for rate in HOST_RATES)
PLUGIN_OVERSAMPLED = tuple(f"{source} oversampled" for source in PLUGIN)
CIRCUIT = "circuit 44100 Hz"
SMOKE_TONES = ((4001.0, -6.0),)
SOURCES = PLUGIN + PLUGIN_OVERSAMPLED + ("networks", "networks oversampled", CIRCUIT,
                                         "circuit band-limited", "drive target 44100 Hz",
                                         "drive target band-limited")


def plan(tones=None):
    """(frequency, dBFS) of each sine, in order; tones defaults to every
    frequency at every level."""
    return list(tones) if tones else [(f, d) for d in LEVELS_DBFS for f in FREQUENCIES]


def signal(tones, rate=SAMPLE_RATE):
    """The sines one after the other, each faded in and out."""
    n = int(round(SINE_SECONDS * rate))
    t = np.arange(n) / rate
    fade = np.minimum(1.0, np.minimum(t, t[-1] - t) / FADE_SECONDS)
    fade = 0.5 - 0.5 * np.cos(np.pi * fade)
    return np.concatenate([10 ** (d / 20) * np.sin(2 * np.pi * f * t) * fade
                           for f, d in tones]).astype(np.float32)


def inharmonic_db(piece, frequency, rate):
    """Energy outside the harmonics over the energy in them, in dB."""
    n = len(piece)
    power = np.abs(np.fft.rfft(np.asarray(piece, np.float64) * np.kaiser(n, KAISER_BETA))) ** 2
    bins = np.arange(len(power))
    near = np.zeros(len(power), bool)
    for k in range(1, int(rate / 2 / frequency) + 1):
        near |= np.abs(bins - k * frequency * n / rate) <= EXCLUDED_BINS
    hz = bins * rate / n
    band = (hz >= BAND_HZ[0]) & (hz <= BAND_HZ[1])
    inharmonic = power[band & ~near].sum()
    return float(10 * np.log10(max(inharmonic, 1e-30) / power[band & near].sum()))


def measure(output, tones, rate=SAMPLE_RATE):
    """The inharmonic ratio of each sine of signal(tones, rate)'s output."""
    n, analysed = int(round(SINE_SECONDS * rate)), int(round(ANALYSED_SECONDS * rate))
    output = np.asarray(output)
    return [inharmonic_db(output[(i + 1) * n - analysed: (i + 1) * n], f, rate)
            for i, (f, _) in enumerate(tones)]


def oversampled(template):
    """The render tool's command line with the four-times drive stage in place of the base one."""
    if "--stage base" in template:
        return template.replace("--stage base", "--stage four-times")
    return template.replace(" {input}", " --stage four-times {input}")


def plugin(binary, template, gain, tone, tones, rate):
    """The sines generated at the host rate, through the plug-in's render tool."""
    with tempfile.TemporaryDirectory(prefix="aliasing") as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.wav")
        soundfile.write(src, signal(tones, rate), rate, subtype="FLOAT")
        command = template.format(binary=binary, gain=gain, tone=tone, input=src, output=dst)
        subprocess.run(command.split(), check=True, capture_output=True)
        y, r = soundfile.read(dst, dtype="float64", always_2d=True)
    if r != rate:
        raise RuntimeError(f"the render tool wrote {r} Hz for a {rate} Hz input")
    return measure(y[:, 0], tones, rate)


def circuit(store, gain, tone, tones):
    """The whole pedal in ngspice as the store renders it (plain or band-limited)."""
    return measure(store.whole_pedal(f"aliasing{len(tones)}", lambda: signal(tones), gain, tone), tones)


def drive_target(store, gain, tone, tones):
    """What the drive network learns from (the clipping stage sampled, plain
    or band-limited), then the tone stage's exact model."""
    y = store.through_pedal(f"aliasingclip{len(tones)}", "steady sines", lambda: signal(tones), gain, tone)
    return measure(y, tones)


def networks(drive, tone_network, gain, tone, tones):
    """Both networks chained (Loaded, or anything with run(audio, knob))."""
    y = tone_network.run(drive.run(signal(tones)[None], np.float32([gain])), np.float32([1 - tone]))
    return measure(y[0], tones)


def faithful_drive(gains, tones, ratio, jobs=2):
    """{gain: output} of a drive stage that copies the clipping stage exactly
    but runs at ratio times the model rate: the clipping stage simulated at
    that rate and band-limited back as the training renders are. What any
    drive network run at that rate folds back at least, unless it is
    smoother than the circuit."""
    x = signal(tones)
    out = {}
    for g in gains:
        build = partial(circuit_model.clipping_netlist, gain=g)
        out[g] = (spice.transient(build, x, "src", jobs=jobs) if ratio == 1
                  else bandlimit.transient(build, x, ratio, jobs=jobs))
    return out


def floor(ratios=(1, 2, 4, 8), jobs=2, log=print):
    """{"ratio": {"gain,tone": [dB per sine of plan()]}}: faithful_drive at each
    ratio, then the tone stage's exact model."""
    tones = plan()
    out = {"tones": tones}
    gains = sorted({g for g, _ in SETTINGS})
    for ratio in ratios:
        driven = faithful_drive(gains, tones, ratio, jobs)
        out[str(ratio)] = {f"{g:.2f},{t:.2f}": measure(tone_filter.apply(np.float32(driven[g]), t), tones)
                           for g, t in SETTINGS}
        log(f"faithful drive stage at {ratio} times the model rate measured")
    return out


def table(plain, band_limited, binary=None, template=None, nets=None, log=print, smoke=False,
          all_band_limited=False):
    """{source: {"gain,tone": [dB per sine of plan()]}} over SETTINGS; the
    plug-in's rows with a render tool, the networks' with nets = (drive, tone)."""
    tones = plan(SMOKE_TONES if smoke else None)
    out = {"tones": tones}
    out.update({s: {} for s in SOURCES})
    for g, t in SETTINGS[-2:-1] if smoke else SETTINGS:
        key = f"{g:.2f},{t:.2f}"
        if binary:
            for rate, source in zip(HOST_RATES, PLUGIN):
                out[source][key] = plugin(binary, template, g, t, tones, rate)
        if nets:
            out["networks"][key] = networks(*nets, g, t, tones)
        out[CIRCUIT][key] = circuit(plain, g, t, tones)
        out["drive target 44100 Hz"][key] = drive_target(plain, g, t, tones)
        if smoke or all_band_limited or (g, t) in BAND_LIMITED_SETTINGS:
            out["circuit band-limited"][key] = circuit(band_limited, g, t, tones)
            out["drive target band-limited"][key] = drive_target(band_limited, g, t, tones)
        log(f"aliasing measured at Gain {g}, Tone {t}")
    return out


def report_lines(result):
    tones = [tuple(tone) for tone in result["tones"]]
    lines = ["## Aliasing on steady sines", "",
             f"Sines of {SINE_SECONDS} s; the last 16384 samples of each (the same time at 48000 Hz)",
             f"under a Kaiser window (beta {KAISER_BETA:g}): the energy between {BAND_HZ[0]:g} Hz and",
             f"{BAND_HZ[1] / 1000:g} kHz outside the harmonics (each +-{EXCLUDED_BINS} bins) over the energy in them,",
             "dB. Sources: the plug-in through grindle-render at each host rate; both networks in",
             "Python at 44100 Hz; the whole pedal in ngspice sampled at 44100 Hz (as `reference.py`",
             "renders), and simulated at 176400 Hz then low-passed (20 kHz pass, 120 dB from",
             "22.05 kHz) and decimated: what an ideal converter hears from the pedal; and what the",
             "drive network learns from, the clipping stage alone sampled at 44100 Hz or",
             "band-limited the same way, then the tone stage's exact model.", ""]
    sources = [s for s in SOURCES if result.get(s)]
    for level in sorted({d for _, d in tones}):
        columns = [i for i, (_, d) in enumerate(tones) if d == level]
        lines += [f"{level:+.0f} dBFS ({10 ** (level / 20):.2f} V peak):", "",
                  "| Gain, Tone | source | " + " | ".join(f"{tones[i][0]:.0f} Hz" for i in columns) + " |",
                  "|---|---|" + "---|" * len(columns)]
        for key in result[CIRCUIT]:
            for s in sources:
                if key in result[s]:
                    lines.append(f"| {key} | {s} | " + " | ".join(f"{result[s][key][i]:.1f}" for i in columns) + " |")
        lines.append("")
    for s in sources:
        if s.startswith("plug-in") or s.startswith("networks"):
            cells = [(key, i) for key in result[s] for i in range(len(tones))]
            above = [c for c in cells if result[s][c[0]][c[1]] > result[CIRCUIT][c[0]][c[1]]]
            ideal = result.get("circuit band-limited", {})
            near = [c for c in cells if c[0] in ideal and result[s][c[0]][c[1]] <= ideal[c[0]][c[1]] + 10.0]
            within = (f"; within 10 dB of the band-limited circuit in {len(near)} of {len(cells)}"
                      if all(c[0] in ideal for c in cells) else "")
            lines.append(f"- {s}: above the circuit at 44100 Hz in {len(above)} of {len(cells)} cells{within}.")
    lines.append("")
    return lines
