#!/usr/bin/env bash
# The frame end to end: the host build's stand-in server, the stand-in hall
# and the test client (frame_run.cpp) in a scratch folder, one hall run per
# scenario: close (start, enter, heartbeats, close as a player), hallgone
# (the hall's window goes: the client ends without a report), old and
# updating (servers of another version: the wait dialog's text, the exit
# report with code 0, no main window) and lost (the
# server goes while the table's clock runs: the box's text, then the report
# of kind 5). Checks what the client, the server and the hall logged.
#   frame_run.sh SERVER CLIENT.exe HALL.exe
source "$(dirname "$0")/hall_run_env.sh" "$@"

# run SCENARIO [hall options]: the hall of the scenario in the background
# ($hall_pid).
run() {
  local scenario=$1
  shift
  YAT_FRAME_SCENARIO=$scenario hall "$scenario" --timeout-seconds 60 "$@"
  hall_pid=${pids[-1]}
}
server_lines() { sed -n "$(($1 + 1)),\$p" "$log"; }

# ---- close ----
mark=$(wc -l <"$log")
run close
wait "$hall_pid"
show close
out close | grep -q "^entered" ; check $? "close: the client entered the game"
out close | grep -q "^heartbeat period 60000" ; check $? "close: the heartbeat asked for 60 s"
out close | grep -q "^heartbeat 3 sent 1" ; check $? "close: three heartbeats sent"
[ "$(server_lines "$mark" | grep -c 'in .*id=201020 ')" -ge 3 ] ; check $? "close: the server got the heartbeats"
server_lines "$mark" | grep -q 'in .*id=200110 ' ; check $? "close: the server got the enter request"
server_lines "$mark" | grep -q 'in .*id=201120 ' ; check $? "close: the server got the leave request"
hall_log close | grep -q "client ended: exit code 0; exit report kind=2 code=[1-9]" ; check $? "close: the hall got the exit report of kind 2 with the window"

# ---- hallgone ----
mark=$(wc -l <"$log")
run hallgone --then quit --then-delay-ms 3000
wait "$hall_pid"
wait_for hallgone "^exit" 20 ; check $? "hallgone: the client ended by itself"
echo "client (hallgone):"; out hallgone
out hallgone | grep -q "^entered" ; check $? "hallgone: the client entered the game"
! server_lines "$mark" | grep -q 'in .*id=201120 ' ; check $? "hallgone: no leave request"
! hall_log hallgone | grep -q "WM_COPYDATA" ; check $? "hallgone: no exit report"

# ---- refused versions: a server that needs a newer client, an older server ----
# version_run SCENARIO MAJOR: the client against a second server answering the
# version check with MAJOR.0; that server's log in $vlog.
version_run() {
  local scenario=$1 major=$2
  vlog=$work/$scenario-server.log
  "$server" --port 0 --log 1 --version-major "$major" >"$vlog" 2>&1 &
  local vpid=$!
  local vport
  vport=$(yat_listening_port "$vlog" "$vpid")
  local saved_port=$port
  port=$vport
  run "$scenario"
  port=$saved_port
  wait "$hall_pid"
  kill "$vpid" 2>/dev/null; wait "$vpid" 2>/dev/null
  echo "client ($scenario):"; out "$scenario"
  echo "hall ($scenario):"; hall_log "$scenario" | tail -2
}
version_run old 13
out old | grep -q "^start-up failed" ; check $? "old: the start-up failed"
out old | grep -qF "wait text: 您的游戏程序太旧了,必须下载新的程序才能玩游戏。" ; check $? "old: the wait dialog says the client is too old"
! out old | grep -q "^frame" ; check $? "old: no main window"
grep -q 'in .*id=201001 ' "$vlog" ; check $? "old: the server got the version check"
! grep -q 'in .*id=200110 ' "$vlog" ; check $? "old: no enter request"
hall_log old | grep -q "exit report kind=2 code=0 .*needed=13.0" ; check $? "old: the hall got the exit report with code 0 and the needed version"
version_run updating 11
out updating | grep -qF "wait text: 服务正在更新中，请稍候再试。" ; check $? "updating: the wait dialog says the service is updating"
! out updating | grep -q "^frame" ; check $? "updating: no main window"
hall_log updating | grep -q "exit report kind=2 code=0 .*needed=0.0" ; check $? "updating: the hall got the exit report with code 0 and no needed version"

# ---- lost ----
run lost
wait_for lost "^clock 1" 30 ; check $? "lost: the clock runs after the enter"
kill "$server_pid"; wait "$server_pid" 2>/dev/null
wait "$hall_pid"
show lost
out lost | grep -q "^connection lost, game running 1" ; check $? "lost: the loss came while the game ran"
out lost | grep -qF 'box: 断线了！请尽快重入房间续玩。\n您的位置【测试区_测试房间】。' ; check $? "lost: the box shows the reconnect text"
out lost | grep -q "^table reset" ; check $? "lost: the table was reset"
hall_log lost | grep -q "client ended: exit code 0; exit report kind=5 .*lost-in-game=1" ; check $? "lost: the hall got the exit report of kind 5"

if [ "$failures" = 0 ]; then echo "framework_frame_run: passed"; else echo "framework_frame_run: failed"; fi
exit "$failures"
