#!/usr/bin/env bash
# The SDL game's real sound path, end to end: the game runs in a window on a
# private X server with SDL's disk audio driver, which writes every byte the
# audio callback hands to SDL into a file; Enter is typed into the window.
# From its first sound on, the capture must be byte for byte what
# tavrona-replay --wav gives for the same keys.
#
# What is compared: only Enter is pressed, and a hero left standing meets
# nothing, so from Enter on the game plays the level music alone, for as long
# as the window stays open. That stretch is decided by the keys alone, not by
# when the real clock's ticks fall against the audio blocks (which decides
# where later effects start). So this proves the SDL device path delivers the
# mixer's output unaltered (format, rate, channel count, no conversion or gap)
# and that Enter starts the level music; the timing of effects is checked by
# the headless sound tests.
#
# Usage: sdl_sound.sh PATH/TO/tavrona PATH/TO/tavrona-replay
set -u

game=${1:?usage: sdl_sound.sh PATH/TO/tavrona PATH/TO/tavrona-replay}
replay=${2:?usage: sdl_sound.sh PATH/TO/tavrona PATH/TO/tavrona-replay}
# Two seconds of music, and the window stays open for twice that.
COMPARE_SAMPLES=22050
PLAY_SECONDS=4

for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is not installed"
        exit 1
    fi
done

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -s "$work/game.err" ] && sed 's/^/  game: /' "$work/game.err"
    exit 1
}

start_xvfb 1024x768x24 || fail "Xvfb did not start"

# No session bus on a private X server (see sdl_window.sh); a settings folder of its own,
# so that no player's volume or bindings are heard or pressed here.
XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture.raw" \
    DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$game" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n1)
[ -n "$window" ] || fail "no visible window named Tavrona within 10 s"
# With no window manager the game's window has the input focus already.
sleep 0.5
xdotool key Return
sleep "$PLAY_SECONDS"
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
status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game exited with status $status"

printf '1 E\n%d -\n' $((PLAY_SECONDS * 20 + 40)) >"$work/keys.tape"
"$replay" --wav "$work/replay.wav" "$work/keys.tape" >/dev/null 2>"$work/replay.err" ||
    fail "tavrona-replay failed: $(cat "$work/replay.err")"

python3 - "$work/capture.raw" "$work/replay.wav" "$COMPARE_SAMPLES" <<'PY'
import struct
import sys

capture = open(sys.argv[1], "rb").read()
wav = open(sys.argv[2], "rb").read()
want = int(sys.argv[3])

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
    sys.exit("FAIL: the replay's WAV is not 8-bit mono 11025 Hz PCM: %r" % (fmt,))


def first_sound(samples):
    return next((i for i, s in enumerate(samples) if s != 0x80), None)


c, r = first_sound(capture), first_sound(data)
if c is None:
    sys.exit("FAIL: the capture (%d bytes) is silence throughout" % len(capture))
if r is None:
    sys.exit("FAIL: the replay's sound is silence throughout")
heard = capture[c:c + want]
expected = data[r:r + want]
if len(heard) < want or len(expected) < want:
    sys.exit("FAIL: only %d captured and %d replayed samples after the first sound, want %d"
             % (len(heard), len(expected), want))
if heard != expected:
    diff = next(i for i in range(want) if heard[i] != expected[i])
    sys.exit("FAIL: the capture differs from the replay %d samples after its first sound "
             "(0x%02X, want 0x%02X)" % (diff, heard[diff], expected[diff]))
print("PASS: %d samples from the first sound on equal tavrona-replay --wav "
      "(capture %d bytes, its first sound at byte %d)" % (want, len(capture), c))
PY
