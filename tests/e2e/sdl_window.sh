#!/usr/bin/env bash
# End-to-end check of the SDL game window, each case on a private X server of
# a known size: the window's scale, the help screen's pixels, Enter reaching
# the game, and closing the window the way a user does. Then, under a small
# stand-in window manager: Alt+Enter and F11 switch to the whole screen and
# back without starting a game, the picture centred at the largest whole scale
# with black borders; and a game that loses the focus keeps running and takes
# keys again when the focus comes back. Also: with no display the game says why
# in one line and exits 1.
#
# Usage: sdl_window.sh PATH/TO/tavrona
# Needs Xvfb, xdotool, xwininfo, ImageMagick and a C compiler with the Xlib
# headers (which building the game needs anyway).
set -u

game=${1:?usage: sdl_window.sh PATH/TO/tavrona}
VIEW_W=288
VIEW_H=256
BACKGROUND=5080FF
YELLOW=FFFF00

work=$(mktemp -d)
. "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xwininfo import convert "${CC:-cc}"
# A settings folder of the script's own, emptied before each start, so no
# case sees the window size an earlier one left behind.
export XDG_CONFIG_HOME="$work/config"
xvfb_pid=
game_pid=
stop_game() {
    if [ -n "$game_pid" ]; then
        # SDL turns SIGTERM into a quit request, which a broken game may ignore.
        kill "$game_pid" 2>/dev/null
        wait_exit "$game_pid" 2 || kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=
    fi
}
wm_pid=
stop_wm() {
    if [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
        wm_pid=
    fi
}
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        xvfb_pid=
    fi
}
cleanup() {
    stop_game
    stop_wm
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# Without a window manager nothing turns a click on a close box into
# WM_DELETE_WINDOW, and `xdotool windowclose` destroys the window instead
# (the game then dies of an X error). This sends the message itself.
cat >"$work/wmclose.c" <<'EOF'
#include <X11/Xlib.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) return 2;
    Window window = (Window)strtoul(argv[1], NULL, 0);
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    int sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
EOF
if ! "${CC:-cc}" -o "$work/wmclose" "$work/wmclose.c" -lX11 2>"$work/wmclose.log"; then
    echo "FAIL: cannot build the close helper:"
    cat "$work/wmclose.log"
    exit 1
fi

# Fullscreen is a request to the window manager (_NET_WM_STATE_FULLSCREEN);
# with none, nothing happens. This one does just enough: it maps windows and
# gives them the focus, passes their own size requests on, hides a window
# that asks to be minimised, and covers the screen while a window is
# fullscreen. It does not put a window back at its old size afterwards, as
# some real ones do not: the game must.
cat >"$work/testwm.c" <<'EOF'
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

enum { MAX_FULL = 16 };
static Window full[MAX_FULL];
static int otherWm;

static int OnError(Display* display, XErrorEvent* error) {
    (void)display;
    if (error->error_code == BadAccess) otherWm = 1;
    return 0;
}

static int FindFull(Window w) {
    for (int i = 0; i < MAX_FULL; ++i)
        if (full[i] == w) return i;
    return -1;
}

int main(void) {
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) return 2;
    XSetErrorHandler(OnError);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(d, False);
    if (otherWm) return 3;
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom changeState = XInternAtom(d, "WM_CHANGE_STATE", False);
    Atom supported[] = {state, fullscreen};
    Window self = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    XChangeProperty(d, root, check, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&self, 1);
    XChangeProperty(d, self, check, XA_WINDOW, 32, PropModeReplace, (unsigned char*)&self, 1);
    XChangeProperty(d, self, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    (unsigned char*)"testwm", 6);
    XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, (unsigned char*)supported, 2);
    XSync(d, False);
    printf("ready\n");
    fflush(stdout);
    const int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapRequest) {
            XMapWindow(d, e.xmaprequest.window);
            XSetInputFocus(d, e.xmaprequest.window, RevertToPointerRoot, CurrentTime);
        } else if (e.type == ConfigureRequest) {
            XConfigureRequestEvent* r = &e.xconfigurerequest;
            if (FindFull(r->window) >= 0) continue; /* it keeps the screen */
            XWindowChanges c = {r->x, r->y, r->width, r->height, r->border_width, r->above,
                                r->detail};
            XConfigureWindow(d, r->window, r->value_mask, &c);
        } else if (e.type == ClientMessage && e.xclient.message_type == changeState &&
                   e.xclient.data.l[0] == IconicState) {
            XUnmapWindow(d, e.xclient.window);
        } else if (e.type == ClientMessage && e.xclient.message_type == state &&
                   ((Atom)e.xclient.data.l[1] == fullscreen ||
                    (Atom)e.xclient.data.l[2] == fullscreen)) {
            Window w = e.xclient.window;
            const int slot = FindFull(w), action = (int)e.xclient.data.l[0];
            const int want = action == 2 ? slot < 0 : action == 1;
            if (want && slot < 0) {
                const int free = FindFull(None);
                if (free < 0) continue;
                full[free] = w;
                XMoveResizeWindow(d, w, 0, 0, sw, sh);
                XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace,
                                (unsigned char*)&fullscreen, 1);
            } else if (!want && slot >= 0) {
                full[slot] = None;
                XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, NULL, 0);
            }
            XSync(d, False);
        }
    }
}
EOF
if ! "${CC:-cc}" -o "$work/testwm" "$work/testwm.c" -lX11 2>"$work/testwm.log"; then
    echo "FAIL: cannot build the window manager:"
    cat "$work/testwm.log"
    exit 1
