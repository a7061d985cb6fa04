# shellcheck shell=bash
# Shows what a long build step is doing without its full output, which goes
# to a log file instead. Sourced by run.sh.
#
#   status_step LOG WHAT COMMAND...  runs COMMAND with its output appended
#       to LOG, saying WHAT meanwhile; when the command is ninja, its
#       "[N/M]" lines become "WHAT: N of M". On a terminal that is one line
#       rewritten in place; elsewhere (a pipe, a CI log) a plain line now
#       and then: at the start, at each tenth of the steps and at the end.
#       On a failure prints the log's end and where the whole log is, and
#       returns the command's status.

_status_tty=0
[[ -t 1 ]] && _status_tty=1

# _status_show TEXT: the one status line (terminal) or a plain line.
_status_show() {
    if ((_status_tty)); then
        printf '\r\033[K%s' "$1"
    else
        printf '%s\n' "$1"
    fi
}

# _status_follow LOG WHAT: copies its input to LOG, showing the progress.
_status_follow() {
    local log=$1 what=$2 line step total shown=-1 tenth
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        # ninja prints "[N/M] description" for each step it starts or ends.
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]] || continue
        step=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
        # "[0/N]" is ninja checking its own files before the build.
        ((step > 0)) || continue
        tenth=$((step * 10 / total))
        if ((_status_tty || tenth != shown)); then
            shown=$tenth
            _status_show "$what: $step of $total"
        fi
    done
}

status_step() {
    local log=$1 what=$2 rc
    shift 2
    _status_show "$what"
    NINJA_STATUS='[%f/%t] ' "$@" 2>&1 | _status_follow "$log" "$what"
    rc=${PIPESTATUS[0]}
    ((_status_tty)) && printf '\r\033[K'
    if ((rc != 0)); then
        echo "$what failed; the end of its log ($log):" >&2
        tail -n 40 "$log" >&2
    fi
    return "$rc"
}
