#!/usr/bin/env bash
# Two clients (duo_run.cpp) at one table of the host build's stand-in
# server, each started by its own stand-in hall from one scratch folder:
# speaker A (user 1001, chair 0) and listener B (user 1002, chair 1), the
# table's INI listing both. Both enter and list both players; A's chat line
# shows in B's pane; A closes (its leave reaches the server, which tells B),
# then B closes. Checks what the clients, the server and
# the halls logged.
#   duo_run.sh SERVER CLIENT.exe HALL.exe
source "$(dirname "$0")/hall_run_env.sh" "$@"
printf '[TABLE]\r\nPlayers=2\r\n[PLAYER0]\r\nUserId=1001\r\nName=alice\r\nNickName=Alice\r\nChair=0\r\n[PLAYER1]\r\nUserId=1002\r\nName=bob\r\nNickName=Bob\r\nChair=1\r\n' >"$work/table.ini"

# start ROLE USER CHAIR: a hall for the client in the background.
start() {
  local role=$1 user=$2 chair=$3
  YAT_DUO_ROLE=$role YAT_DUO_GO="$winwork\\go" YAT_DUO_CLOSE="$winwork\\close-$role" \
    hall "$role" --table "$winwork\\table.ini" --user "$user" --chair "$chair" --timeout-seconds 90
}

start speak 1001 0
wait_for speak "^entered" 40 ; check $? "A entered"
start listen 1002 1
wait_for listen "^entered" 40 ; check $? "B entered"
: >"$work/go"
wait_for listen "^chat shows" 20 ; check $? "B's chat pane got a line"
wait_for speak "^chat shows" 10 ; check $? "A's chat pane echoed its line"
: >"$work/close-speak"
wait "${pids[0]}"
wait_for speak "^exit" 10 ; check $? "A ended first"
for _ in $(seq 100); do grep -q 'out .*id=211000 ' "$log" && break; sleep 0.1; done
: >"$work/close-listen"
wait "${pids[1]}"
pids=()
show speak listen

out speak | grep -q "^spoken" ; check $? "A sent its line"
out listen | grep -qF "chat shows: " ; check $? "B noted its display"
out listen | grep "^chat shows" | grep -qF "alice[Alice]说: 大家好 from A" ; check $? "B's pane shows A's line under A's name"
out speak | grep "^chat shows" | grep -qF "我说: 大家好 from A" ; check $? "A's pane shows its own line as its own"
! out listen | grep -q "^spoken" ; check $? "B sent nothing"
for role in speak listen; do
  out "$role" | grep -q "^rows 2$" ; check $? "$role: the player list has two rows"
  out "$role" | grep -q "^row [01]: alice|" ; check $? "$role: a row for alice"
  out "$role" | grep -q "^row [01]: bob|" ; check $? "$role: a row for bob"
  out "$role" | grep -q "^frame shot 1" ; check $? "$role: the frame's screenshot"
  out "$role" | grep -q "^exit" ; check $? "$role: the client ended"
  hall_log "$role" | grep -q "client ended: exit code 0; exit report kind=2 code=[1-9]" ; check $? "$role: the hall got the exit report"
done
echo "server (requests):"; grep -E 'id=(200110|201210|201120|211000) ' "$log"
[ "$(grep -c 'in .*id=200110 ' "$log")" -ge 2 ] ; check $? "the server got both enter requests"
grep -q 'in .*id=201210 ' "$log" ; check $? "the server got the chat request"
grep -q 'in  conn=1 .*id=201120 ' "$log" ; check $? "the server got A's leave request"
grep -q 'out conn=2 .*id=211000 ' "$log" ; check $? "the server told B that A left"
out listen | grep -q "^table reset" ; check $? "B's table was reset when A left"
# B's sink closed its connection on that notice: B's close has nothing to
# send the leave through.
! grep -q 'in  conn=2 .*id=201120 ' "$log" ; check $? "no leave request from B after A left"

if [ "$failures" = 0 ]; then echo "framework_frame_duo_run: passed"; else echo "framework_frame_duo_run: failed"; fi
exit "$failures"
