"""Sounds of the menu screens: the menu closing, and the music of the maker
panel (played looping as background music).

Recipes in the manner of sounds.py: sox in repeatable mode, 44.1 kHz mono.
"""

from sounds import C5, OUT_FMT, G5, sox

# semitones above C of each note name
_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

BEAT = 0.3  # seconds of an eighth at 100 beats a minute: 13230 samples, so every part ends on a sample


def pitch(name):
    """Equal-tempered frequency of a note name such as "E5" (A4 = 440 Hz)."""
    semis = _STEPS[name[0]] + 12 * (int(name[1:]) + 1) - 69
    return 440.0 * 2.0 ** (semis / 12.0)


def menu_close(r):
    """A short falling pair of notes, the opposite of opening."""
    return r.seq([r.tone(0.06, "sine", G5, 0.4, fade_out=0.03), r.tone(0.12, "sine", C5, 0.4, fade_out=0.09)])


# Four bars over C, A minor, F and G; (note or None, length in eighths).
MELODY = [("E5", 2), ("G5", 2), ("C6", 2), ("G5", 2),
          ("A5", 2), ("G5", 1), ("E5", 1), ("C5", 2), ("E5", 2),
          ("F5", 2), ("A5", 2), ("C6", 2), ("A5", 2),
          ("G5", 2), ("F5", 1), ("E5", 1), ("D5", 2), (None, 2)]
BASS = ["C3", "C3", "G2", "C3", "A2", "A2", "E3", "A2", "F2", "F2", "C3", "F2", "G2", "G2", "D3", "G2"]


def bgm_develop(r):
    """9.6 s of four bars that repeat: every part lasts exactly 32 eighths, the
    melody rests through the last beat and every note fades out inside its
    own length, so the end joins the start in near silence."""
    tune = []
    for note, eighths in MELODY:
        d = BEAT * eighths
        tune.append(r.silence(d) if note is None else r.tone(d, "triangle", pitch(note), 0.55, fade_in=0.01,
                                                            fade_out=d * 0.6))
    bass = [r.tone(BEAT * 2, "sine", pitch(n), 0.7, fade_in=0.01, fade_out=BEAT * 1.4) for n in BASS]
    tick = r.seq([r.silence(BEAT), r.noise(0.03, "whitenoise", 0.12, effects=["highpass", "6000"]),
                  r.silence(BEAT - 0.03)])
    ticks = r.seq([tick] * 16)
    mixed = r.mix([r.seq(tune), r.seq(bass), ticks])
    out = r._name()
    sox([mixed] + OUT_FMT + [out, "gain", "-n", "-4"])
    return out


MP3 = {"menu_close": menu_close, "bgm_develop": bgm_develop}
