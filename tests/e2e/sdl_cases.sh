#!/usr/bin/env bash
# One table of hostile command lines, settings files and recordings, each run
# through the real SDL game on a private X server: what the user sees (a
# window or none, a notice over the picture, the status, a line on stderr)
# and what is left on disk afterwards.
#
# Usage: sdl_cases.sh PATH/TO/tavrona
# Needs Xvfb, xdotool, xwininfo, ImageMagick and prlimit.
set -u

game=${1:?usage: sdl_cases.sh PATH/TO/tavrona}
game=$(realpath "$game")

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo import convert prlimit
one_game_on_xvfb 1024x768x24
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:
unset LANGUAGE LC_ALL LC_MESSAGES

# Each case runs in a folder of its own, $d (the working directory of every
# column's shell), with its own settings folder (XDG_CONFIG_HOME=$d/config)
# unless its arguments name a --config. Columns, split at '|':
#   name      what the case is
#   setup     shell run before the game starts (: for nothing)
#   limit     a file size limit in bytes for the game, as a full disk, or -
#   args      the game's arguments, as a shell reads them
#   meanwhile shell run while the window is up (: for nothing)
#   window    yes: a window must open (the case presses Enter, plays 2 s,
#             then quits with Escape twice); no: none may open
#   notice    yes/no: the dark band with yellow words over the top of the
#             picture while it plays
#   status    the game's exit status
#   stderr    a line stderr must hold, whole, after "tavrona: " (a glob;
#             - when no line is wanted); it may be told once only
#   left      shell that must succeed afterwards: what is left on disk
# A tape's first lines: a file size limit one byte above them lets the
# recording start and fails its first flush, whatever keys came first.
header=$(printf '#! tavrona-tape 1\n#! game %s\n_' "$("$game" --version | awk '{print $NF}')")
header=${header%_}
# shellcheck disable=SC2016 # the columns are evaluated later, in the case's folder
cases=(
    'record to a folder|mkdir t.tape|-|--record t.tape|:|no|no|2|cannot record to t.tape: it is a directory|[ -d t.tape ] && [ -z "$(ls -A t.tape)" ] && [ ! -e t.tape.part ]'
    'record to a device node|mknod t.tape c 1 3|-|--record t.tape|:|no|no|2|cannot record to t.tape: it is a character device|[ -c t.tape ] && [ ! -e t.tape.part ]'
    'record to a FIFO|mkfifo t.tape|-|--record t.tape|:|no|no|2|cannot record to t.tape: it is a FIFO|[ -p t.tape ] && [ ! -e t.tape.part ]'
    'record to a dangling link|ln -s gone.tape t.tape|-|--record t.tape|:|no|no|2|cannot record to t.tape: it is a link to nothing (No such file or directory)|[ -L t.tape ] && [ ! -e gone.tape ] && [ ! -e t.tape.part ]'
    'an existing tape is kept|printf "old tape\n" >t.tape|-|--record t.tape --scale 1|:|yes|no|0|the earlier t.tape is kept as t.1.tape|[ "$(cat t.1.tape)" = "old tape" ] && grep -q "^#! end " t.tape && [ ! -e t.tape.part ]'
    'kept tapes are never overwritten|printf "old\n" >t.tape; printf "older\n" >t.1.tape|-|--record t.tape --scale 1|:|yes|no|0|the earlier t.tape is kept as t.2.tape|[ "$(cat t.1.tape)" = older ] && [ "$(cat t.2.tape)" = old ] && grep -q "^#! end " t.tape'
    'a stale part file is kept|printf "#! tavrona-tape 1\n40 R\n" >t.tape.part|-|--record t.tape --scale 1|:|yes|no|0|t.tape.part is left from an earlier recording and kept; this one goes to t.tape.1.part|[ "$(cat t.tape.part)" = "$(printf "#! tavrona-tape 1\n40 R")" ] && grep -q "^#! end " t.tape && [ ! -e t.tape.1.part ]'
    'a link is recorded through|printf "old\n" >real.tape; ln -s real.tape t.tape|-|--record t.tape --scale 1|:|yes|no|0|the earlier '"$work"'/cases/*/real.tape is kept as '"$work"'/cases/*/real.1.tape|[ -L t.tape ] && [ "$(readlink t.tape)" = real.tape ] && grep -q "^#! end " real.tape && [ "$(cat real.1.tape)" = old ]'
    'the disk fills midway|:|'"$((${#header} + 1))"'|--record t.tape --scale 1|:|yes|yes|1|cannot write t.tape.part: File too large; the game goes on unrecorded|[ ! -e t.tape ] && [ "$(grep -c "t.tape.part: File too large" "$work/err")" = 1 ] && [ "$(cat t.tape.part; echo _)" = "${header}_" ]'
    'the target turns into a folder|:|-|--record t.tape --scale 1|mkdir t.tape|yes|no|1|cannot record to t.tape: it is now a directory; the tape is kept in t.tape.part|[ -d t.tape ] && grep -q "^#! end " t.tape.part'
    'the settings file is a folder|mkdir -p config/tavrona/tavrona.cfg|-|--scale 1|:|yes|no|0|cannot read */config/tavrona/tavrona.cfg: it is a folder, not a settings file; using the defaults|[ -d config/tavrona/tavrona.cfg ] && [ -z "$(ls -A config/tavrona/tavrona.cfg)" ]'
    '--config names a folder|mkdir d|-|--config d|:|no|no|2|cannot read d: it is a folder, not a settings file|[ -d d ] && [ -z "$(ls -A d)" ]'
    'an empty --record|:|-|--record ""|:|no|no|2|an empty value for --record (see --help)|[ -z "$(ls -A . | grep -v config)" ]'
    '--fullscreen=false opens a window|:|-|--fullscreen=false --scale 1|xwininfo -name Tavrona >geometry|yes|no|0|-|grep -q "Width: 288" geometry && grep -q "Height: 256" geometry'
    'a key bound twice|mkdir -p config/tavrona; printf "jump = W\npause = W\n" >config/tavrona/tavrona.cfg; cp config/tavrona/tavrona.cfg before.cfg|-|--scale 1|:|yes|no|0|*/tavrona.cfg:2: W is jump'"'"'s key on line 1; pause keeps its default P, Pause|cmp -s before.cfg config/tavrona/tavrona.cfg'
    'a setting in capitals|mkdir -p config/tavrona; printf "Volume = 5\nvolume = 40 # kept\n" >config/tavrona/tavrona.cfg; cp config/tavrona/tavrona.cfg before.cfg|-|--scale 1|:|yes|no|0|*/tavrona.cfg:1: unknown setting '"'"'Volume'"'"' (setting names are lower case: volume), ignored|cmp -s before.cfg config/tavrona/tavrona.cfg'
)