fi

# True when colour $1 is within $3 of colour $2 in each channel (RRGGBB).
colour_near() {
    local a=$1 b=$2 tol=$3 i
    for i in 0 2 4; do
        local d=$((16#${a:i:2} - 16#${b:i:2}))
        [ "${d#-}" -le "$tol" ] || return 1
    done
}

# Colours of the image $1 at the points "x,y" that follow, as RRGGBB words.
pixel_colours() {
    local image=$1 format="" point
    shift
    for point in "$@"; do format+="%[hex:p{$point}] "; done
    convert "$image" -depth 8 -format "$format" info:
}

# The distinct colours of the region ($2 = WxH+X+Y) of image $1, one
# "COUNT RRGGBB" a line.
region_histogram() {
    convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\):.*#\([0-9A-Fa-f]\{6\}\).*/\1 \2/p'
}

# The colours in region $2 of image $1 that are neither the background
# (within $3 per channel) nor the help text, as " RRGGBB(COUNT)" words.
foreign_colours() {
    region_histogram "$1" "$2" | while read -r count colour; do
        colour=${colour^^}
        colour_near "$colour" "$BACKGROUND" "$3" || [ "$colour" = "$YELLOW" ] ||
            echo -n " $colour($count)"
    done
}

# One case: screen size and depth, what SDL is told the usable area is
# (- for the whole screen), the scale the window must get, the per-channel
# colour tolerance of that depth, the key (an X keysym) that must start a
# game (- for none), and the scale the settings file asks for (- for none).
#   A 16-bit screen stores 5-6-5 bits, so the background comes back rounded
#   and the game presents through SDL's converting blit, not its own loop.
cases=(
    "1200x900x24   -               3 0 Return   -  height-limited desktop"
    "1280x1100x24  0,0,1280,1000   3 0 -        -  usable area below a panel, not the whole screen"
    "800x1200x24   -               2 0 -        -  width-limited desktop"
    "320x240x24    -               1 0 -        -  screen smaller than the view: scale 1"
    "1200x900x16   -               3 8 KP_Enter -  16-bit screen"
    "1200x900x24   -               3 0 -        16 a saved scale larger than the desktop shrinks"
)

run_case() {
    local screen=$1 usable=$2 scale=$3 tol=$4 press=$5 saved=$6 label=$7
    local name="$label ($screen)"
    local want_w=$((VIEW_W * scale)) want_h=$((VIEW_H * scale))
    if ! start_xvfb "$screen"; then
        fail "$name: Xvfb did not start"
        return
    fi
    local screen_w=${screen%%x*} rest=${screen#*x}
    local screen_h=${rest%%x*}

    # No session bus on a private X server: without this libdbus tries to
    # start one through X (and, when it cannot, leaks a buffer that fails the
    # sanitizer builds).
    local -a env_args=(SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:)
    [ "$usable" != - ] && env_args+=(SDL_DISPLAY_USABLE_BOUNDS="$usable")
    rm -rf "$XDG_CONFIG_HOME"
    if [ "$saved" != - ]; then
        mkdir -p "$XDG_CONFIG_HOME/tavrona"
        echo "scale = $saved" >"$XDG_CONFIG_HOME/tavrona/tavrona.cfg"
    fi
    env "${env_args[@]}" "$game" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!

    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
        fail "$name: no visible window named Tavrona within 10 s"
        cat "$work/game.err"
        stop_game
        stop_xvfb
        return
    fi

    # The help text appears with the first frame, one tick after start.
    local shot=$work/shot.ppm x y w h crop yellow=0
    for _ in $(seq 50); do
        local info
        info=$(xwininfo -id "$window")
        x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
        y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
        w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
        h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
        # Only the part of the window that is on the screen can be looked at.
        local x0=$((x > 0 ? x : 0)) y0=$((y > 0 ? y : 0))
        local x1=$((x + w < screen_w ? x + w : screen_w)) y1=$((y + h < screen_h ? y + h : screen_h))
        crop="$((x1 - x0))x$((y1 - y0))+$x0+$y0"
        import -window root "$shot"
        yellow=$(region_histogram "$shot" "$crop" | awk -v c="$YELLOW" 'toupper($2) == c {print $1}')
        [ -n "$yellow" ] && break
        yellow=0
        sleep 0.1
    done

    if [ "$w" -eq "$want_w" ] && [ "$h" -eq "$want_h" ]; then
        pass "$name: client area ${w}x$h (scale $scale)"
    else
        fail "$name: client area ${w}x$h, want ${want_w}x$want_h (scale $scale)"
    fi

    if [ "$yellow" -gt 0 ]; then
        pass "$name: $yellow yellow help text pixels"
    else
        fail "$name: no yellow help text pixels in the window"
    fi

    # The picture must reach every edge of the window, and the help screen
    # has nothing but background and text.
    local corners=("$x0,$y0" "$((x1 - 1)),$y0" "$x0,$((y1 - 1))" "$((x1 - 1)),$((y1 - 1))")
    local seen bad=""
    for seen in $(pixel_colours "$shot" "${corners[@]}"); do
        colour_near "${seen:0:6}" "$BACKGROUND" "$tol" || bad+=" $seen"
    done
    if [ -z "$bad" ]; then
        pass "$name: background $BACKGROUND at the window's corners"
    else
        fail "$name: corners show$bad, want $BACKGROUND"
    fi
    local others
    others=$(foreign_colours "$shot" "$crop" "$tol")
    if [ -z "$others" ]; then
        pass "$name: help screen holds only background and text"
    else
        fail "$name: help screen has other colours:$others"
    fi

    if [ "$press" != - ]; then
        # A real key press through the X server; with no window manager
        # the game's window has the input focus already.
        xdotool key "$press"
        local changed=""
        for _ in $(seq 50); do
            import -window root "$shot"
            changed=$(foreign_colours "$shot" "$crop" "$tol")
            [ -n "$changed" ] && break
            sleep 0.1
        done
        if [ -n "$changed" ]; then
            pass "$name: $press starts a game (the level's colours appear)"
        else
            fail "$name: the picture still shows only the help screen after $press"
        fi
    fi

    "$work/wmclose" "$window"
    if wait_exit "$game_pid" 5; then
        game_pid=
        if [ "$exit_status" -eq 0 ]; then
            pass "$name: closing the window ends the game with status 0"
        else
            fail "$name: closing the window ended the game with status $exit_status"
            cat "$work/game.err"
        fi
    else
        fail "$name: the game still runs 5 s after its window was closed"
        stop_game
    fi
    stop_xvfb
}

for entry in "${cases[@]}"; do
    read -r screen usable scale tol press saved label <<<"$entry"
    run_case "$screen" "$usable" "$scale" "$tol" "$press" "$saved" "$label"
done

# ---- Fullscreen and focus ---------------------------------------------------
# A usable area that gives the window scale 3 on a screen that fits scale 4,
# so going fullscreen must change the scale, with room for borders all round.
FS_SCREEN=1400x1100x24
FS_USABLE=0,0,900,800
WIN_SCALE=3
FS_SCALE=4
BLACK=000000
HERO=E05000 # the hero's body colour; nothing else at a level's start has it

# Sets geo_x, geo_y, geo_w, geo_h and geo_map for window $1.
window_geometry() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null)
    geo_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    geo_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    geo_w=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    geo_h=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    geo_map=$(awk '/Map State:/ {print $NF}' <<<"$info")
}

