# A private PulseAudio server for one test or benchmark: its own runtime folder, no system or user
# configuration (-n), one null sink, clients that never autospawn a server of their own. Source
# this file, then:
#   pulse_start DIR   starts the server under DIR (made if needed); 0 when it answers, else 1
#                     with the reason on stderr. Exports PULSE_SERVER, PULSE_CLIENTCONFIG and
#                     ALSOFT_DRIVERS=pulse for the programs started after it.
#   pulse_stop        ends the server started last (by its process id) and waits for it.
#   pulse_kill        the same with SIGKILL: a server that dies without a word.
pulse_pid=""

pulse_start() {
    local dir="$1"
    command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; return 1; }
    mkdir -p "$dir" && chmod 700 "$dir"
    printf 'autospawn = no\n' > "$dir/client.conf"
    # HOME and the runtime folders point into DIR, so nothing of the user's is read or written.
    env HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" PULSE_RUNTIME_PATH="$dir/runtime" \
        PULSE_STATE_PATH="$dir/state" DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=false --system=false \
        --disable-shm=true --log-target=file:"$dir/pulseaudio.log" \
        -L "module-null-sink sink_name=private_null" \
        -L "module-native-protocol-unix auth-anonymous=1 socket=$dir/native" \
        </dev/null >/dev/null 2>&1 &
    pulse_pid=$!
    export PULSE_SERVER="unix:$dir/native" PULSE_CLIENTCONFIG="$dir/client.conf" ALSOFT_DRIVERS=pulse
    local _
    for _ in $(seq 1 200); do
        if ! kill -0 "$pulse_pid" 2>/dev/null; then
            echo "pulseaudio did not start (see $dir/pulseaudio.log)" >&2
            pulse_pid=""
            return 1
        fi
        if command -v pactl >/dev/null; then
            pactl info >/dev/null 2>&1 && return 0
        elif [ -S "$dir/native" ]; then
            return 0
        fi
        sleep 0.1
    done
    echo "pulseaudio did not answer within 20 s (see $dir/pulseaudio.log)" >&2
    pulse_stop
    return 1
}

pulse_stop() {
    [ -n "$pulse_pid" ] || return 0
    kill "${1:--TERM}" "$pulse_pid" 2>/dev/null || true
    wait "$pulse_pid" 2>/dev/null || true
    pulse_pid=""
}

pulse_kill() {
    pulse_stop -KILL
}
