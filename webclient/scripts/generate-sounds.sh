#!/usr/bin/env bash
# Synthesises the client's event sounds with sox and writes each as Ogg (sox) and MP3
# (lamejs), into public/sounds/. The outputs are committed; run `npm run assets` to redo.
set -euo pipefail
cd "$(dirname "$0")/.."
out=public/sounds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
RATE=44100

# note FILE DURATION FREQ [SHAPE] [GAIN_DB]: one shaped note with a soft attack and decay.
note() {
  local file=$1 dur=$2 freq=$3 shape=${4:-sine} gain=${5:--8}
  sox -q -n -r $RATE -c 1 -b 16 "$file" synth "$dur" "$shape" "$freq" \
    synth "$dur" sine mix 2 fade q 0.005 "$dur" "$(awk "BEGIN{print $dur*0.8}")" gain "$gain"
}

# bell FILE DURATION FREQ: a note with a quieter octave on top and a long tail.
bell() {
  local file=$1 dur=$2 freq=$3
  note "$work/b1.wav" "$dur" "$freq" sine -9
  note "$work/b2.wav" "$dur" "$(awk "BEGIN{print $freq*2}")" sine -20
  sox -q -m "$work/b1.wav" "$work/b2.wav" "$file" fade q 0.003 "$dur" "$(awk "BEGIN{print $dur*0.9}")"
}

silence() { sox -q -n -r $RATE -c 1 -b 16 "$1" trim 0 "$2"; }

# sequence OUT PARTS...: joins the parts and adds a little room.
sequence() {
  local target=$1; shift
  sox -q "$@" "$work/seq.wav"
  sox -q "$work/seq.wav" "$target" reverb 20 50 40 gain -n -3
}

finish() {
  local name=$1 wav=$2
  sox -q "$wav" -C 4 "$out/$name.ogg"
  node scripts/wav-to-mp3.mjs "$wav" "$out/$name.mp3"
}

render_sound() {
  local name=$1; shift
  "$@"
  finish "$name" "$work/final.wav"
}

s_channel() { bell "$work/a.wav" 0.18 1318.5; bell "$work/b.wav" 0.32 1760; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav"; }
s_message() { bell "$work/a.wav" 0.35 1046.5; sequence "$work/final.wav" "$work/a.wav"; }
s_dm_current() { note "$work/a.wav" 0.12 880 sine -10; sequence "$work/final.wav" "$work/a.wav"; }
s_dm_other() { bell "$work/a.wav" 0.12 1046.5; bell "$work/b.wav" 0.12 1318.5; bell "$work/c.wav" 0.3 1568; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav" "$work/c.wav"; }
s_incoming() {
  bell "$work/a.wav" 0.22 987.8; bell "$work/b.wav" 0.22 1318.5; silence "$work/p.wav" 0.35
  sequence "$work/final.wav" "$work/a.wav" "$work/b.wav" "$work/p.wav" "$work/a.wav" "$work/b.wav" "$work/p.wav" "$work/a.wav" "$work/b.wav"
}
s_outgoing() {
  note "$work/a.wav" 0.5 440 sine -12; silence "$work/p.wav" 0.4
  sequence "$work/final.wav" "$work/a.wav" "$work/p.wav" "$work/a.wav" "$work/p.wav"
}
s_deafen() { note "$work/a.wav" 0.1 659.3 triangle -12; note "$work/b.wav" 0.16 392 triangle -12; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav"; }
s_undeafen() { note "$work/a.wav" 0.1 392 triangle -12; note "$work/b.wav" 0.16 659.3 triangle -12; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav"; }
s_mute() { note "$work/a.wav" 0.09 587.3 sine -10; note "$work/b.wav" 0.12 440 sine -10; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav"; }
s_unmute() { note "$work/a.wav" 0.09 440 sine -10; note "$work/b.wav" 0.12 587.3 sine -10; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav"; }
s_ptt_on() { note "$work/a.wav" 0.06 1174.7 sine -12; sequence "$work/final.wav" "$work/a.wav"; }
s_ptt_off() { note "$work/a.wav" 0.06 880 sine -12; sequence "$work/final.wav" "$work/a.wav"; }
s_joined() { bell "$work/a.wav" 0.1 523.3; bell "$work/b.wav" 0.1 659.3; bell "$work/c.wav" 0.26 784; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav" "$work/c.wav"; }
s_left() { bell "$work/a.wav" 0.1 784; bell "$work/b.wav" 0.1 659.3; bell "$work/c.wav" 0.26 523.3; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav" "$work/c.wav"; }
s_moved() {
  sox -q -n -r $RATE -c 1 -b 16 "$work/a.wav" synth 0.28 sine 500-900 fade q 0.01 0.28 0.18 gain -12
  sequence "$work/final.wav" "$work/a.wav"
}
s_stream_join() {
  sox -q -n -r $RATE -c 1 -b 16 "$work/a.wav" synth 0.2 sine 600-1200 fade q 0.01 0.2 0.05 gain -14
  bell "$work/b.wav" 0.3 1568; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav"
}
s_stream_left() {
  sox -q -n -r $RATE -c 1 -b 16 "$work/a.wav" synth 0.2 sine 1200-600 fade q 0.01 0.2 0.05 gain -14
  bell "$work/b.wav" 0.3 784; sequence "$work/final.wav" "$work/a.wav" "$work/b.wav"
}
s_ambience() {
  sox -q -n -r $RATE -c 1 -b 16 "$work/n.wav" synth 3 brownnoise lowpass 600 gain -28
  sox -q -n -r $RATE -c 1 -b 16 "$work/t.wav" synth 3 sine 220 synth 3 sine amod 0.3 gain -30
  sox -q -m "$work/n.wav" "$work/t.wav" "$work/final.wav" fade q 0.8 3 1.2
}

render_sound "New Message in Channel" s_channel
render_sound "New Message" s_message
render_sound "Incoming Call" s_incoming
render_sound "Outgoing Call" s_outgoing
render_sound "New Message in current DM" s_dm_current
render_sound "New Message from a DM" s_dm_other
render_sound "Deafen" s_deafen
render_sound "Undeafen" s_undeafen
render_sound "Mute" s_mute
render_sound "Unmute" s_unmute
render_sound "Push To Talk Activate" s_ptt_on
render_sound "Push To Talk Deactivate" s_ptt_off
render_sound "User Joined" s_joined
render_sound "User Left" s_left
render_sound "User Moved" s_moved
render_sound "Screenshare User Joined Stream" s_stream_join
render_sound "Screenshare User Left Stream" s_stream_left
render_sound "Ambience Setting Sounds" s_ambience
echo "sounds written to $out/"
