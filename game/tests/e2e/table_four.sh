#!/usr/bin/env bash
# Four real clients (kobu_e2e.cpp) at one table of one stand-in server,
# each started by its own stand-in hall from a folder of its own (alice,
# bob, carol, dave: users 1001..1004 at chairs 0..3), and a looker-on
# (watcher, user 2001, watching alice) through a fifth hall; alice's hall
# shows the looker-on's details card (--then show:2001). The first hand:
#  - the looker-on asks to see alice's cards; alice's pop-up agrees; the
#    looker-on gets the answer and her cards face up;
#  - everybody hosted; carol's connection is dropped by the server (its
#    --inject close): the others mark her offline, a new client of hers
#    comes back through a new hall with her cards and the others see her
#    back;
#  - the hand ends with the result dialog at every client.
# Between the hands dave's settings dialog turns sounds on and refuses look
# requests (his kobu.ini at exit). The second hand: bob closes his window:
# the quit dialog, a reason, "请求退出"; the others get the pop-up with his
# reason and refuse, and bob hears the first refusal; he asks again, they agree,
# the hand ends and everybody is told that bob left. Screenshots four_*.png.
#   table_four.sh SERVER CLIENT.exe HALL.exe
set -u
e2e_server_args=(--auto-delay-ms 300 --move-seconds 8 --bottom-seconds 8 --call-seconds 3 --grace-ms 4000
  --deal-ms 15000 --seed 11)
source "$(cd "$(dirname "$0")" && pwd)/e2e_env.sh"
names=(alice bob carol dave)
{
  printf '[TABLE]\r\nPlayers=4\r\nLookersOn=1\r\n'
  for n in 0 1 2 3; do
    printf '[PLAYER%d]\r\nUserId=%d\r\nName=%s\r\nNickName=%s\r\nChair=%d\r\nSilver=%d\r\nWins=%d\r\nLosses=5\r\nDraws=5\r\n' \
      "$n" $((1001 + n)) "${names[$n]}" "${names[$n]^}" "$n" $((500 + n)) 10
  done
  watcher='UserId=2001\r\nName=watcher\r\nNickName=Wat\r\nChair=0\r\nLookerOn=1\r\nSilver=77\r\nWins=10\r\nLosses=5\r\nDraws=5\r\n'
  printf "[LOOKER0]\r\n$watcher[GUEST0]\r\n$watcher"
} >"$work/table.ini"

