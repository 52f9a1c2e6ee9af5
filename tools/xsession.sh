# A private desktop for tests and screenshots; sourced by tools/test and
# tools/make-help-shots. Both functions expect $work (a scratch folder) and
# append the processes they start to the array `pids`.

# A fresh X server on a free display, 1920 x 1080 unless another size is
# given, with a window manager.
start_private_x() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1920x1080}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    start_window_manager openbox
    xsetroot -solid "#3a6ea5" || true
}

# Replaces the running window manager (and compositor) with another:
# start_window_manager openbox|xfwm4|metacity [picom]
start_window_manager() {
    local wm=$1 compositor=${2:-}
    [ -n "${wm_pid:-}" ] && { kill "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; }
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
    [ -n "${picom_pid:-}" ] && { kill "$picom_pid" 2>/dev/null || true; wait "$picom_pid" 2>/dev/null || true; }
    picom_pid=
    case $wm in
        openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
        # xfwm4 needs a session bus on a bare X server, or it never manages.
        xfwm4) dbus-run-session -- xfwm4 --compositor=off --replace >"$work/wm.log" 2>&1 & ;;
        metacity) metacity --no-composite --replace >"$work/wm.log" 2>&1 & ;;
    esac
    wm_pid=$!
    pids+=("$wm_pid")
    if [ "$compositor" = picom ]; then
        picom --backend xrender >"$work/picom.log" 2>&1 &
        picom_pid=$!
        pids+=("$picom_pid")
    fi
    # Until the new window manager has announced itself (xfwm4 takes a while).
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    sleep 1
}

# Speech goes to a private speech-dispatcher that writes to no sound device.
start_quiet_speech() {
    export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/conf" HOME="$work/home"
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher" "$HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    cp /etc/speech-dispatcher/speechd.conf "$XDG_CONFIG_HOME/speech-dispatcher/"
    echo 'AudioOutputMethod "libao"' >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    echo 'default_driver=null' >"$HOME/.libao"
    export QT_MEDIA_BACKEND=gstreamer
}

stop_private_session() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    pkill -u "$(id -u)" -f "speech-dispatcher.*$work" 2>/dev/null || true
    rm -rf "$work"
}
