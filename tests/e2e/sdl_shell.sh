#!/usr/bin/env bash
# End-to-end check of the SDL game's shell on a private X server: the command
# line (status, first line of output, whether a window opens), a rebound jump
# key, pause freezing the picture and going on, Escape twice quitting with the
# window's size kept, the help screen's language from the locale, the
# picture at a whole scale, centred, after the window is resized; and a
# session recorded with --record that the replay tool plays to the state the
# game ended in, then shown again with --play and timed with --timedemo.
#
# Usage: sdl_shell.sh PATH/TO/tavrona PATH/TO/tavrona-replay
# Needs Xvfb, xdotool, xwininfo, xprop and ImageMagick.
set -u

game=${1:?usage: sdl_shell.sh PATH/TO/tavrona PATH/TO/tavrona-replay}
replay=${2:?usage: sdl_shell.sh PATH/TO/tavrona PATH/TO/tavrona-replay}
VIEW_W=288
VIEW_H=256
HERO=E05000 # the hero's body colour; nothing else at a level's start has it

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo xprop import convert
xvfb_pid=
game_pid=
stop_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null
        wait_exit "$game_pid" 2 || kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
    fi
}
cleanup() {
    stop_game
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if ! start_xvfb 1400x1000x24; then
    echo "FAIL: Xvfb did not start"
    exit 1
fi
# No session bus on a private X server, no sound card, a settings folder of
# our own and no locale but the one a case sets.
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: XDG_CONFIG_HOME="$work/config"
unset LANGUAGE LC_ALL LC_MESSAGES

window=
# Starts `env ARGS...` (settings, the game, its arguments) and waits for the
# game's window; false if none comes within 10 s.
start_game() {
    window=
    env "$@" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}

# Sets geo_x, geo_y, geo_w and geo_h for the game's window.
window_geometry() {
    local info
    info=$(xwininfo -id "$window" 2>/dev/null)
    geo_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    geo_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    geo_w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    geo_h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
}

# A screenshot of the game's window into $1.
shoot() {
    window_geometry
    import -window root -crop "${geo_w}x$geo_h+$geo_x+$geo_y" +repage "$1"
}

sum() { convert "$1" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# The top row of the hero in image $1, empty when it is not there.
hero_top() {
    local box
    box=$(convert "$1" -alpha set +transparent "#$HERO" -format %@ info: 2>/dev/null)
    case $box in 0x0* | "") ;; *) echo "${box##*+}" ;; esac
}

# Waits for a game to stand: the hero in view at the same row twice.
hero_ground() {
    local previous="" top
    for _ in $(seq 50); do
        shoot "$work/hero.png"
        top=$(hero_top "$work/hero.png")
        if [ -n "$top" ] && [ "$top" = "$previous" ]; then
            echo "$top"
            return 0
        fi
        previous=$top
        sleep 0.1
    done
    return 1
}

