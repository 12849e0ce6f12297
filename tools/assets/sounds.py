"""The nine sound effects, synthesised: 22050 Hz, 16-bit, mono WAV."""

import math
import struct
import wave

from canvas import Random

RATE = 22050


def samples(seconds):
    return int(RATE * seconds)


def noise(n, seed):
    rng = Random(seed)
    return [rng.unit() * 2 - 1 for _ in range(n)]


def lowpass(signal, cutoff):
    """One-pole low-pass; `cutoff` in Hz, or a list of Hz per sample."""
    out, y = [], 0.0
    for i, x in enumerate(signal):
        f = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1 - math.exp(-2 * math.pi * f / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def resonator(signal, freq, bandwidth):
    """A two-pole band-pass filter: rings at `freq`."""
    r = math.exp(-math.pi * bandwidth / RATE)
    c1, c2 = 2 * r * math.cos(2 * math.pi * freq / RATE), -r * r
    gain = 1 - r
    out, y1, y2 = [], 0.0, 0.0
    for x in signal:
        y = gain * x + c1 * y1 + c2 * y2
        out.append(y)
        y1, y2 = y, y1
    return out


def decay(n, seconds_to_silence, attack=0.002):
    a = max(1, samples(attack))
    k = math.log(1000) / max(1, samples(seconds_to_silence))
    return [min(1.0, i / a) * math.exp(-k * i) for i in range(n)]


def sweep(n, f0, f1, shape=math.sin, curve=1.0):
    """An oscillator gliding from f0 to f1 Hz."""
    out, phase = [], 0.0
    for i in range(n):
        t = (i / float(n)) ** curve
        phase += 2 * math.pi * (f0 + (f1 - f0) * t) / RATE
        out.append(shape(phase))
    return out


def square(phase):
    return 1.0 if math.sin(phase) >= 0 else -1.0


def saw(phase):
    return (phase / math.pi) % 2 - 1


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def plus(*signals):
    n = max(len(s) for s in signals)
    return [sum(s[i] for s in signals if i < len(s)) for i in range(n)]


def scaled(signal, peak):
    top = max(abs(x) for x in signal) or 1.0
    return [x * peak / top for x in signal]


def fade_out(signal, seconds=0.01):
    n = samples(seconds)
    out = list(signal)
    for i in range(min(n, len(out))):
        out[-1 - i] *= i / float(n)
    return out


def hit():
    """A rock lands: a dull, heavy thump."""
    n = samples(0.22)
    body = times(sweep(n, 110, 45, curve=0.5), decay(n, 0.2))
    grit = times(lowpass(noise(n, 1), 900), decay(n, 0.06))
    return scaled(plus(body, scaled(grit, 0.5)), 0.85)


def explosion():
    """A rock bursts: a bang that rolls off into rumble."""
    n = samples(0.8)
    raw = noise(n, 2)
    closing = [2500 * math.exp(-6 * i / n) + 150 for i in range(n)]
    blast = times(lowpass(raw, closing), decay(n, 0.75, attack=0.001))
    thump = times(sweep(n, 80, 30, curve=0.4), decay(n, 0.4))
    return fade_out(scaled(plus(blast, scaled(thump, 0.6)), 0.9))


def footstep(seed, tone):
    n = samples(0.05)
    click = times(resonator(noise(n, seed), tone, 900), decay(n, 0.04, attack=0.0005))
    heel = times(sweep(n, tone / 8, tone / 12), decay(n, 0.03))
    return fade_out(scaled(plus(click, scaled(heel, 0.4)), 0.4), 0.005)


def tic():
    return footstep(3, 1900)


def tac():
    return footstep(4, 1300)


def shout():
    """The hero is hit: a short "aah!" that falls in pitch."""
    n = samples(0.5)
    pitch = [330 - 150 * (i / float(n)) + 12 * math.sin(2 * math.pi * 6 * i / RATE) for i in range(n)]
    source, phase = [], 0.0
    for f in pitch:
        phase += 2 * math.pi * f / RATE
        source.append(saw(phase))
    # The vowel: resonances of an open "a".
    voice = plus(scaled(resonator(source, 750, 110), 1.0), scaled(resonator(source, 1150, 130), 0.7),
                 scaled(resonator(source, 2500, 200), 0.25))
    envelope = [min(1.0, i / samples(0.03)) * (1 - (i / float(n)) ** 3) for i in range(n)]
    return fade_out(scaled(times(voice, envelope), 0.8))


def jump():
    """A springy rising blip."""
    n = samples(0.2)
    tone = sweep(n, 260, 880, shape=lambda p: 0.6 * square(p) + 0.4 * math.sin(p), curve=0.6)
    envelope = [min(1.0, i / samples(0.005)) * (1 - i / float(n)) for i in range(n)]
    return fade_out(scaled(lowpass(times(tone, envelope), 3000), 0.6))


def power():
    """A pick-up: a quick rising arpeggio with a shimmer."""
    notes = [523.25, 659.25, 783.99, 1046.5, 1318.5]
    out = []
    for k, f in enumerate(notes):
        n = samples(0.07 if k < len(notes) - 1 else 0.3)
        tone = sweep(n, f, f, shape=lambda p: 0.7 * math.sin(p) + 0.3 * square(p))
        shimmer = sweep(n, f * 2.01, f * 2.01)
        out += times(plus(tone, scaled(shimmer, 0.3)), decay(n, 0.09 if k < len(notes) - 1 else 0.3))
    return fade_out(scaled(lowpass(out, 5000), 0.65))


def break_object():
    """The object is crushed: a glassy shatter."""
    n = samples(0.45)
    rng = Random(5)
    pings = []
    for k in range(7):
        start = samples(0.03 * k * rng.unit())
        length = n - start
        f = 1800 + 2600 * rng.unit()
        ping = times(sweep(length, f, f * 0.97), decay(length, 0.12 + 0.15 * rng.unit()))
        pings.append([0.0] * start + scaled(ping, 0.3 + 0.4 * rng.unit()))
    crash = times(highpass(noise(n, 6), 2500), decay(n, 0.15, attack=0.0005))
    return fade_out(scaled(plus(crash, *pings), 0.75))


def thunder():
    """The ray strikes: a sharp crack, then a long rolling rumble."""
    n = samples(1.8)
    crack_n = samples(0.12)
    crack = times(highpass(noise(crack_n, 7), 600), decay(crack_n, 0.1, attack=0.0005))
    rumble_raw = lowpass(lowpass(noise(n, 8), 220), 260)
    rng = Random(9)
    rolls = lowpass([rng.unit() for _ in range(n)], 6)
    low = min(rolls)
    envelope = [min(1.0, i / samples(0.05)) * math.exp(-2.2 * i / n) * (0.4 + 2.5 * (r - low)) for i, r in
                enumerate(rolls)]
    rumble = times(scaled(rumble_raw, 1.0), envelope)
    return fade_out(scaled(plus(scaled(crack, 1.2), scaled(rumble, 1.0)), 0.9), 0.1)


SOUNDS = {
    "hit.wav": hit,
    "explosion.wav": explosion,
    "tic.wav": tic,
    "tac.wav": tac,
    "shout.wav": shout,
    "jump.wav": jump,
    "power.wav": power,
    "break.wav": break_object,
    "thunder.wav": thunder,
}


def write_wav(path, signal):
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in signal)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
