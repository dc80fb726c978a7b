#!/usr/bin/env bash
# A player and a looker-on (duo_run.cpp, roles player and looker) at one
# table of the host build's stand-in server, each started by its own
# stand-in hall from one scratch folder: player alice (user 1001, chair 0;
# her hall tells her of the looker-on with a user record, kind 4) and
# looker-on watcher (user 2001, the hand-over's looker-on field set,
# watching chair 0). The looker-on asks to see the cards; the server relays
# the request to the player, whose look-request pop-up shows and is
# answered with "同意"; the answer goes back through the server as the
# looker-on's look result. Then the looker-on's window is closed as its
# close box would: its leave request reaches the server, which tells the
# player (her list drops the row), and its hall gets its exit report. Then
# the player closes. Checks what the clients, the server and the halls
# logged, and the order of the server's lines.
#   look_run.sh SERVER CLIENT.exe HALL.exe
source "$(dirname "$0")/hall_run_env.sh" "$@"
watcher='UserId=2001\r\nName=watcher\r\nNickName=Wat\r\nChair=0\r\nLookerOn=1\r\n'
printf "[TABLE]\r\nPlayers=1\r\n[PLAYER0]\r\nUserId=1001\r\nName=alice\r\nNickName=Alice\r\nChair=0\r\n[LOOKER0]\r\n$watcher[GUEST0]\r\n$watcher" >"$work/table.ini"

# start ROLE USER LOOKER-ON [hall options]: a hall for the client in the background.
start() {
  local role=$1 user=$2 looker=$3
  shift 3
  YAT_DUO_ROLE=$role YAT_DUO_GO="$winwork\\go" YAT_DUO_CLOSE="$winwork\\close-$role" \
    hall "$role" --table "$winwork\\table.ini" --user "$user" --chair 0 --looker-on "$looker" --timeout-seconds 90 "$@"
}
# The line number of the first server log line matching PATTERN, else 0.
line_of() { grep -nE "$1" "$log" | head -1 | cut -d: -f1 | grep . || echo 0; }
before() {  # before PATTERN-A PATTERN-B: both logged, A first
  local a b
  a=$(line_of "$1")
  b=$(line_of "$2")
  [ "$a" -gt 0 ] && [ "$b" -gt "$a" ]
}

start player 1001 0 --then join:2001 --then-delay-ms 200
wait_for player "^entered" 40 ; check $? "the player entered"
start looker 2001 1
wait_for looker "^entered" 40 ; check $? "the looker-on entered"
: >"$work/go"
wait_for player "^look clicked" 20 ; check $? "the player's pop-up was answered"
wait_for looker "^look result" 20 ; check $? "the looker-on got the look result"
wait_for player "^look pop-up gone" 10 ; check $? "the pop-up went away"
: >"$work/close-looker"
wait "${pids[1]}"
wait_for looker "^exit" 10 ; check $? "the looker-on ended"
wait_for player "^looker left" 10 ; check $? "the player was told the looker-on left"
: >"$work/close-player"
wait "${pids[0]}"
pids=()
show player looker
echo "server (look, leave):"; grep -E 'id=(200110|221050|221052|221160|221200|201120|201130|211020) |closed' "$log"

# The look request: asked, relayed, shown, answered, the answer relayed.
out looker | grep -q "^look asked, sent 1" ; check $? "the looker-on sent its look request"
before '^in  conn=2 chair=0 kind=1 .* id=221050 ' '^out conn=1 chair=0 kind=1 .* id=221050 ' ; check $? "the server relayed the look request to the player"
out player | grep -q "^look asked by 2001$" ; check $? "the player's sink got the request of user 2001"
out player | grep -q "^row 1: watcher|Wat|.*|alice|$" ; check $? "the player's list had the looker-on's row, watching alice"
out player | grep -q "^look pop-up opened 1" ; check $? "the player list opened the pop-up"
out player | grep -q "^look pop-up name: watcher$" ; check $? "the pop-up names the watcher"
out player | grep -q "^look pop-up size 160x75$" ; check $? "the pop-up rose to its size (160 x 80, less the last step)"
out player | grep -q "^look pop-up shot 1" ; check $? "the pop-up's screenshot"
out player | grep -q "^look answer watcher 2001 allow 1$" ; check $? "the pop-up's 同意 told the player list"
out player | grep -q "^look answer sent 1" ; check $? "the player sent the answer"
out player | grep -q "^look allowed 1" ; check $? "the watcher is allowed"
before '^out conn=1 chair=0 kind=1 .* id=221050 ' '^in  conn=1 chair=0 kind=1 .* id=221052 ' ; check $? "the server got the answer after the relayed request"
before '^in  conn=1 chair=0 kind=1 .* id=221052 ' '^out conn=2 chair=0 kind=1 .* id=221160 ' ; check $? "the server sent the looker-on the look result"
out looker | grep -q "^look result player 1001 watcher 2001 allow 1$" ; check $? "the looker-on's look result: allowed by 1001"
! grep -q 'out .* id=221200 ' "$log" ; check $? "no cards to look at without a hand"

# The looker-on's close.
before '^in  conn=2 chair=0 kind=1 .* id=201120 len=96' '^out conn=1 chair=0 kind=1 .* id=211020 ' ; check $? "the looker-on's leave came first, then the player was told"
before '^out conn=1 chair=0 kind=1 .* id=211020 ' '^conn=2 closed' ; check $? "the player was told before the looker-on's connection closed"
! grep -q '^in  conn=2 .* id=201130 ' "$log" ; check $? "the looker-on's close asked the server nothing"
! out looker | grep -q "^box" ; check $? "no box at the looker-on's close"
hall_log looker | grep -q "client ended: exit code 0; exit report kind=2 code=[1-9][0-9]* user=2001 table=0 chair=0 needed=0.0 looker-on=1 lost-in-game=0" ; check $? "the looker-on's hall got the exit report of kind 2"
out player | grep -q "^looker left 2001$" ; check $? "the player's sink got the looker-on's leave"
out player | sed -n '/^looker left/,$p' | grep -q "^rows 1$" ; check $? "the player's list dropped the looker-on's row"
! out player | sed -n '/^looker left/,$p' | grep -q "^row .*watcher" ; check $? "no row of the watcher left"
out player | sed -n '/^looker left/,$p' | grep "^chat shows" | grep -qF "watcher[Wat]退出旁观" ; check $? "the player's chat pane shows the looker-on's leave"
out player | sed -n '/^looker left/,$p' | grep "^chat shows" | grep -qF "watcher[Wat]进入旁观" ; check $? "the player's chat pane showed the looker-on's arrival, written inside the hall's record"
out player | grep -q "^look allowed after leave 0" ; check $? "the watcher who left is no longer allowed"
hall_log player | grep -q "client ended: exit code 0; exit report kind=2 code=[1-9][0-9]* user=1001 .* looker-on=0" ; check $? "the player's hall got her exit report"
for role in player looker; do
  out "$role" | grep -q "^frame shot 1" ; check $? "$role: the frame's screenshot"
done

if [ "$failures" = 0 ]; then echo "framework_frame_look_run: passed"; else echo "framework_frame_look_run: failed"; fi
exit "$failures"
