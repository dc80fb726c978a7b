#!/usr/bin/env bash
# The heartbeat at its real period, end to end: the host build's stand-in
# server (its log timed), the stand-in hall and the test client
# (frame_run.cpp, scenario heartbeat) in a scratch folder. The client keeps
# the frame's own 60 s period and closes as a player after its second
# heartbeat; the server's log must show the first one about 60 s after the
# enter was accepted and the second about 60 s after the first. Takes about
# two minutes; runs beside other tests, so it leaves the system's machine
# INI alone.
#   heartbeat_run.sh SERVER CLIENT.exe HALL.exe
server_args=(--log-time 1)
private_machine_ini=1
source "$(dirname "$0")/hall_run_env.sh" "$@"
# The period and the tolerance of one spacing, in ms: a timer message comes
# when the client's queue is idle, so late by a loaded machine, never early
# beyond the clocks' grain.
period=60000
early=500
late=2500

YAT_FRAME_SCENARIO=heartbeat hall heartbeat --timeout-seconds 200
wait "${pids[0]}"
pids=()
show heartbeat
echo "server (enter, heartbeats, leave):"; grep -E 'id=(200110|200500|201020|201120) ' "$log"

out heartbeat | grep -q "^entered" ; check $? "the client entered the game"
out heartbeat | grep -q "^heartbeat period 60000$" ; check $? "the frame asked for 60 s"
out heartbeat | grep -q "^heartbeat 2 sent 1" ; check $? "two heartbeats sent"
# ms=N at the end of a server log line.
ms_of() { sed -n 's/.* ms=\([0-9][0-9]*\)$/\1/p'; }
entered_ms=$(grep -E '^out conn=[0-9]+ chair=0 kind=2 .* id=200500 ' "$log" | head -1 | ms_of)
mapfile -t beats < <(grep -E '^in  conn=[0-9]+ chair=0 kind=1 .* id=201020 ' "$log" | ms_of)
[ "${#beats[@]}" = 2 ] ; check $? "the server got exactly two heartbeats (got ${#beats[@]})"
in_period() {  # in_period FROM TO NAME
  local gap=$(($2 - $1))
  echo "measured: $3 $gap ms"
  [ "$gap" -ge $((period - early)) ] && [ "$gap" -le $((period + late)) ]
}
if [ -n "$entered_ms" ] && [ "${#beats[@]}" -ge 2 ]; then
  in_period "$entered_ms" "${beats[0]}" "enter accepted -> heartbeat 1" ; check $? "the first heartbeat came one period after the enter"
  in_period "${beats[0]}" "${beats[1]}" "heartbeat 1 -> heartbeat 2" ; check $? "the second heartbeat came one period after the first"
else
  check 1 "the server's log has the enter and the heartbeats with their times"
fi
grep -q 'in .*id=201120 ' "$log" ; check $? "the server got the leave request"
out heartbeat | grep -q "^frame shot 1" ; check $? "the frame's screenshot"
hall_log heartbeat | grep -q "client ended: exit code 0; exit report kind=2 code=[1-9]" ; check $? "the hall got the exit report of kind 2"
[ ! -e "$machine_ini" ] || ! grep -qF "$(echo "$work" | tr / '\\')" "$machine_ini" ; check $? "the system's machine INI was left alone"

if [ "$failures" = 0 ]; then echo "framework_frame_heartbeat_run: passed"; else echo "framework_frame_heartbeat_run: failed"; fi
exit "$failures"