# Waits up to 5 s for window $1 to be $2 x $3 pixels.
wait_size() {
    for _ in $(seq 50); do
        window_geometry "$1"
        [ "$geo_w" = "$2" ] && [ "$geo_h" = "$3" ] && return 0
        sleep 0.1
    done
    return 1
}

# How many pixels of colour $3 region $2 of image $1 holds.
count_colour() {
    region_histogram "$1" "$2" | awk -v c="$3" 'toupper($2) == c {n = $1} END {print n + 0}'
}

# For each region after image $1 that is not all black: " REGION shows COLOURS;".
not_black() {
    local image=$1 region seen
    shift
    for region in "$@"; do
        seen=$(region_histogram "$image" "$region" | awk -v c="$BLACK" 'toupper($2) != c {printf " %s", $2}')
        [ -n "$seen" ] && echo -n " $region shows$seen;"
    done
}

# The top row of the hero in region $2 of image $1, empty when it is not there.
hero_top() {
    local box
    box=$(convert "$1" -crop "$2" +repage -alpha set +transparent "#$HERO" -format %@ info: 2>/dev/null)
    case $box in 0x0* | "") ;; *) echo "${box##*+}" ;; esac
}

# Waits up to $4 tenths of a second for the hero in region $1 to be above
# ($3 = up) or on ($3 = down) the row $2 where it stands on the ground.
hero_is() {
    local shot=$work/hero.ppm top
    for _ in $(seq "$4"); do
        import -window root "$shot"
        top=$(hero_top "$shot" "$1")
        if [ -n "$top" ]; then
            [ "$3" = up ] && [ "$top" -lt "$2" ] && return 0
            [ "$3" = down ] && [ "$top" -eq "$2" ] && return 0
        fi
        sleep 0.1
    done
    return 1
}