# start NAME USER CHAIR LOOKER [hall options]: a client in folder NAME.
start() {
  local name=$1 user=$2 chair=$3 looker=$4
  shift 4
  mkdir -p "$work/$name"
  cp "$work/kobu.exe" "$clientdir/qmSkin.dll" "$work/kobu.ini" "$work/$name/"
  [ -d "$work/$name/skins" ] || cp -r "$clientdir/skins" "$work/$name/"
  grep -q GAMESET "$work/$name/kobu.ini" || printf '[GAMESET]\r\nSilence=1\r\n' >>"$work/$name/kobu.ini"
  : >"$work/$name.cmd"
  YAT_E2E_CMD="$winwork\\$name.cmd" YAT_E2E_NAME="four_$name" hall "$name" --client "$winwork\\$name\\kobu.exe" \
    --table "$winwork\\table.ini" --user "$user" --chair "$chair" --looker-on "$looker" --timeout-seconds 420 \
    --title "升级 第1桌" "$@"
}
send() {  # send NAME COMMAND...
  local name=$1
  shift
  echo "$*" | iconv -f UTF-8 -t GB18030 >>"$work/$name.cmd"
}
count() { out "$1" | grep -c "$2"; }
# wait_count NAME PATTERN N SECONDS: the client wrote N matching lines.
wait_count() {
  for _ in $(seq $(($4 * 10))); do
    [ "$(count "$1" "$2")" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}
# The seat at which a client of chair OWN shows chair C.
seat_of() { echo $((($2 - $1 + 3) % 4)); }
# The n-th field (0-based) of a comma list after KEY= in a state line.
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" | cut -d, -f$(($2 + 1)); }

start alice 1001 0 0 --then show:2001 --then-delay-ms 2000
start bob 1002 1 0
start carol 1003 2 0
start dave 1004 3 0
for n in alice bob carol dave; do
  if ! wait_for "$n" "^entered chair" 90; then check 1 "$n entered"; show "$n"; exit 1; fi
done
check 0 "the four players entered"
start watcher 2001 0 1
wait_for watcher "^entered chair 0 looker 1" 90 ; check $? "the looker-on entered"
wait_for alice "^details name watcher " 10 ; check $? "alice's hall showed the looker-on's details card"
out alice | grep "^details" | grep -qF "silver 77两" ; check $? "the details card: the looker-on's silver"
out alice | grep "^details" | grep -qF "win rate 50.00%" ; check $? "the details card: 10 wins of 20 games"
out alice | grep "^details" | grep -qF "watching alice" ; check $? "the details card: whom the looker-on watches"

# ---- the first hand ----
for n in alice bob carol dave; do send "$n" start; done
wait_for alice "^ntf 211040 " 30 ; check $? "the hand started"
# The look request while the cards are dealt.
send watcher look
wait_for alice "^look pop-up watcher" 15 ; check $? "alice's look pop-up names the watcher"
sleep 2  # the pop-up slides up
send alice look-answer 1
wait_for watcher "^look result from 1001 watcher 2001 allow 1" 15 ; check $? "the looker-on got alice's consent"
wait_for watcher "^look cards chair 0 count [1-9]" 15 ; check $? "the looker-on got alice's cards"
for n in alice bob carol dave; do
  wait_for "$n" "^deal done hand 39" 40 ; check $? "$n: 39 cards dealt"
done
for n in alice bob carol dave; do send "$n" host; send "$n" quick; done
for n in alice bob carol dave; do
  wait_for "$n" "^play phase" 60 ; check $? "$n: the play phase"
  send "$n" shot play
done
wait_for watcher "^play phase" 30 ; check $? "watcher: the play phase"
send watcher shot play
out watcher | grep "^state " | tail -1 | grep -qE " hands=[0-9]*,[0-9]*,[0-9]*,[1-9][0-9]* .*faceup=[01],[01],[01],1 "
check $? "the looker-on holds alice's cards face up in the bottom hand"

# Carol drops: the server closes her connection after her fifth play.
for _ in $(seq 900); do
  [ "$(grep -c "^in .*chair=2 .*id=221080 " "$log")" -ge 5 ] && break
  sleep 0.1
done
echo "now user:1003 close" >>"$inject"
for _ in $(seq 100); do grep -q "^inject line=1 .* close" "$log" && break; sleep 0.1; done
grep -q "^inject line=1 .* close" "$log" ; check $? "the server dropped carol's connection"
for n in alice bob dave; do
  case $n in alice) own=0 ;; bob) own=1 ;; *) own=3 ;; esac
  wait_for "$n" "^offline state 0 0 1 0" 20 ; check $? "$n: told that carol dropped"
  seat=$(seat_of "$own" 2)
  [ "$(out "$n" | grep -A3 "^ntf 400104 " | grep "^state " | tail -1 | field offline "$seat")" = 1 ] ; check $? "$n: carol's seat $seat marked offline"
done
wait_for carol "^box " 20 ; check $? "carol's client told her the connection was lost"
send carol box-ok
sleep 1
send carol close
start carol2 1003 2 0
wait_for carol2 "^entered chair 2 looker 0" 90 ; check $? "carol came back through a new hall"
out carol2 | grep "^state " | head -1 | grep -qE " hands=[0-9]*,[0-9]*,[0-9]*,[1-9][0-9]* " ; check $? "carol's cards were restored"
send carol2 host
send carol2 quick
send carol2 shot back
for n in alice bob dave; do
  for _ in $(seq 300); do out "$n" | grep "^offline state" | tail -1 | grep -q "^offline state 0 0 0 0" && break; sleep 0.1; done
  out "$n" | grep "^offline state" | tail -1 | grep -q "^offline state 0 0 0 0" ; check $? "$n: told that carol is back"
  case $n in alice) own=0 ;; bob) own=1 ;; *) own=3 ;; esac
  [ "$(out "$n" | grep -A3 "^ntf 400104 " | grep "^state " | tail -1 | field offline "$(seat_of "$own" 2)")" = 0 ] ; check $? "$n: carol's seat no longer offline"
done
for n in alice bob carol2 dave; do
  wait_for "$n" "^result shown hand 0" 300 ; check $? "$n: the result dialog over an empty hand"
done
wait_for watcher "^result shown" 30 ; check $? "watcher: the result dialog"

# ---- between the hands: dave's settings ----
send dave settings 0 1
wait_for dave "^settings shown silence 1 reject 0" 20 ; check $? "dave's settings dialog showed his options"

