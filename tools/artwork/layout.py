"""Where the editor puts each part on the 880 x 960 face (its pixel bounds times 8/3)."""

KNOB_RECTS = [(248, 144, 136, 128), (368, 264, 136, 128), (496, 144, 136, 128)]
KNOB_CAPTIONS = ["DRIVE", "TONE", "LEVEL"]
LED_RECT = (400, 152, 80, 80)
SWITCH_RECT = (360, 672, 160, 136)
TOP_BAR_HEIGHT = 88

# The knob pointer sweeps 300 degrees, clockwise from straight up, over 128 frames.
FRAMES = 128
SWEEP_START, SWEEP = -150.0, 300.0


def centre(rect):
    x, y, w, h = rect
    return x + w * 0.5, y + h * 0.5


def knob_angle(frame):
    return SWEEP_START + SWEEP * frame / (FRAMES - 1)