# Waits up to 2 s for the hero to be above row $1.
hero_rises() {
    local top
    for _ in $(seq 20); do
        shoot "$work/hero.png"
        top=$(hero_top "$work/hero.png")
        [ -n "$top" ] && [ "$top" -lt "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

close_game() {
    xdotool key --window "$window" Escape Escape 2>/dev/null
    if wait_exit "$game_pid" 5; then
        game_pid=
    else
        stop_game
        exit_status=timeout
    fi
}

# ---- The command line -------------------------------------------------------
# arguments | display (- for none) | status | "out" or "err" and its first
# line | window (yes/no)
mkdir -p "$work/config"
printf '#! tavrona-tape 1\n20 -\n#! at tick=20 state=nothex\n' >"$work/malformed.tape"
cases=(
    "--help|-|0|out|Usage: tavrona [OPTION]...|no"
    "--version|-|0|out|tavrona |no"
    "--bogus|x|2|err|tavrona: unknown option '--bogus' (see --help)|no"
    "--scale 0|x|2|err|tavrona: bad value '0' for --scale: 1..16 or auto (see --help)|no"
    "--volume 101|x|2|err|tavrona: bad value '101' for --volume: 0..100 (see --help)|no"
    "--config $work/missing.cfg|x|0|err|tavrona: no sound device, playing silent|yes"
    "--config $work|x|2|err|tavrona: cannot read $work: it is a folder, not a settings file|no"
    "--record $work/none/x.tape|x|2|err|tavrona: cannot write $work/none/x.tape.part: No such file or directory|no"
    "--timedemo $work/malformed.tape|x|2|err|tavrona: $work/malformed.tape:3: expected|no"
    "--play $work/none.tape|x|2|err|tavrona: cannot read tape $work/none.tape: No such file or directory|no"
    "--scale 1 --mute|x|0|err|tavrona: no sound device, playing silent|yes"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r args display want_status stream want_line want_window <<<"$entry"
    env_args=()
    [ "$display" = - ] && env_args=(-u DISPLAY)
    # shellcheck disable=SC2086 # the arguments are split on purpose
    env "${env_args[@]}" "$game" $args >"$work/cl.out" 2>"$work/cl.err" &
    game_pid=$!
    seen=no
    for _ in $(seq 30); do
        if xdotool search --onlyvisible --name '^Tavrona$' >/dev/null 2>&1; then
            seen=yes
            break
        fi
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ "$seen" = yes ]; then
        window=$(xdotool search --onlyvisible --name '^Tavrona$' | head -n1)
        close_game
    elif ! wait_exit "$game_pid" 5; then
        stop_game
        exit_status=timeout
    fi
    game_pid=
    line=$(head -n1 "$work/cl.$stream")
    if [ "$exit_status" = "$want_status" ] && [ "${line#"$want_line"}" != "$line" -o "$line" = "$want_line" ] &&
        [ "$seen" = "$want_window" ]; then
        pass "tavrona $args: status $exit_status, $stream '$line', window $seen"
    else
        fail "tavrona $args: status $exit_status (want $want_status), $stream '$line' (want '$want_line'), window $seen (want $want_window)"
        cat "$work/cl.err"
    fi
done

# ---- A rebound jump key -------------------------------------------------------
rm -rf "$work/config"
mkdir -p "$work/config/tavrona"
printf 'jump = Z\nscale = 2\n' >"$work/config/tavrona/tavrona.cfg"
if ! start_game "$game"; then
    fail "rebinding: no window"
else
    # The window's icon: the small hero at four times, 64 x 64, in its own
    # body colour (opaque 0xE05000 as a 32-bit ARGB cardinal).
    icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null)
    if [ "${icon#_NET_WM_ICON = 64, 64, }" != "$icon" ] && grep -q "\b$((0xFFE05000))\b" <<<"$icon"; then
        pass "the window's icon is the hero, 64 x 64"
    else
        fail "the window's icon: ${icon:0:80}"
    fi
    xdotool key --window "$window" Return
    ground=$(hero_ground)
    if [ -z "$ground" ]; then
        fail "rebinding: no hero after Enter"
    else
        xdotool key --window "$window" w
        if hero_rises "$ground"; then
            fail "rebinding: W still jumps after jump = Z"
        else
            pass "rebinding: W no longer jumps"
        fi
        xdotool keydown --window "$window" z
        if hero_rises "$ground"; then
            pass "rebinding: Z jumps"
        else
            fail "rebinding: Z does not make the hero jump"
        fi
        xdotool keyup --window "$window" z
    fi

    # ---- Pause: P freezes the picture, P again lets it move -------------------
    sleep 1
    xdotool keydown --window "$window" Right
    sleep 0.5
    xdotool key --window "$window" p
    sleep 0.3
    shoot "$work/paused1.png"
    sleep 1
    shoot "$work/paused2.png"
    # The notice: yellow in the dark band across the middle (view rows 116-139).
    band_yellow=$(convert "$work/paused1.png" -crop "$((VIEW_W * 2))x48+0+232" +repage \
        -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' -format '%[fx:mean*w*h]' info:)
    if [ "$(sum "$work/paused1.png")" = "$(sum "$work/paused2.png")" ] && [ "${band_yellow%.*}" -gt 100 ]; then
        pass "pause: the picture stands still for a second, with the notice (${band_yellow%.*} yellow pixels)"
    else
        fail "pause: pictures a second apart differ, or no notice (${band_yellow%.*} yellow pixels)"
    fi
    xdotool key --window "$window" p
    sleep 0.5
    shoot "$work/going.png"
    if [ "$(sum "$work/going.png")" != "$(sum "$work/paused2.png")" ]; then
        pass "pause: P again lets the game move"
    else
        fail "pause: the picture still stands after P again"
    fi
    xdotool keyup --window "$window" Right

    # ---- Escape twice quits, keeping the window's size -------------------------
    xdotool key --window "$window" Escape
    sleep 0.3
    if kill -0 "$game_pid" 2>/dev/null; then
        xdotool key --window "$window" Escape 2>/dev/null
        if wait_exit "$game_pid" 5; then
            game_pid=
            # Not resized, not muted: nothing to keep, not a byte changed.
            if [ "$exit_status" = 0 ] &&
                [ "$(cat "$work/config/tavrona/tavrona.cfg")" = "$(printf 'jump = Z\nscale = 2\n')" ]; then
                pass "Escape twice: exit 0, the settings file as it was"
            else
                fail "Escape twice: exit $exit_status; settings file:"
                cat "$work/config/tavrona/tavrona.cfg"
            fi
        else
            fail "Escape twice: the game still runs"
            stop_game
        fi
    else
        fail "one Escape ended the game"
        game_pid=
    fi
fi

# ---- pause_on_focus_loss: the focus going elsewhere pauses --------------------
rm -rf "$work/config"
mkdir -p "$work/config/tavrona"
printf 'pause_on_focus_loss = true\nscale = 2\n' >"$work/config/tavrona/tavrona.cfg"
if ! start_game "$game"; then
    fail "pause on focus loss: no window"
else
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --window "$window" Return
    sleep 1
    xdotool keydown --window "$window" Right
    sleep 1
    xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
    xdotool keyup --window "$window" Right
    sleep 0.3
    shoot "$work/away1.png"
    sleep 1
    shoot "$work/away2.png"
    band_yellow=$(convert "$work/away1.png" -crop "$((VIEW_W * 2))x48+0+232" +repage \
        -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' -format '%[fx:mean*w*h]' info:)
    if [ "$(sum "$work/away1.png")" = "$(sum "$work/away2.png")" ] && [ "${band_yellow%.*}" -gt 100 ]; then
        pass "pause on focus loss: the game pauses when the focus goes"
    else
        fail "pause on focus loss: no pause after the focus went (${band_yellow%.*} yellow pixels)"
    fi
    close_game
fi

# ---- The help screen's language ---------------------------------------------------
# With language = auto the locale chooses: the pictures must be those of
# --lang en and --lang zh, which differ.
help_shot() {
    rm -rf "$work/config"
    if ! start_game "$@"; then
        echo none
        return
    fi
    sleep 1
    shoot "$work/help.png"
    sum "$work/help.png"
    close_game
}
en=$(help_shot LANG=C.UTF-8 "$game" --lang en --scale 1)
zh=$(help_shot LANG=C.UTF-8 "$game" --lang zh --scale 1)
auto_en=$(help_shot LANG=en_US.UTF-8 "$game" --scale 1)
auto_zh=$(help_shot LANG=zh_CN.UTF-8 "$game" --scale 1)
if [ "$en" != none ] && [ "$en" != "$zh" ] && [ "$auto_en" = "$en" ] && [ "$auto_zh" = "$zh" ]; then
    pass "help screen: English under en_US, Chinese under zh_CN"
else
    fail "help screen: en $en, zh $zh, auto under en_US $auto_en, under zh_CN $auto_zh"
fi

# ---- Resizing keeps a whole scale, centred ------------------------------------
rm -rf "$work/config"
if ! start_game "$game" --scale 1; then
    fail "resizing: no window"
else
    # At the screen's corner, so the largest size still fits on it.
    xdotool windowmove "$window" 0 0
    sleep 0.5
    for size in "1000 700 2" "1300 900 3" "500 300 1"; do
        read -r w h scale <<<"$size"
        xdotool windowsize "$window" "$w" "$h"
        box=""
        want="$((VIEW_W * scale))x$((VIEW_H * scale))+$(((w - VIEW_W * scale) / 2))+$(((h - VIEW_H * scale) / 2))"
        for _ in $(seq 30); do
            sleep 0.1
            window_geometry
            [ "$geo_w" = "$w" ] && [ "$geo_h" = "$h" ] || continue
            shoot "$work/resized.png"
            # The picture is what is not the black border around it.
            box=$(convert "$work/resized.png" -bordercolor black -border 1 -trim \
                -format '%wx%h+%[fx:page.x-1]+%[fx:page.y-1]' info:)
            [ "$box" = "$want" ] && break
        done
        if [ "$box" = "$want" ]; then
            pass "resizing to ${w}x$h: the picture at scale $scale in $box"
        else
            fail "resizing to ${w}x$h: window ${geo_w}x$geo_h, picture $box, want $want"
        fi
    done
    close_game
fi

# ---- Recording a session, and showing it again -------------------------------
rm -rf "$work/config"
tape=$work/session.tape
if ! start_game "$game" --record "$tape" --scale 1; then
    fail "recording: no window"
    cat "$work/game.err"
else
    xdotool key --window "$window" Return
    sleep 1
    xdotool keydown --window "$window" Right
    sleep 3
    # A jump whose key goes down and up between two ticks shows as a "0 RW"
    # line; the part file is written at least once a second.
    jumped=
    for _ in 1 2 3 4 5; do
        xdotool key --window "$window" w
        sleep 1.2
        if grep -q '^0 RW$' "$tape.part"; then
            jumped=1
            break
        fi
    done
    # Keys changed while paused reach the game when it goes on, and the
    # tape must still replay to where the game ends.
    xdotool key --window "$window" p
    sleep 0.3
    xdotool keyup --window "$window" Right
    xdotool keydown --window "$window" Left
    sleep 0.3
    xdotool key --window "$window" p
    sleep 0.5
    xdotool keyup --window "$window" Left
    sleep 0.5
    close_game
    end=$(grep '^#! end ' "$tape" 2>/dev/null)
    want=${end#\#! }
    want=${want% state=*}
    traced=$("$replay" --trace "$tape" 2>/dev/null | tail -n 1)
    verified=$("$replay" --verify "$tape" 2>&1)
    verify_status=$?
    if [ -z "$jumped" ]; then
        fail "recording: no '0 RW' line after five quick jumps"
    elif [ "$exit_status" != 0 ] || [ -e "$tape.part" ] || [ -z "$end" ]; then
        fail "recording: exit $exit_status, no finished tape"
    elif [ "$verify_status" != 0 ] || [ "${verified#ok: }" = "$verified" ]; then
        fail "recording: --verify says (status $verify_status): $verified"
    elif [ "$traced" != "$want" ]; then
        fail "recording: the replay ends at '$traced', the game ended at '$want'"
    else
        pass "recording: --verify says '$verified'; the replay ends where the game did ($want)"
    fi

    ticks=${want#end ticks=}
    ticks=${ticks%% *}
    "$game" --timedemo "$tape" >"$work/td.out" 2>"$work/td.err"
    status=$?
    line=$(head -n1 "$work/td.out")
    if [ "$status" = 0 ] && grep -Eq "^timedemo: $ticks ticks in [0-9.]+ s, [0-9.]+ ticks/s, slowest frame [0-9.]+ ms$" "$work/td.out" &&
        ! grep -q 'no longer plays' "$work/td.err"; then
        pass "timedemo: $line"
    else
        fail "timedemo: exit $status, '$line' (want $ticks ticks):"
        cat "$work/td.err"
    fi

    # The first held Right after the start turned into Left: told once, at
    # the first checkpoint after it (or the end line), played on to the end,
    # and the timing is no good for comparing: the status is 1.
    awk '/^[0-9]+ / {
            if (!done && started && $2 ~ /R/) { sub(/R/, "L", $2); done = 1 }
            if ($2 ~ /E/) started = 1
            if (!done) tick += $1
        }
        {print}
        END {print tick > "'"$work/changed.at"'"}' "$tape" >"$work/changed.tape" 2>/dev/null
    changed_at=$(cat "$work/changed.at")
    at=$(((changed_at / 100 + 1) * 100))
    [ "$at" -gt "$ticks" ] && at=$ticks
    "$game" --timedemo "$work/changed.tape" >"$work/td.out" 2>"$work/td.err"
    status=$?
    told=$(grep -c 'no longer plays' "$work/td.err")
    if [ "$status" = 1 ] && [ "$told" = 1 ] &&
        grep -q "^tavrona: this tape no longer plays the same from tick $at\$" "$work/td.err" &&
        grep -q "^timedemo: $ticks ticks" "$work/td.out"; then
        pass "a changed tape: told once at tick $at, played to the end, status 1"
    else
        fail "a changed tape: exit $status, told $told times:"
        cat "$work/td.err" "$work/td.out"
    fi

    # --play shows it at its own speed and stays on the last frame.
    if start_game "$game" --play "$tape" --scale 1; then
        sleep $((ticks / 20 + 2))
        shoot "$work/end1.png"
        sleep 0.5
        shoot "$work/end2.png"
        if kill -0 "$game_pid" 2>/dev/null && [ "$(sum "$work/end1.png")" = "$(sum "$work/end2.png")" ]; then
            pass "--play: the tape's last frame stays"
        else
            fail "--play: the window went, or the picture still moves after the tape's end"
        fi
        close_game
        if grep -q 'no longer plays' "$work/game.err"; then
            fail "--play: the recorded tape does not play the same"
        fi
    else
        fail "--play: no window"
    fi
fi

# Tab held plays a tape four ticks per tick: a 442-tick tape (22 s at its
# own speed) has reached its last frame within 8 s.
tapes_dir=$(dirname "$0")/../tapes
rm -rf "$work/config"
if start_game "$game" --play "$tapes_dir/enemy_shell_kick.tape" --scale 1; then
    xdotool keydown --window "$window" Tab
    sleep 8
    shoot "$work/fast1.png"
    sleep 0.5
    shoot "$work/fast2.png"
    xdotool keyup --window "$window" Tab
    if [ "$(sum "$work/fast1.png")" = "$(sum "$work/fast2.png")" ] &&
        ! grep -q 'no longer plays' "$work/game.err"; then
        pass "--play with Tab held: a 22 s tape ends within 8 s"
    else
        fail "--play with Tab held: still moving after 8 s, or not played the same"
    fi
    close_game
else
    fail "--play with Tab: no window"
fi

# ---- Volume and mute, in what the sound device is handed -------------------
# SDL's disk driver writes the device's output to a file: the level music
# from Enter on, at full volume, at half, and muted until M turns it on.
# Prints the loudest sample's distance from silence (128) in the first and
# the second half of the file.
loudness() {
    python3 -c '
import sys
d = open(sys.argv[1], "rb").read()
h = len(d) // 2
print(max((abs(b - 128) for b in d[:h]), default=-1), max((abs(b - 128) for b in d[h:]), default=-1))
' "$1"
}
heard() {
    local out=$1
    shift
    rm -rf "$work/config" "$out"
    if ! start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" "$game" --scale 1 "$@"; then
        echo "no window"
        return
    fi
    xdotool key --window "$window" Return
    sleep 1
    [ "${toggle:-}" = 1 ] && xdotool key --window "$window" m
    sleep 1
    close_game
    loudness "$out"
}
read -r full_a full_b <<<"$(heard "$work/full.raw")"
read -r half_a half_b <<<"$(heard "$work/half.raw" --volume 50)"
read -r muted_a muted_b <<<"$(toggle=1 heard "$work/muted.raw" --mute)"
if [ "${full_b:-0}" -gt 4 ] && [ "$half_b" -ge $((full_b / 2 - 1)) ] && [ "$half_b" -le $((full_b / 2 + 1)) ] &&
    [ "$muted_a" = 0 ] && [ "$muted_b" -gt 4 ]; then
    pass "volume: music peaks $full_b at 100, $half_b at 50; muted silent until M, then $muted_b"
else
    fail "volume: peaks $full_a/$full_b at 100, $half_a/$half_b at 50, $muted_a/$muted_b muted then M"
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