# ---- the second hand: bob's quit requests ----
sleep 1
for n in alice bob carol2 dave; do send "$n" slow; send "$n" start; done
wait_count alice "^ntf 211040 " 2 30 ; check $? "the second hand started"
send bob close
wait_for bob "^quit dialog 请求退出(2)" 20 ; check $? "bob's quit dialog offers two requests"
send bob quit-ask 家里有事
for n in alice carol2 dave; do
  wait_for "$n" "^quit pop-up bob reason 家里有事" 20 ; check $? "$n: bob's quit pop-up with his reason"
  sleep 1
  send "$n" quit-answer 0
done
# The server relays the first refusal and drops the request with it.
wait_for bob "^quit answer from 100[134] requester 1002 agree 0" 20 ; check $? "bob heard a refusal of his request"
wait_for bob "^quit dialog gone" 10 ; check $? "bob's quit dialog closed"
send bob close
wait_for bob "^quit dialog 请求退出(1)" 20 ; check $? "bob's second quit dialog offers one request"
send bob quit-ask 真的有事
for n in alice carol2 dave; do
  wait_count "$n" "^quit pop-up bob reason 真的有事" 1 20 ; check $? "$n: bob's second quit pop-up"
  send "$n" quit-answer 1
done
for n in alice carol2 dave; do
  wait_for "$n" "^box bob\[Bob\] 已经离开，游戏结束。" 30 ; check $? "$n: told that bob left"
  send "$n" box-ok
done
send watcher close
for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
pids=()
for n in alice bob carol carol2 dave watcher; do
  echo "client ($n):"; out "$n" | grep -v "^state \|^ntf \|^chat " | head -60
done
echo "server (look, quit, drop):"; grep -E 'id=(221050|221052|221160|400106|400107|400104|211000) |inject|closed' "$log" | head -60

grep -q "^in  *conn=[0-9]* chair=0 .*id=221050 " "$log" ; check $? "the server got the look request for chair 0"
grep -q "^in  *conn=[0-9]* chair=0 .*id=221052 " "$log" ; check $? "the server got alice's look answer"
[ "$(grep -c "^in  *conn=[0-9]* chair=1 .*id=400106 len=80" "$log")" = 2 ] ; check $? "the server got bob's two quit requests"
for c in 0 2 3; do
  [ "$(grep -c "^in  *conn=[0-9]* chair=$c .*id=400107 " "$log")" = 2 ] ; check $? "the server got chair $c's two quit answers"
done
for n in alice carol2 dave; do
  out "$n" | grep "^chat " | grep -qF "bob请求退出" ; check $? "$n: the chat line of bob's request"
done
for n in alice bob dave; do
  out "$n" | grep "^chat " | grep -qF "carol断开了游戏,2分钟后游戏结束!" ; check $? "$n: the chat line of carol's drop with the two minutes' warning"
  out "$n" | grep "^chat " | grep -qF "carol重新回到了游戏!" ; check $? "$n: the chat line of carol's return (the warning's timer stopped with it)"
done
out bob | grep "^chat " | grep -qF "拒绝bob的退出请求" ; check $? "bob: the chat lines of the refusals"
out bob | grep "^chat " | grep -qF "答应bob的退出请求" ; check $? "bob: the chat lines of the consents"
tr -d '\r' <"$work/dave/kobu.ini" | grep -qx "Silence=0" ; check $? "dave's kobu.ini: Silence=0 after the settings' OK"
tr -d '\r' <"$work/dave/kobu.ini" | grep -qx "RejectKanPaiAsk=1" ; check $? "dave's kobu.ini: RejectKanPaiAsk=1 after the settings' OK"
tr -d '\r' <"$work/alice/kobu.ini" | grep -qx "Silence=1" ; check $? "alice's kobu.ini kept Silence=1"
for n in alice bob carol2 dave watcher; do
  hall_log "$n" | grep -q "client ended: exit code 0; exit report kind=" ; check $? "$n: the exit report"
done
for f in alice_play bob_play carol_play dave_play watcher_play carol2_back alice_result bob_result carol2_result \
  dave_result alice_look_popup alice_quit_popup bob_quit_dialog alice_details dave_settings; do
  [ -s "${YAT_SCREENSHOT_DIR#Z:}/four_$f.png" ] ; check $? "screenshot four_$f.png"
done
if [ "$failures" = 0 ]; then echo "e2e_table_four: passed"; else echo "e2e_table_four: $failures FAILED"; fi