# Yellow words on a dark band across the top of the picture at scale 1.
notice_shown() {
    local info geo_x geo_y black yellow
    info=$(xwininfo -id "$1" 2>/dev/null)
    geo_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    geo_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    import -window root -crop "288x36+$geo_x+$geo_y" +repage "$work/top.png"
    black=$(convert "$work/top.png" -crop 288x1+0+1 +repage -fill white +opaque black \
        -format '%[fx:(1-mean)*w*h]' info:)
    yellow=$(convert "$work/top.png" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' \
        -format '%[fx:mean*w*h]' info:)
    [ "${black%.*}" = 288 ] && [ "${yellow%.*}" -gt 50 ]
}

n=0
for entry in "${cases[@]}"; do
    IFS='|' read -r name setup limit args meanwhile want_window want_notice want_status want_err left <<<"$entry"
    n=$((n + 1))
    d=$work/cases/$n
    mkdir -p "$d/config"
    (cd "$d" && eval "$setup") || fail "$name: setup failed"
    (
        cd "$d" || exit 1
        export XDG_CONFIG_HOME=$d/config
        # Through a pipe, which no file size limit cuts short.
        exec >"$work/out" 2> >(cat >"$work/err")
        if [ "$limit" != - ]; then
            # Past the limit a write fails as on a full disk, once the
            # signal that would kill the game instead is ignored.
            trap '' XFSZ
            prlimit --pid "$BASHPID" --fsize="$limit"
        fi
        # The arguments as a shell reads them, so that "" is an empty one.
        eval "set -- $args"
        exec "$game" "$@"
    ) &
    game_pid=$!
    window=
    # A loaded machine and the sanitizers' start-up can take seconds.
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --pid "$game_pid" --name '^Tavrona$' 2>/dev/null | head -n1)
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    seen=no
    notice=no
    if [ -n "$window" ]; then
        seen=yes
        xdotool key --window "$window" Return
        sleep 2
        (cd "$d" && eval "$meanwhile")
        notice_shown "$window" && notice=yes
        xdotool key --window "$window" Escape
        sleep 0.3
        # The window is gone before the key's release is sent.
        xdotool key --window "$window" Escape 2>/dev/null
    fi
    if wait_exit "$game_pid" 10; then
        game_pid=
    else
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
        exit_status=timeout
    fi
    problems=()
    [ "$seen" = "$want_window" ] || problems+=("window $seen, want $want_window")
    [ "$notice" = "$want_notice" ] || problems+=("notice $notice, want $want_notice")
    [ "$exit_status" = "$want_status" ] || problems+=("status $exit_status, want $want_status")
    if [ "$want_err" != - ]; then
        found=no
        while IFS= read -r line; do
            # shellcheck disable=SC2053 # the wanted line may hold a glob
            [[ $line == "tavrona: "$want_err ]] && found=yes
        done <"$work/err"
        [ "$found" = yes ] || problems+=("no stderr line 'tavrona: $want_err'")
        # Told once, not again at the end.
        told=$(grep -cF -- "${want_err##*\*}" "$work/err")
        [ "$told" -le 1 ] || problems+=("told $told times")
    fi
    # shellcheck disable=SC2012 # for the reader of a failure only
    (cd "$d" && eval "$left") || problems+=("left on disk: $(cd "$d" && ls -lA | tail -n +2 | tr '\n' ';')")
    if [ ${#problems[@]} = 0 ]; then
        pass "$name: window $seen, notice $notice, status $exit_status"
    else
        fail "$name: ${problems[*]}"
        sed 's/^/    stderr: /' "$work/err"
    fi
done

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
