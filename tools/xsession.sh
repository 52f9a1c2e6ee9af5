# A private desktop for tests and screenshots; sourced by tools/test and
# tools/make-help-shots. Both functions expect $work (a scratch folder) and
# append the processes they start to the array `pids`.

# A fresh X server on a free display, 1920 x 1080, with a window manager.
start_private_x() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    xsetroot -solid "#3a6ea5" || true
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
