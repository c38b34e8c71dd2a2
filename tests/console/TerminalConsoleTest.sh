#!/usr/bin/env bash
# Drives vekcli-sim at a real terminal (a tmux pane) as a person would:
# keys are sent, the screen is read back and compared.
# Usage: TerminalConsoleTest.sh <vekcli-sim> <source dir>
set -u
sim=$1
src=$2
work=$(mktemp -d /tmp/vekcli-tty-XXXXXX)
socket="vekcli-tty-$$"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $1"
    echo "---- screen"
    tm capture-pane -p -t "$session"
    echo "----"
    failures=$((failures + 1))
}

# Starts the console in a pane of its own; after it ends the pane shows its
# exit code and whether the terminal is back in line mode.
# Usage: start <session> [<variable=value> ...] [-- <option> ...]
start() {
    session=$1
    shift
    local vars=() options=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do vars+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    options=("$@")
    tm new-session -d -s "$session" -x 100 -y 40 \
        "env VEKCLI_SIM_SCENARIO='$src/sim/scenarios/default.json' VEKCLI_SIM_STATE='$work/$session.json' \
         ${vars[*]:-} '$sim' ${options[*]:-}; echo \"EXIT=\$?\"; stty -a | tr ' ;' '\n\n' | grep -x -e '-\\?icanon' -e '-\\?echo' | tr '\n' ' '; \
         echo; sleep 120"
    wait_for_prompt "prompt after start"
}

screen() { tm capture-pane -p -t "$session"; }
# The last line that shows a prompt.
prompt_line() { screen | grep '^=>' | tail -n 1 | sed 's/ *$//'; }

wait_for_prompt() {
    for _ in $(seq 1 100); do
        screen | tail -n +6 | grep -q '^=>' && return 0
        sleep 0.1
    done
    fail "$1: no prompt"
}

wait_for() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "$2: '$1' not shown"
    return 1
}

keys() { tm send-keys -t "$session" "$@"; sleep 0.2; }
text() { tm send-keys -t "$session" -l -- "$1"; sleep 0.2; }

expect_line() {
    local shown
    shown=$(prompt_line)
    local want="=> $1"
    want=${want% }
    [ "$shown" = "$want" ] || fail "$2: line is '$shown', not '$want'"
}

expect_count() {
    local n
    n=$(screen | grep -cF -- "$1")
    [ "$n" -eq "$2" ] || fail "$3: '$1' shown $n times, not $2"
}

# ---- editing, recall, erasing and completion
start edit
text "versoin"; keys BSpace BSpace BSpace; text "ion"
expect_line "version" "typing and erasing"
keys Home; text "x"; expect_line "xversion" "home"
keys Left Delete; expect_line "version" "delete"
keys End; text "s"; keys Left BSpace; expect_line "versios" "end, left and backspace"
keys Right BSpace BSpace; text "on"; expect_line "version" "right"
keys Enter
wait_for "VEKCLI Version: " "the edited line runs"
keys Up; expect_line "version" "up recalls"
keys Down; expect_line "" "down after the newest"
text "vrsion"; keys Home Right Insert; text "e"; keys Delete
expect_line "version" "insert"
keys C-u; expect_line "" "ctrl-u"
text "abc"; keys C-c; expect_line "" "ctrl-c erases and does not interrupt"
text "sho"; keys Tab; expect_line "show" "tab"
keys C-u; text "ctrl sl"; keys Tab; expect_line "ctrl slot=" "tab on a keyword"
keys C-u; text "ctrl s"; keys Tab Tab
wait_for "[ serialnumber | slot ]" "double tab"
expect_line "ctrl s" "the line again after the list"
keys C-u; text "xyz"; tm send-keys -t "$session" -H 1b 5b 31 31 7e; sleep 0.2
wait_for "Invalid or Incomplete Command - No help available. Try using Tab Completion or the HELP command." "f1"
expect_line "xyz" "the line again after help"
keys C-u
text "$(printf 'a%.0s' $(seq 1 4094))"
wait_for "Invalid Command - command line too long." "too long a line"
text "ctrl slot=1 login password=Hidden1"; keys Enter
wait_for "Error: " "the password line runs"
keys Up
expect_line "version" "a password line is not in the history"
keys Up
expect_count "Hidden1" 1 "the password is not recalled"
keys C-u; text "exit"; keys Enter
wait_for "EXIT=0" "exit"
screen | grep -q "^icanon echo" || fail "terminal restored after exit"

# ---- a signal while a line is edited
start signal
text "ver"
pid=$(pgrep -P "$(tm display-message -p -t "$session" '#{pane_pid}')")
kill -TERM "$pid"
wait_for "EXIT=15" "signal exit code"
screen | grep -q "^icanon echo" || fail "terminal restored after a signal"

# ---- paging with a terminal of three lines
start page LINES=3 -- -page
text "version"; keys Enter
wait_for "Press '+', '-', or 'q'" "first page"
text "-"; keys Enter
text "+"; keys Enter
wait_for "ZELTAPI Version: " "next page"
expect_count "VEKCLI Version: " 2 "previous page shown again"
text "q"; keys Enter
wait_for_prompt "quit ends the listing"
text "exit"; keys Enter
wait_for "EXIT=0" "exit after paging"

# ---- help: the implicit target's controller decides the extra examples
start help "VEKCLI_SIM_SCENARIO=$src/tests/data/sim/help-mixed-mode.json"
text "set target ctrl slot=3"; keys Enter
text "help bootvolume"; keys Enter
wait_for "ctrl slot=6 modify bootvolume=clearprimary" "help on a plain controller"
expect_count "controller slot=0b modify bootvolume=clearsecondary" 0 "no extra examples on a plain controller"
text "set target ctrl slot=0"; keys Enter
text "help bootvolume"; keys Enter
wait_for "controller slot=0b modify bootvolume=clearsecondary" "extra examples on a mixed-mode controller"
text "exit"; keys Enter
wait_for "EXIT=0" "exit after help"
# A logical drive as the implicit target: its controller decides.
start help-drive "VEKCLI_SIM_SCENARIO=$src/tests/data/sim/help-mixed-mode.json"
text "set target ctrl slot=0 logicaldrive 1"; keys Enter
text "help bootvolume"; keys Enter
wait_for "controller slot=0b modify bootvolume=clearsecondary" "extra examples below a mixed-mode controller"
text "exit"; keys Enter
wait_for "EXIT=0" "exit after help below a controller"

exit $failures
