"""Sound effects of the challenge mode, made like those of sounds.py:
"Sound/star.wav" (one star of the star count, every 0.14 s) and
"Sound/announce.wav" (the opponent's card sliding in on the announcement)."""

import os
import tempfile

from sounds import C5, C6, E5, E6, G5, G6, OUT_FMT, Recipe, sox


def star(r):
    # short and bright, so that one every 0.14 s stays clear
    return r.mix([r.tone(0.12, "sine", "1568-2093", 0.4, fade_out=0.09),
                  r.tone(0.08, "triangle", G6, 0.12, fade_out=0.06)])


def announce(r):
    whoosh = r.noise(0.18, "pinknoise", 0.35, effects=["highpass", "800", "fade", "q", "0.12", "0.18", "0.04"])
    hit = r.mix([r.tone(0.3, "sine", "140-60", 0.8, fade_out=0.25), r.noise(0.06, "pinknoise", 0.3)])
    stab = r.mix([r.tone(0.45, "square", f, 0.1, fade_out=0.35) for f in (C5, E5, G5, C6)])
    sparkle = r.notes([G5, C6, E6], 0.05, "triangle", 0.25, last=0.2)
    return r.mix([r.seq([whoosh, hit]), r.delayed(stab, 0.18), r.delayed(sparkle, 0.2)])


WAV = {"star": star, "announce": announce}


def build_all(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, recipe in WAV.items():
            part = recipe(Recipe(tmp))
            sox([part] + OUT_FMT + [os.path.join(out_dir, f"{name}.wav")])
            print(f"sound Sound/{name}.wav")
