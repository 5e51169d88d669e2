#!/bin/sh
# Makes the station's voice clips with espeak-ng's Arabic voice and sox, into
# resources/voice/NAME.wav, from the fully vowelled words of
# tools/clip-words.tsv: TALABIA (order), FA0..FA100 and FA200..FA900 (the
# numbers and the hundreds), WA (and), WAJBA (meal).
#
# Every clip is RIFF/WAVE, a 16-byte fmt chunk (PCM, mono, 24000 Hz, 16 bits),
# a LIST/INFO chunk naming the clip and its words, then the data. Each clip is
#  - trimmed: the silence espeak-ng leaves around the words goes, down to a
#    short, even margin with a 5 ms fade at both ends, so that clips played back
#    to back sound like one sentence and start and end on zero;
#  - brought to one loudness: its speech level (below) is set to LEVEL dBFS, so
#    that no number is quieter than the others in a noisy kitchen.
#
# Speech level: the RMS over the 10 ms blocks (240 samples) of the clip whose
# own RMS is at most 30 dB below its loudest block, i.e. over the speech and
# not the pauses. tests/calling measures it the same way.
#
# The station can also take a restaurant's own recordings from a folder Voix/
# in its working directory, without a rebuild (see README.md).
set -eu
cd "$(dirname "$0")/.."
out=resources/voice
words=tools/clip-words.tsv
voice=${VOICE:-ar}
speed=${SPEED:-140}
level=${LEVEL:--18}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Little-endian 32-bit integer as raw bytes.
le32() {
    printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))"
    printf "\\$(printf %03o $((($1 >> 16) & 255)))\\$(printf %03o $((($1 >> 24) & 255)))"
}

# One INFO sub-chunk: id, size, the text with its terminating zero, padded to even.
info_item() {
    len=$(($(printf %s "$2" | wc -c) + 1))
    printf %s "$1"
    le32 "$len"
    printf '%s\000' "$2"
    [ $((len % 2)) -eq 1 ] && printf '\000'
    return 0
}

# speech_level FILE: prints the speech level of a mono 16-bit clip in dBFS.
speech_level() {
    sox -V1 "$1" -t s16 - | od -An -v -td2 -w2 | awk '
        { sum += $1 * $1; if (++n == 240) { e[blocks++] = sum / 240; sum = 0; n = 0 } }
        END {
            top = 0
            for (i = 0; i < blocks; i++) if (e[i] > top) top = e[i]
            for (i = 0; i < blocks; i++) if (e[i] >= top / 1000) { kept += e[i]; k++ }
            printf "%.3f\n", 10 * log(kept / k / 32768 / 32768) / log(10)
        }'
}

# make_clip NAME WORDS: speaks WORDS into resources/voice/NAME.wav.
make_clip() {
    name=$1
    text=$2
    espeak-ng -v "$voice" -s "$speed" -w "$work/raw.wav" "$text"
    # Trim espeak-ng's silence (below -50 dBFS), fade 5 ms in and out, keep 20 ms
    # before and 30 ms after the words.
    sox -V1 -D "$work/raw.wav" -r 24000 -c 1 -b 16 -e signed-integer -t wav "$work/cut.wav" \
        silence 1 0.005 0.3% reverse silence 1 0.005 0.3% reverse
    sox -V1 -D "$work/cut.wav" -t wav "$work/trimmed.wav" fade 0.005 -0 0.005 pad 0.02 0.03
    gain=$(awk -v want="$level" -v have="$(speech_level "$work/trimmed.wav")" 'BEGIN { printf "%.3f", want - have }')
    sox -V1 -D "$work/trimmed.wav" -t wav "$work/pcm.wav" gain "$gain"
    peak=$(sox -V1 "$work/pcm.wav" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
    if awk -v p="$peak" 'BEGIN { exit !(p > -0.5) }'; then
        echo "make-clips: $name peaks at $peak dBFS at level $level: lower LEVEL" >&2
        exit 1
    fi
    # sox writes RIFF, a 16-byte fmt chunk and data: put a LIST/INFO chunk in between.
    info_item INAM "$name" >"$work/info"
    info_item ICMT "$text" >>"$work/info"
    info_item ISFT "espeak-ng $voice, sox" >>"$work/info"
    info_size=$(($(wc -c <"$work/info") + 4))
    tail -c +37 "$work/pcm.wav" >"$work/data" # "data", size, samples
    data_size=$(wc -c <"$work/data")
    {
        printf RIFF
        le32 $((4 + 24 + 8 + info_size + data_size))
        printf WAVE
        head -c 36 "$work/pcm.wav" | tail -c +13 # the fmt chunk
        printf LIST
        le32 "$info_size"
        printf INFO
        cat "$work/info"
        cat "$work/data"
    } >"$out/$name.wav"
}

tab=$(printf '\t')
grep -v '^#' "$words" | while IFS="$tab" read -r name text; do
    [ -n "$name" ] && make_clip "$name" "$text"
done
echo "$(ls "$out"/*.wav | wc -l) clips in $out"
