# Sourced by the end-to-end scripts: answering the setup dialog of a program started in the
# background, starting it in developer mode in a window, and waiting for it to end.

# answer_dialog <pid> <key>: waits for the dialog (up to 60 s, or until the program ends) and
# presses key in it. Other tests' windows come and go on the same display, and a search that
# meets a vanishing window fails: poll instead of waiting. False when it never appeared.
answer_dialog() {
  local pid="$1" key="$2"
  for _ in $(seq 1 300); do
    if xdotool search --onlyvisible --name '^Sorrelvane$' > /dev/null 2>&1; then
      # The dialog grabs the keyboard focus when it appears; answer it then.
      sleep 1
      xdotool key "$key"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# wait_for_exit <pid> <tenths of a second>: false when the program is still running then.
wait_for_exit() {
  for _ in $(seq 1 "$2"); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  ! kill -0 "$1" 2>/dev/null
}

# needs <tool>...: the test is skipped (status 77) without a display or one of the tools.
needs() {
  [ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool missing: skipped"; exit 77; }
  done
}

# enter_long_run_copy <fixtures>: a fresh folder in $work holding the fixtures' data, whose run
# ends by Escape rather than by its end time, made the current folder; at exit the program
# started there ($pid) is ended and the folder removed.
enter_long_run_copy() {
  pid=""
  work="$(mktemp -d)"
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
  cp -r "$1/data" "$work/"
  sed -i 's/endtime = 2000/endtime = 600000/' "$work/data/script.txt"
  cd "$work" || return 1
  export ALSOFT_DRIVERS=null ALSOFT_LOGLEVEL=0
}

# start_developer_window <program> <width> <height>: starts program in developer mode in a
# window in the current folder (output to stdout.txt and stderr.txt) and waits for its
# developer caption, which shows once the loop runs; sets pid and window. False when the
# window never came.
start_developer_window() {
  "$1" --developer --windowed "$2x$3" > stdout.txt 2> stderr.txt &
  pid=$!
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --name '^time = ' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# start_own_display: an Xvfb of this test's own (1280x1024, software GL), so the test may kill it
# or send it keys without meeting other tests' windows; sets DISPLAY and xvfb_pid. False when
# it did not start. stop_own_display ends it by its process id.
start_own_display() {
  command -v Xvfb >/dev/null || return 1
  local file
  file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 200); do [ -s "$file" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
  if [ ! -s "$file" ]; then rm -f "$file"; return 1; fi
  export DISPLAY=":$(tr -d '[:space:]' < "$file")" LIBGL_ALWAYS_SOFTWARE=1
  rm -f "$file"
}
stop_own_display() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
}

# caption_time <window>: the demo time the developer caption shows ("time = N fps = ..."), empty
# when the window has gone.
caption_time() {
  xdotool getwindowname "$1" 2>/dev/null | sed -n 's/^time = \([0-9-]*\) fps = .*/\1/p'
}

# last_message <log>: the last line of the log that is not empty, without its stamp.
last_message() {
  cut -c25- "$1" | grep -v '^$' | tail -n 1
}
