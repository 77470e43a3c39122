# Sourced by the end-to-end scripts: answering the setup dialog of a program started in the
# background, and waiting for it to end.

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
