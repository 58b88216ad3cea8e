#!/usr/bin/env bash
# Makes the game's music and interface sounds in content/audio with sox
# (apt-get install sox libsox-fmt-all). Track 0 (music_calm) is a whole piece of a few
# minutes, made by scripts/make_music.py; the two others are short loops, a plucked arpeggio
# over a soft pad, a whole number of bars long, so they wrap without a seam. The scene lists
# their lengths (scripts/make_scene.py).
set -euo pipefail
cd "$(dirname "$0")/.."
out=content/audio
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rate=44100
# Repeatable: the same script makes the same files.
sox() { command sox -R "$@"; }

# Frequency of a note given in semitones from A4.
freq() { awk -v n="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ (n / 12) }'; }

# loop NAME NOTE_SECONDS PAD_VOLUME "CHORD" ... where CHORD is "root third fifth pattern":
# semitones from A4 and the arpeggio as indices into (root third fifth octave).
loop() {
    local name=$1 step=$2 padvol=$3
    shift 3
    local parts=() pads=() i=0
    for chord in "$@"; do
        read -r root third fifth pattern <<<"$chord"
        local tones=("$root" "$third" "$fifth" $((root + 12)))
        local n=0
        for index in $(echo "$pattern" | grep -o .); do
            local f
            f=$(freq "${tones[$index]}")
            sox -n -r $rate -c 1 "$work/n$i-$n.wav" synth "$step" pluck "$f" fade q 0.004 "$step" "$(awk -v s="$step" 'BEGIN{print s*0.6}')" vol 0.45
            parts+=("$work/n$i-$n.wav")
            n=$((n + 1))
        done
        local seconds
        seconds=$(awk -v s="$step" -v n="$n" 'BEGIN { print s * n }')
        sox -n -r $rate -c 1 "$work/p$i.wav" synth "$seconds" sine "$(freq $((root - 12)))" sine "$(freq "$third")" sine "$(freq "$fifth")" \
            remix - fade h 0.3 "$seconds" 0.4 vol "$padvol"
        pads+=("$work/p$i.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" "$work/arp.wav"
    sox "${pads[@]}" "$work/pad.wav"
    sox -m "$work/arp.wav" "$work/pad.wav" "$work/mix.wav" lowpass 5000 norm -4 fade 0.01 0 0.02
    sox "$work/mix.wav" -C 0 "$out/$name.ogg"
    echo "$name.ogg: $(soxi -D "$out/$name.ogg") s"
}

# Semitones from A4: C4 -9, D4 -7, E4 -5, F4 -4, G4 -2, A4 0, B4 2, C5 3.
python3 scripts/make_music.py "$out/music_calm.ogg"
loop music_bright 0.2 0.08 \
    "-4 0 3 0123012301230123" "-2 2 5 0123012301230123" "-5 -2 2 0213021302130213" "0 3 7 0123321001233210"
loop music_dream 0.5 0.14 \
    "-7 -4 0 0121" "-2 2 5 0121" "-9 -5 -2 0123" "-4 0 3 3210" "-7 -4 0 0121" "-2 2 5 0132"

# Interface sounds: a short tick for buttons, a rising pop for putting an item on.
sox -n -r $rate -c 1 "$work/click.wav" synth 0.05 sine 2000 fade q 0.001 0.05 0.045 vol 0.5
sox "$work/click.wav" -C 0 "$out/sfx_click.ogg"
sox -n -r $rate -c 1 "$work/pop.wav" synth 0.14 sine 320:980 fade q 0.005 0.14 0.11 vol 0.7
sox "$work/pop.wav" -C 0 "$out/sfx_pop.ogg"
# Its falling twin for taking an item off.
sox -n -r $rate -c 1 "$work/unpop.wav" synth 0.14 sine 900:300 fade q 0.005 0.14 0.11 vol 0.6
sox "$work/unpop.wav" -C 0 "$out/sfx_unpop.ogg"
# A two-note chime for an unlocked item.
sox -n -r $rate -c 1 "$work/c1.wav" synth 0.18 pluck "$(freq 3)" fade q 0.003 0.18 0.1 vol 0.6
sox -n -r $rate -c 1 "$work/c2.wav" synth 0.42 pluck "$(freq 10)" fade q 0.003 0.42 0.35 vol 0.6
sox "$work/c1.wav" "$work/c2.wav" "$work/chime.wav" norm -3
sox "$work/chime.wav" -C 0 "$out/sfx_chime.ogg"
for f in sfx_click sfx_pop sfx_unpop sfx_chime; do echo "$f.ogg: $(soxi -D "$out/$f.ogg") s"; done
