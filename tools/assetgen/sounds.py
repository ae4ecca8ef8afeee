"""Sound effects synthesised with sox (and lame for the mp3 files).

Every sox call runs in repeatable mode without dither, and lame writes no
tags, so the files are the same on every run. Output: 44.1 kHz, 16-bit mono.
"""

import os
import subprocess
import tempfile

RATE = "44100"
SOX = ["sox", "-R", "-D", "-V1"]
OUT_FMT = ["-r", RATE, "-c", "1", "-b", "16", "-e", "signed-integer"]


def sox(args):
    subprocess.run(SOX + args, check=True)


class Recipe:
    """Builds one sound from notes in a scratch folder."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.n = 0

    def _name(self):
        self.n += 1
        return os.path.join(self.tmp, f"part{self.n}.wav")

    def tone(self, dur, wave, freq, vol=0.5, fade_in=0.005, fade_out=None, effects=()):
        """One synthesised note; freq may be a sweep "880-440"."""
        out = self._name()
        fo = dur * 0.8 if fade_out is None else fade_out
        sox(["-n"] + OUT_FMT + [out, "synth", str(dur), wave, str(freq), "vol", str(vol),
                                "fade", "q", str(fade_in), str(dur), str(fo)] + list(effects))
        return out

    def noise(self, dur, color="pinknoise", vol=0.4, fade_out=None, effects=()):
        out = self._name()
        fo = dur * 0.9 if fade_out is None else fade_out
        sox(["-n"] + OUT_FMT + [out, "synth", str(dur), color, "vol", str(vol),
                                "fade", "q", "0.002", str(dur), str(fo)] + list(effects))
        return out

    def silence(self, dur):
        out = self._name()
        sox(["-n"] + OUT_FMT + [out, "trim", "0", str(dur)])
        return out

    def seq(self, parts):
        out = self._name()
        sox(parts + OUT_FMT + [out])
        return out

    def mix(self, parts):
        out = self._name()
        sox(["-m"] + parts + OUT_FMT + [out])
        return out

    def delayed(self, part, delay):
        return self.seq([self.silence(delay), part])

    def notes(self, freqs, each, wave="triangle", vol=0.5, gap=0.0, last=None):
        parts = []
        for i, f in enumerate(freqs):
            d = last if (last and i == len(freqs) - 1) else each
            parts.append(self.tone(d, wave, f, vol, fade_out=d * 0.7))
            if gap:
                parts.append(self.silence(gap))
        return self.seq(parts)


# Equal-tempered pitches used below (Hz).
C5, D5, E5, F5, G5, A5, B5 = 523.25, 587.33, 659.25, 698.46, 783.99, 880.0, 987.77
C6, E6, G6 = 1046.5, 1318.5, 1568.0
C4, E4, G4 = 261.63, 329.63, 392.0


def hit(r):
    return r.mix([r.tone(0.09, "sine", "1200-1700", 0.45), r.tone(0.06, "triangle", 2400, 0.12)])


def stick_loop(r):
    # 0.5 s holding whole periods of every component (330 Hz, 165 Hz, 8 Hz
    # tremolo), so the end joins the start without a click when it loops
    out = r._name()
    sox(["-n"] + OUT_FMT + [out, "synth", "0.5", "sine", "330", "sine", "165", "remix", "1,2",
                            "tremolo", "8", "40", "vol", "0.35"])
    return out


def walk(r):
    step = r.noise(0.045, "brownnoise", 0.9, effects=["lowpass", "900"])
    return r.seq([step, r.silence(0.205)])


def kick(r):
    return r.mix([r.tone(0.14, "sine", "170-60", 0.9, fade_out=0.1), r.noise(0.03, "pinknoise", 0.25)])


def tilt2(r):
    swoosh = r.noise(0.22, "pinknoise", 0.3, effects=["bandpass", "1200", "1.5"])
    tock = r.tone(0.12, "pluck", 196, 0.8)
    return r.seq([swoosh, tock])


def fall(r):
    return r.tone(0.65, "sine", "900-180", 0.5, fade_out=0.3)


def next_(r):
    return r.mix([r.notes([B5, E6], 0.09, "sine", 0.45, last=0.3), r.delayed(r.tone(0.3, "triangle", E6 / 2, 0.15), 0.09)])


def start(r):
    return r.notes([C5, E5, G5, C6], 0.08, "triangle", 0.5, last=0.3)


def gameover(r):
    return r.notes([G4, E4, C4], 0.22, "triangle", 0.55, last=0.6)


def clear_short(r):
    melody = r.notes([C5, E5, G5, C6, G5, C6], 0.1, "square", 0.18, last=0.5)
    chord = r.delayed(r.mix([r.tone(0.6, "triangle", f, 0.25) for f in (C5, E5, G5)]), 0.5)
    return r.mix([melody, chord])


def danger(r):
    # two siren wails in time with the two red flashes of the alert: 0 - 0.4 s
    # and 0.6 - 1.0 s
    def wail():
        return r.seq([r.tone(0.2, "square", "660-990", 0.2, fade_in=0.01, fade_out=0.02),
                      r.tone(0.2, "square", "990-660", 0.2, fade_in=0.005, fade_out=0.06)])

    return r.seq([wail(), r.silence(0.2), wail()])


def continue_(r):
    return r.notes([E5, G5, A5, G5, C6], 0.1, "triangle", 0.5, last=0.4)


def update_score(r):
    return r.notes([C5, D5, E5, G5, C6, E6], 0.07, "square", 0.2, last=0.4)


def update_score_2(r):
    ticks = [r.seq([r.tone(0.03, "square", 1500, 0.12, fade_out=0.02), r.silence(0.05)]) for _ in range(6)]
    return r.seq(ticks)


def clear_long(r):
    a = r.notes([C5, C5, G5, G5, A5, A5, G5], 0.14, "square", 0.16, gap=0.02, last=0.3)
    b = r.notes([F5, E5, D5, C6], 0.16, "square", 0.16, gap=0.02, last=0.6)
    bass = r.notes([C4, G4, C4, G4, F5 / 2, G4, C4], 0.32, "triangle", 0.3, last=0.6)
    return r.mix([r.seq([a, b]), bass])


def check_point(r):
    return r.mix([r.notes([G5, C6, E6], 0.08, "sine", 0.45, last=0.45),
                  r.delayed(r.tone(0.4, "triangle", C5, 0.2), 0.16)])


WAV = {"hit": hit, "stick_loop": stick_loop, "walk": walk, "kick": kick, "tilt2": tilt2, "fall": fall,
       "next": next_, "start": start, "gameover": gameover, "clear": clear_short, "danger": danger}
MP3 = {"continue": continue_, "update_score": update_score, "update_score_2": update_score_2,
       "clear": clear_long, "check_point": check_point}


def build_all(out_dir):
    import sounds_menus

    mp3 = {**MP3, **sounds_menus.MP3}
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, recipe in WAV.items():
            part = recipe(Recipe(tmp))
            sox([part] + OUT_FMT + [os.path.join(out_dir, f"{name}.wav")])
            print(f"sound Sound/{name}.wav")
        for name, recipe in mp3.items():
            part = recipe(Recipe(tmp))
            subprocess.run(["lame", "--quiet", "--noreplaygain", "-t", "-m", "m", "--cbr", "-b", "96",
                            part, os.path.join(out_dir, f"{name}.mp3")], check=True)
            print(f"sound Sound/{name}.mp3")
