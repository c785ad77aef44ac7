"""Netlists of the TS808-type pedal for ngspice, one builder per stage.

Voltages: the pedal input is ground referenced; inside the pedal everything
swings around the 4.5 V bias. One unit of digital audio is one volt, at the
input (source voltage) and at the output (top of the Level pot).
"""

# The rate the networks are trained and run at. The plug-in's core is built with this line's
# number too (source/engine/core/CMakeLists.txt reads it): keep it one plain line.
SAMPLE_RATE = 44100
BIAS = 4.5
DRIVE_POT = 500e3
TONE_POT = 20e3
AUDIO_TAPER_BASE = 81.0  # 10 % of the track at mid rotation
POT_END = 1.0  # ohms left at the end of a track, spice rejects zero


def drive_resistance(gain):
    """Audio-taper Drive pot, wired as a variable resistor."""
    return DRIVE_POT * (AUDIO_TAPER_BASE**gain - 1.0) / (AUDIO_TAPER_BASE - 1.0)


def tone_resistances(tone):
    """Linear Tone pot: (lug at the + input to wiper, wiper to the - input).

    Tone 1 puts the wiper at the - input: the wiper RC then lifts the treble.
    """
    upper = TONE_POT * tone
    return max(upper, POT_END), max(TONE_POT - upper, POT_END)


# 4558-class op-amp: a transconductance limited to OPAMP_CURRENT into an RC
OPAMP_CURRENT = 1e-3
OPAMP_SLOPE = 18.85  # per volt: 18.85 mS small-signal, with 1 nF a 3 MHz gain-bandwidth
OPAMP_C = 1e-9
OPAMP_R = 5.305e6  # 100 dB open-loop gain

OPAMP = f"""
* 4558-class op-amp: 3 MHz GBW, 1 V/us slew, 100 dB, output held inside the rails
.subckt oa4558 p n out vb
B1 vb i1 I={OPAMP_CURRENT:g}*tanh({OPAMP_SLOPE:g}*(v(p)-v(n)))
C1 i1 vb {OPAMP_C:g}
R1 i1 vb {OPAMP_R:g}
B2 out 0 V=min(max(v(i1),0.7),8.3)
.ends
"""

MODELS = """
.model D1N914 D(IS=2.52n N=1.752 RS=0.568)
.model NPN1 NPN(IS=1e-14 BF=300 VAF=100 CJE=8p CJC=4p RB=50)
"""

SUPPLY = """
VCC vcc 0 9
VB vb 0 4.5
"""

INPUT_BUFFER = """
* input buffer: coupling capacitor, emitter follower
R1 src b0 1k
C1 b0 base 0.02u
R2 base vb 510k
Q1 vcc base emit NPN1
RE emit 0 10k
"""

# The clipping op-amp's - input to its bias: ohms, farads. Its current is what flows through the
# diodes and the Gain resistance.
GROUND_LEG = (4.7e3, 0.047e-6)

CLIPPING = """
* clipping stage
C3 emit p1 1u
R4 p1 vb 10k
X1 p1 n1 clip vb oa4558
RF clip n1 {rf:.6g}
CF clip n1 51p
D1 clip n1 D1N914
D2 n1 clip D1N914
RG n1 g1 {rg:.6g}
CG g1 vb {cg:.6g}
"""

TONE = """
* tone stage
R8 clip a 1k
C6 a vb 0.22u
X2 a n2 tout vb oa4558
RTA a w {ra:.6g}
RTB w n2 {rb:.6g}
R9 w w1 220
C7 w1 vb 0.22u
R11 tout n2 1k
C10 tout y1 1u
R12 y1 out 1k
RL out 0 100k
"""


def file_source(path, node):
    """Piecewise-linear voltage from a two-column text file (time, volts)."""
    return (
        f'.model filesrc filesource (file="{path}" amploffset=[0] amplscale=[1] '
        "timeoffset=0 timescale=1 timerelative=false amplstep=false)\n"
        f"a1 %v([{node}]) filesrc\n"
    )


def ac_source(node):
    return f"VAC {node} 0 dc 0 ac 1\n"


def _through_clipping(gain):
    """Supply, models, input buffer and clipping stage at this Gain."""
    return (
        SUPPLY
        + MODELS
        + OPAMP
        + INPUT_BUFFER
        + CLIPPING.format(rf=51e3 + drive_resistance(gain) + POT_END, rg=GROUND_LEG[0], cg=GROUND_LEG[1])
    )


def clipping_netlist(source, gain):
    """Buffer and clipping stage fed at node src; the probe is the clipping op-amp output."""
    return "clipping stage\n" + source + _through_clipping(gain), "v(clip)-v(vb)"


def tone_netlist(source, tone):
    """Tone and volume stage fed at node sig; like the clipping op-amp, a stiff
    source adds the bias to it."""
    ra, rb = tone_resistances(tone)
    return (
        "tone stage\n"
        + source
        + "BCLIP clip 0 V=v(sig)+v(vb)\n"
        + SUPPLY
        + MODELS
        + OPAMP
        + TONE.format(ra=ra, rb=rb)
    ), "v(out)"


def pedal_netlist(source, gain, tone):
    """The whole pedal fed at node src, Level at maximum."""
    ra, rb = tone_resistances(tone)
    return "pedal\n" + source + _through_clipping(gain) + TONE.format(ra=ra, rb=rb), "v(out)"
