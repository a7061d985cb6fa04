#!/usr/bin/env bash
# scripts/virtual_display.sh — runs a command on a virtual X display of its own.
#
#   scripts/virtual_display.sh [-s SERVER_ARGS] COMMAND [ARGS...]
#
# Starts Xvfb on a display number the server chooses itself (-displayfd: it
# claims the first free number with its lock file, so launches in parallel
# never race for one, as xvfb-run -a can), with an authority file of its
# own, runs COMMAND with DISPLAY and XAUTHORITY set, then stops the server and
# removes its files. SERVER_ARGS are the server's options (default
# "-screen 0 1440x900x24"). Exits with COMMAND's status, or 2 when the display
# does not start. The server gets SIGTERM when this script ends in any way,
# killed included, so no display outlives the test that started it.
set -u

server_args="-screen 0 1440x900x24"
if [[ ${1:-} == -s ]]; then
    server_args=${2:-}
    shift 2 || true
fi
if [[ $# -eq 0 ]]; then
    echo "usage: virtual_display.sh [-s SERVER_ARGS] COMMAND [ARGS...]" >&2
    exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/calvix-display-XXXXXX") || exit 2
server=0
cleanup() {
    if [[ $server -gt 0 ]]; then
        kill -TERM "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 130' INT

# One random key: the server reads every key of its authority file whatever
# display it names, the client looks its display's number up.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$dir/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
read -r -a options <<<"$server_args"

# start_server: starts Xvfb and waits until it answers a client that holds
# the key; sets number, or fails with the server stopped. -noreset: a server
# that resets when its last client leaves refuses connections while it
# starts again, so a test that looked at the display (xwininfo, a capture)
# before the program connected left the program "unable to open" a display
# that had just been named. The display is then opened once with the key, so
# COMMAND never meets a server that has not finished starting, nor another
# (a server still ending on the number just claimed) that does not know the
# key.
start_server() {
    rm -f "$dir/ready"
    mkfifo "$dir/ready"
    setpriv --pdeathsig TERM Xvfb -displayfd 3 -auth "$dir/server" -nolisten tcp -noreset \
        "${options[@]}" 3>"$dir/ready" 2>"$dir/server.log" &
    server=$!
    number=
    read -r -t 30 number <"$dir/ready"
    if [[ ! $number =~ ^[0-9]+$ ]]; then
        echo "virtual_display: Xvfb did not start:" >&2
        cat "$dir/server.log" >&2
        return 1
    fi
    rm -f "$dir/authority"
    xauth -q -f "$dir/authority" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
    command -v xdpyinfo >/dev/null || return 0
    local tries
    for tries in 1 2 3 4 5 6 7 8 9 10; do
        DISPLAY=":$number" XAUTHORITY="$dir/authority" xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$server" 2>/dev/null || break
        sleep 0.2
    done
    echo "virtual_display: display :$number did not answer with its key" >&2
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=0
    return 1
}
attempt=0
until start_server; do
    attempt=$((attempt + 1))
    [[ $attempt -lt 3 && $server -eq 0 ]] || exit 2
done

# In the foreground, so that COMMAND keeps the signal dispositions it was
# started with.
DISPLAY=":$number" XAUTHORITY="$dir/authority" "$@"
status=$?
exit "$status"
