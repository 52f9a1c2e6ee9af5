# Two monitors of different sizes for the GUI tests labelled "screens":
# Xorg with the dummy video driver, whose outputs DUMMY0 (1920x1080) and
# DUMMY1 (1280x800) are switched on, moved and off with xrandr while the
# program runs, like a projector plugged in and out. Sourced by tools/test
# after tools/xsession.sh; expects $work and appends to the array `pids`.
#   start_two_screen_x [side|below|left|above]

two_screens_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

start_two_screen_x() {
    local layout=${1:-side}
    exec 3>"$work/display"
    # /usr/lib/xorg/Xorg, not the /usr/bin/Xorg wrapper: the wrapper refuses
    # users who are not on the console. -sharevts keeps a server run by root
    # from switching the machine's console to a new VT.
    /usr/lib/xorg/Xorg -displayfd 3 -noreset -nolisten tcp -sharevts -novtswitch \
        -config "$two_screens_dir/two-screens-xorg.conf" -logfile "$work/xorg.log" \
        >"$work/xorg.out" 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    # A switched-off output has no modes until it is given one.
    xrandr --addmode DUMMY1 1280x800
    plug_second_screen "$layout"
    start_window_manager openbox
    xsetroot -solid "#3a6ea5" || true
}

unplug_second_screen() {
    xrandr --output DUMMY1 --off
}

plug_second_screen() {
    case ${1:-side} in
        side)  xrandr --output DUMMY0 --pos 0x0 --output DUMMY1 --mode 1280x800 --pos 1920x0 ;;
        below) xrandr --output DUMMY0 --pos 0x0 --output DUMMY1 --mode 1280x800 --pos 0x1080 ;;
        left)  xrandr --output DUMMY1 --mode 1280x800 --pos 0x0 --output DUMMY0 --pos 1280x0 ;;
        above) xrandr --output DUMMY1 --mode 1280x800 --pos 0x0 --output DUMMY0 --pos 0x800 ;;
        *) echo "unknown layout $1" >&2; return 1 ;;
    esac
}