region_sum() {
    convert "$1" -crop "$2" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

fullscreen_case() {
    local name="fullscreen ($FS_SCREEN)"
    local screen_w=${FS_SCREEN%%x*} rest=${FS_SCREEN#*x}
    local screen_h=${rest%%x*}
    local win_w=$((VIEW_W * WIN_SCALE)) win_h=$((VIEW_H * WIN_SCALE))
    local pic_w=$((VIEW_W * FS_SCALE)) pic_h=$((VIEW_H * FS_SCALE))
    local pic_x=$(((screen_w - pic_w) / 2)) pic_y=$(((screen_h - pic_h) / 2))
    local picture="${pic_w}x$pic_h+$pic_x+$pic_y"
    local borders=(
        "${screen_w}x$pic_y+0+0"
        "${screen_w}x$((screen_h - pic_y - pic_h))+0+$((pic_y + pic_h))"
        "${pic_x}x$pic_h+0+$pic_y"
        "$((screen_w - pic_x - pic_w))x$pic_h+$((pic_x + pic_w))+$pic_y"
    )
    local inside=("$pic_x,$pic_y" "$((pic_x + pic_w - 1)),$pic_y" "$pic_x,$((pic_y + pic_h - 1))"
        "$((pic_x + pic_w - 1)),$((pic_y + pic_h - 1))")
    local shot=$work/shot.ppm

    if ! start_xvfb "$FS_SCREEN"; then
        fail "$name: Xvfb did not start"
        return
    fi
    "$work/testwm" >"$work/wm.out" 2>"$work/wm.err" &
    wm_pid=$!
    for _ in $(seq 50); do
        grep -q ready "$work/wm.out" && break
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q ready "$work/wm.out"; then
        fail "$name: the window manager did not start"
        cat "$work/wm.err"
        stop_wm
        stop_xvfb
        return
    fi

    rm -rf "$XDG_CONFIG_HOME"
    env SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: \
        SDL_DISPLAY_USABLE_BOUNDS="$FS_USABLE" "$game" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tavrona$' 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
        fail "$name: no visible window named Tavrona within 10 s"
        cat "$work/game.err"
        stop_game
        stop_wm
        stop_xvfb
        return
    fi

    # The help screen in the window: its yellow at scale 3 is what the
    # fullscreen picture must show at scale 4, pixel for pixel.
    local win_yellow=0 region
    if wait_size "$window" "$win_w" "$win_h"; then
        for _ in $(seq 50); do
            window_geometry "$window"
            region="${geo_w}x$geo_h+$geo_x+$geo_y"
            import -window root "$shot"
            win_yellow=$(count_colour "$shot" "$region" "$YELLOW")
            [ "$win_yellow" -gt 0 ] && break
            sleep 0.1
        done
    fi
    if [ "$win_yellow" -eq 0 ]; then
        fail "$name: no help screen in a ${win_w}x$win_h window (${geo_w}x$geo_h)"
        stop_game
        stop_wm
        stop_xvfb
        return
    fi

    # Each key toggles; none may start a game, so the help screen stays.
    local steps=("alt+Return full" "alt+Return window" "F11 full" "F11 window"
        "alt+KP_Enter full")
    local step key want want_w want_h bad seen yellow
    for step in "${steps[@]}"; do
        read -r key want <<<"$step"
        want_w=$win_w want_h=$win_h
        [ "$want" = full ] && want_w=$screen_w want_h=$screen_h
        xdotool key "$key"
        if wait_size "$window" "$want_w" "$want_h"; then
            pass "$name: $key makes the window ${want_w}x$want_h ($want)"
        else
            fail "$name: after $key the window is ${geo_w}x$geo_h, want ${want_w}x$want_h ($want)"
            continue
        fi
        # Several ticks: a game started by the key would show by now.
        sleep 0.3
        import -window root "$shot"
        bad=""
        if [ "$want" = full ]; then
            region=$picture
            bad+=$(not_black "$shot" "${borders[@]}")
            for seen in $(pixel_colours "$shot" "${inside[@]}"); do
                [ "${seen:0:6}" = "$BACKGROUND" ] || bad+=" picture corner $seen;"
            done
            # Nearest neighbour at a whole scale: each view pixel becomes
            # exactly FS_SCALE^2 screen pixels.
            yellow=$(count_colour "$shot" "$region" "$YELLOW")
            local want_yellow=$((win_yellow * FS_SCALE * FS_SCALE / (WIN_SCALE * WIN_SCALE)))
            [ $((yellow * WIN_SCALE * WIN_SCALE)) -eq $((win_yellow * FS_SCALE * FS_SCALE)) ] ||
                bad+=" $yellow yellow pixels, want $want_yellow;"
        else
            window_geometry "$window"
            region="${geo_w}x$geo_h+$geo_x+$geo_y"
            yellow=$(count_colour "$shot" "$region" "$YELLOW")
            [ "$yellow" -eq "$win_yellow" ] || bad+=" $yellow yellow pixels, want $win_yellow;"
        fi
        seen=$(foreign_colours "$shot" "$region" 0)
        [ -n "$seen" ] && bad+=" not the help screen:$seen;"
        if [ -n "$bad" ]; then
            fail "$name: after $key:$bad"
        elif [ "$want" = full ]; then
            pass "$name: after $key the help screen at scale $FS_SCALE in $picture, black around"
        else
            pass "$name: after $key the help screen at scale $WIN_SCALE again"
        fi
    done

    # Fullscreen now; Enter starts a game as ever, and the borders stay black.
    xdotool key Return
    local started=""
    for _ in $(seq 50); do
        import -window root "$shot"
        started=$(foreign_colours "$shot" "$picture" 0)
        [ -n "$started" ] && break
        sleep 0.1
    done
    bad=$(not_black "$shot" "${borders[@]}")
    if [ -n "$started" ] && [ -z "$bad" ]; then
        pass "$name: Return starts a game in fullscreen, borders still black"
    elif [ -z "$started" ]; then
        fail "$name: the picture still shows only the help screen after Return"
    else
        fail "$name: in the game:$bad"
    fi

    # The focus goes elsewhere while W is held, and W is let go there. The
    # game must keep running, fullscreen and in view, and take W again once
    # the focus is back.
    local ground="" previous="" top
    for _ in $(seq 50); do
        import -window root "$shot"
        top=$(hero_top "$shot" "$picture")
        [ -n "$top" ] && [ "$top" = "$previous" ] && break
        previous=$top
        sleep 0.1
    done
    ground=$top
    if [ -z "$ground" ]; then
        fail "$name: the hero is not in the picture"
    elif xdotool keydown w && ! hero_is "$picture" "$ground" up 20; then
        fail "$name: W held does not make the hero jump"
        xdotool keyup w
    else
        local root before after=""
        root=$(xwininfo -root | awk '/Window id:/ {print $4}')
        xdotool windowfocus "$root"
        xdotool keyup w
        import -window root "$shot"
        before=$(region_sum "$shot" "$picture")
        for _ in $(seq 30); do
            sleep 0.1
            import -window root "$shot"
            after=$(region_sum "$shot" "$picture")
            [ "$after" != "$before" ] && break
        done
        window_geometry "$window"
        if [ "$after" != "$before" ] && [ "$geo_w" = "$screen_w" ] && [ "$geo_map" = IsViewable ]; then
            pass "$name: without the focus the game keeps running, fullscreen and in view"
        elif [ "$after" = "$before" ]; then
            fail "$name: without the focus the picture stands still for 3 s"
        else
            fail "$name: without the focus the window is ${geo_w}x$geo_h, $geo_map"
        fi
        if ! hero_is "$picture" "$ground" down 40; then
            fail "$name: the hero did not land within 4 s"
        else
            xdotool windowfocus "$window"
            sleep 0.5
            xdotool key w
            if hero_is "$picture" "$ground" up 20; then
                pass "$name: with the focus back, W jumps again"
            else
                fail "$name: with the focus back, W no longer jumps"
            fi
        fi
    fi

    "$work/wmclose" "$window"
    if wait_exit "$game_pid" 5; then
        game_pid=
        if [ "$exit_status" -eq 0 ]; then
            pass "$name: closing the window ends the game with status 0"
        else
            fail "$name: closing the window ended the game with status $exit_status"
            cat "$work/game.err"
        fi
    else
        fail "$name: the game still runs 5 s after its window was closed"
        stop_game
    fi
    stop_wm
    stop_xvfb
}

fullscreen_case

# No display at all, and a display name nobody answers on: one line on
# stderr and status 1, not a game running in an invisible window. A private
# XDG_RUNTIME_DIR keeps the Wayland client library from adding its own
# complaint about a desktop session that is not there.
mkdir -m 700 "$work/xdg"
# A display number that was just given up is one nobody answers on.
start_xvfb 640x480x24 || fail "Xvfb did not start"
dead=$DISPLAY
stop_xvfb
for entry in "DISPLAY unset|-" "no X server on $dead|$dead"; do
    label=${entry%%|*}
    display=${entry#*|}
    env_args=(-u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/xdg" SDL_AUDIODRIVER=dummy
        DBUS_SESSION_BUS_ADDRESS=disabled:)
    [ "$display" != - ] && env_args+=(DISPLAY="$display")
    env "${env_args[@]}" "$game" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    if ! wait_exit "$game_pid" 10; then
        fail "$label: the game still runs after 10 s"
        stop_game
        continue
    fi
    game_pid=
    lines=$(wc -l <"$work/game.err")
    if [ "$exit_status" -eq 1 ] && [ "$lines" -eq 1 ] && grep -q '^tavrona: ' "$work/game.err"; then
        pass "$label: exit 1 with: $(cat "$work/game.err")"
    else
        fail "$label: exit status $exit_status, stderr ($lines lines):"
        cat "$work/game.err"
    fi
done

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
