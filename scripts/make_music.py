#!/usr/bin/env python3
"""Writes track 0 of the game's music, content/audio/music_calm.ogg, with sox.

The track the player hears most is a whole piece of a little over three minutes, not a loop:
an intro, verses and choruses in changing arrangements, a bridge in another key area and an
ending, so that it does not tire. Every bar is 2 s (eight steps of 0.25 s); a bar gives its
chord, the arpeggio pattern over it, and up to four melody notes. Repeatable: the same script
makes the same file. Run from scripts/make_audio.sh, or alone: scripts/make_music.py OUT.ogg
"""
import os
import subprocess
import sys
import tempfile

RATE = 44100
STEP = 0.25
BAR = 8 * STEP

# Chords as semitones from A4 (root, third, fifth).
C, Am, F, G, Dm, Em, E, Bb = (-9, -5, -2), (0, 3, 7), (-4, 0, 3), (-2, 2, 5), (-7, -4, 0), (-5, -2, 2), (-5, -1, 2), (1, 5, 8)

# Arpeggio patterns: indices into (root, third, fifth, octave), "." for a rest.
FLOW, WAVE, RISE, SPARSE, BELL, WALTZ = "01231210", "02132313", "01233210", "0...2...", "3.2.1.0.", "0.12.12."

# Melody notes as semitones from A4 (None: rest), four to a bar.
def mel(*notes):
    return list(notes) + [None] * (4 - len(notes))


R = None
VERSE_A = [(C, FLOW, 0, mel(3, R, 7, 5)), (Am, FLOW, 0, mel(3, R, 0, R)), (F, FLOW, 0, mel(-4, 0, 3, 5)), (G, RISE, 0, mel(7, R, 5, R)),
           (C, FLOW, 0, mel(3, 5, 7, 10)), (Am, FLOW, 0, mel(12, R, 7, R)), (F, WAVE, 0, mel(8, 7, 5, 3)), (G, RISE, 0, mel(2, R, R, R))]
CHORUS = [(F, WAVE, 12, mel(12, R, 10, 8)), (G, WAVE, 12, mel(10, R, 7, R)), (Em, WAVE, 12, mel(7, 8, 10, 7)), (Am, WAVE, 12, mel(12, R, R, R)),
          (F, WAVE, 12, mel(8, 10, 12, 15)), (G, WAVE, 12, mel(14, R, 12, 10)), (C, RISE, 12, mel(7, R, 10, R)), (C, FLOW, 12, mel(3, R, R, R))]
BRIDGE = [(Dm, BELL, 0, mel(5, R, R, 8)), (Bb, BELL, 0, mel(10, R, 8, R)), (F, BELL, 0, mel(8, R, R, 5)), (C, BELL, 0, mel(7, R, R, R)),
          (Dm, WALTZ, 0, mel(5, 8, 12, R)), (Bb, WALTZ, 0, mel(13, R, 12, 10)), (E, RISE, 0, mel(11, R, 8, R)), (E, RISE, 0, mel(7, R, R, R))]
INTRO = [(C, SPARSE, 12, mel()), (Am, SPARSE, 12, mel()), (F, SPARSE, 12, mel()), (G, BELL, 12, mel())]
OUTRO = [(F, SPARSE, 12, mel(8, R, R, R)), (G, SPARSE, 12, mel(7, R, R, R)), (C, SPARSE, 12, mel(3, R, R, R)), (C, "0.......", 0, mel())]


def plain(bars):
    """The same bars without the melody: the arpeggio alone carries them."""
    return [(c, p, o, mel()) for c, p, o, _ in bars]


def lower(bars):
    """The same bars with the melody an octave down, for a quieter return."""
    return [(c, p, o, [n - 12 if n is not None else None for n in m]) for c, p, o, m in bars]


# 96 bars, 192 s.
PIECE = (INTRO + plain(VERSE_A) + VERSE_A + CHORUS + lower(VERSE_A) + plain(BRIDGE) + BRIDGE + CHORUS
         + [(c, WAVE if p == FLOW else p, o, m) for c, p, o, m in VERSE_A] + CHORUS + lower(CHORUS) + plain(VERSE_A) + OUTRO)


def freq(semitones):
    return "%.3f" % (440 * 2 ** (semitones / 12))


def sox(*args):
    subprocess.run(["sox", "-R", *map(str, args)], check=True)


def main(out):
    work = tempfile.mkdtemp()
    arp, pad, melody = [], [], []
    cache = {}

    def note(kind, semitones, seconds, volume):
        key = (kind, semitones, seconds, volume)
        if key not in cache:
            path = os.path.join(work, "%s_%s_%g_%g.wav" % key)
            if semitones is None:
                sox("-n", "-r", RATE, "-c", 1, path, "trim", 0, seconds)
            elif kind == "pluck":
                sox("-n", "-r", RATE, "-c", 1, path, "synth", seconds, "pluck", freq(semitones), "fade", "q", 0.004, seconds, seconds * 0.6,
                    "vol", volume)
            else:  # a soft bell-like lead: two sines an octave apart, gently faded
                sox("-n", "-r", RATE, "-c", 1, path, "synth", seconds, "sine", freq(semitones), "sine", freq(semitones + 12), "remix", "-",
                    "fade", "q", 0.02, seconds, seconds * 0.7, "vol", volume)
            cache[key] = path
        return cache[key]

    for index, (chord, pattern, octave, tune) in enumerate(PIECE):
        root, third, fifth = chord
        tones = (root + octave, third + octave, fifth + octave, root + 12 + octave)
        for ch in pattern:
            arp.append(note("pluck", None if ch == "." else tones[int(ch)], STEP, 0.42))
        path = os.path.join(work, "pad%d.wav" % index)
        sox("-n", "-r", RATE, "-c", 1, path, "synth", BAR, "sine", freq(root - 12), "sine", freq(third), "sine", freq(fifth), "remix", "-",
            "fade", "h", 0.3, BAR, 0.4, "vol", 0.09 if pattern not in (SPARSE, BELL) else 0.13)
        pad.append(path)
        for n in tune:
            melody.append(note("lead", n, 2 * STEP, 0.22))

    def join(parts, name):
        # sox takes a few thousand files at once; join in chunks of a bar's worth.
        chunks = []
        for i in range(0, len(parts), 64):
            chunk = os.path.join(work, "%s_chunk%03d.wav" % (name, i))
            sox(*parts[i:i + 64], chunk)
            chunks.append(chunk)
        whole = os.path.join(work, name + ".wav")
        sox(*chunks, whole)
        return whole

    a, p, m = join(arp, "arp"), join(pad, "pad"), join(melody, "mel")
    mix = os.path.join(work, "mix.wav")
    sox("-m", a, p, m, mix, "lowpass", 5000, "reverb", 30, 50, 60, "norm", -4, "fade", 0.01, len(PIECE) * BAR, 1.5)
    sox(mix, "-c", 1, "-C", 0, out)
    print("%s: %d bars, %g s" % (os.path.basename(out), len(PIECE), len(PIECE) * BAR))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio",
                                                            "music_calm.ogg"))
