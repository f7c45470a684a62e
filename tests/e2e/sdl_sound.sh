#!/usr/bin/env bash
# The SDL game's real sound path, end to end, at both sound latencies: the
# game runs in a window on a private X server with SDL's disk audio driver,
# which writes every byte the audio callback hands to SDL into a file; Enter
# is typed into the window, then W, to jump on the spot, a few times.
#
# What is compared: from Enter on the game plays the level music, and the
# hero, standing where it landed, makes no sound but its jumps. The music is
# decided by the keys alone, so from the capture's first sound on it must be
# byte for byte what tavrona-replay --wav gives for Enter alone (at the same
# latency). Where the jumps fall is decided by the real clock, but each must
# start on a block boundary of the device (1024 samples, or 256 at
# sound_latency = low, counted from the capture's first byte) and be mixed in
# whole: the capture must be the replay's music with whole Jump sounds added,
# every one of them starting on such a boundary. This proves the SDL device
# path delivers the mixer's output unaltered (format, rate, channel count, no
# conversion or gap) in blocks of the size the setting asks for.
#
# Usage: sdl_sound.sh PATH/TO/tavrona PATH/TO/tavrona-replay
set -u

game=${1:?usage: sdl_sound.sh PATH/TO/tavrona PATH/TO/tavrona-replay}
replay=${2:?usage: sdl_sound.sh PATH/TO/tavrona PATH/TO/tavrona-replay}
jump_sound="$(dirname "$0")/../../sound/data/Jump.u8"
# The window stays open this long after Enter; the hero has landed after
# about 1.3 s and a jump is over in less than one.
PLAY_SECONDS=7
JUMPS=5

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool python3
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Unlike lib.sh's, stops at the first failure, with the game's messages.
fail() {
    echo "FAIL: $*"
    [ -s "$work/game.err" ] && sed 's/^/  game: /' "$work/game.err"
    exit 1
}
[ -f "$jump_sound" ] || fail "no $jump_sound"

start_xvfb 1024x768x24 || fail "Xvfb did not start"

printf '1 E\n%d -\n' $(((PLAY_SECONDS + 4) * 20)) >"$work/keys.tape"

# play LATENCY: the game with --sound-latency LATENCY, its capture in
# $work/capture-LATENCY.raw.
play() {
    # No session bus on a private X server (see sdl_window.sh); a settings folder of its own,
    # so that no player's volume or bindings are heard or pressed here.
    XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture-$1.raw" \
        DBUS_SESSION_BUS_ADDRESS=disabled: \
        "$game" --sound-latency "$1" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n1)
    [ -n "$window" ] || fail "no visible window named Tavrona within 10 s"
    # With no window manager the game's window has the input focus already.
    sleep 0.5
    xdotool key Return
    sleep 2
    # Held over a few ticks, so the game cannot miss it.
    for _ in $(seq "$JUMPS"); do
        xdotool keydown w
        sleep 0.2
        xdotool keyup w
        sleep 0.8
    done
    sleep $((PLAY_SECONDS - 2 - JUMPS))
    # SDL turns SIGTERM into a quit request: the game closes its sound device and
    # exits as when its window is closed.
    kill -TERM "$game_pid"
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        fail "the game still runs 5 s after SIGTERM"
    fi
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "the game exited with status $status (--sound-latency $1)"
    "$replay" --wav "$work/replay-$1.wav" --sound-latency "$1" "$work/keys.tape" >/dev/null \
        2>"$work/replay.err" || fail "tavrona-replay failed: $(cat "$work/replay.err")"
}

for latency in normal low; do
    play $latency
    python3 - "$work/capture-$latency.raw" "$work/replay-$latency.wav" "$jump_sound" \
        "$latency" <<'PY' || exit 1
import struct
import sys

capture = open(sys.argv[1], "rb").read()
wav = open(sys.argv[2], "rb").read()
jump = open(sys.argv[3], "rb").read()
latency = sys.argv[4]
block = 256 if latency == "low" else 1024


def fail(why):
    sys.exit("FAIL (--sound-latency %s): %s" % (latency, why))


# The replay's samples: the data chunk of the RIFF file, 8-bit mono 11025 Hz.
assert wav[:4] == b"RIFF" and wav[8:12] == b"WAVE", "not a WAV file"
at, data, fmt = 12, None, None
while at + 8 <= len(wav):
    tag, size = wav[at:at + 4], struct.unpack("<I", wav[at + 4:at + 8])[0]
    if tag == b"fmt ":
        fmt = struct.unpack("<HHIIHH", wav[at + 8:at + 24])
    elif tag == b"data":
        data = wav[at + 8:at + 8 + size]
    at += 8 + size + (size & 1)
if fmt is None or data is None or fmt[:3] != (1, 1, 11025) or fmt[5] != 8:
    fail("the replay's WAV is not 8-bit mono 11025 Hz PCM: %r" % (fmt,))


def first_sound(samples):
    return next((i for i, s in enumerate(samples) if s != 0x80), None)


c, r = first_sound(capture), first_sound(data)
if c is None:
    fail("the capture (%d bytes) is silence throughout" % len(capture))
if r is None:
    fail("the replay's sound is silence throughout")
# The replay's music starts right after its device's first two blocks of silence: as far
# before its first sound as the capture's music starts before the capture's.
music_at = c - (r - 2 * block)
if music_at % block:
    fail("the music starts at byte %d of the capture, not on a %d-sample block"
         % (music_at, block))
music = data[r:]
# The last blocks may be the silence the device gives while it closes.
heard = capture[c:len(capture) - 2 * 1024]
if len(music) < len(heard):
    fail("the replay (%d samples of music) is shorter than the capture (%d)"
         % (len(music), len(heard)))

# The capture, explained from its first sound on: the music, plus whole jumps added
# where the capture first departs from what is explained so far.
lead = first_sound(jump)
sums = [s - 0x80 for s in music[:len(heard)]]
starts = []
i = 0
while True:
    expect = lambda k: max(0, min(255, sums[k] + 0x80))
    i = next((k for k in range(i, len(heard)) if heard[k] != expect(k)), None)
    if i is None:
        break
    start = i - lead
    if start < 0 or (c + start) % block or len(starts) > 20:
        fail("%d samples after the first sound the capture is 0x%02X, want 0x%02X, and no "
             "jump starting on a %d-sample block explains it (jumps so far at %r)"
             % (i, heard[i], expect(i), block, starts))
    starts.append(c + start)
    for k, s in enumerate(jump[:len(heard) - start]):
        sums[start + k] += s - 0x80
if not starts:
    fail("no jump heard in the capture")
# Blocks of 256 would still be multiples of 1024 a quarter of the time each: with the
# music and every jump on one, the device most likely plays the usual blocks.
if latency == "low" and all(s % 1024 == 0 for s in [music_at] + starts):
    fail("the music and every jump start on a 1024-sample boundary: %r" % ([music_at] + starts))
print("PASS (--sound-latency %s): %d samples from the first sound on are the replay's music "
      "and %d jumps, each on a %d-sample block (capture %d bytes, music at %d, jumps "
      "at %r)" % (latency, len(heard), len(starts), block, len(capture), music_at, starts))
PY
done
