#!/usr/bin/env bash
# Every game notification injected by the stand-in server (--inject) into
# the real client (kobu_e2e.cpp, user 1001 at chair 0; the other chairs are
# the server's). Normal bodies walk the client through a hand the server
# never plays: ready, chat, game start, call, trump, bottom, plays, shown
# cards, trick, red fives, offline, turn, look cards and answers, quit
# request and answer, result; each must change the table as it should.
# Between them, short and hostile bodies of every id (chairs 4, -1,
# 0x7fffffff; counts 46, -1 and past the body; card codes 162, -2) must
# change nothing and crash nothing. Then the same client, still connected,
# plays a real hand hosted to its result and closes with its exit report.
#   notify_inject.sh SERVER CLIENT.exe HALL.exe
set -u
e2e_server_args=(--auto-delay-ms 150 --move-seconds 6 --bottom-seconds 6 --call-seconds 2 --grace-ms 4000 --deal-ms 0
  --seed 5)
source "$(cd "$(dirname "$0")" && pwd)/e2e_env.sh"
cp "$clientdir/qmSkin.dll" "$work/"
cp -r "$clientdir/skins" "$work/"
printf '[GAMESET]\r\nSilence=1\r\n' >>"$work/kobu.ini"
cmd=$work/cmd.txt
: >"$cmd"

# The hall's default players and the looker-on whose look request comes.
printf '[TABLE]\r\nLookersOn=1\r\n[LOOKER0]\r\nUserId=2001\r\nName=watcher\r\nChair=0\r\nLookerOn=1\r\n' >"$work/table.ini"
YAT_E2E_CMD="$winwork\\cmd.txt" YAT_E2E_NAME=notify hall client --user 1001 --chair 0 --timeout-seconds 300 \
  --table "$winwork\\table.ini" --title "升级 第1桌"
if ! wait_for client "^entered" 60; then check 1 "the client entered"; show client; exit 1; fi

# The expectations, one per injected line, in order: "same" (nothing may
# change) or an extended regex the state after it must match (and it must
# have changed).
ids=()
expect=()
injected=0
inj() {  # inj ID EXPECT TOKEN...: one notification for the client, now
  local id=$1 exp=$2
  shift 2
  echo "now user:1001 $id $*" | iconv -f UTF-8 -t GB18030 >>"$inject"
  ids+=("$id")
  expect+=("$exp")
  injected=$((injected + 1))
}
# settle SECONDS: the client has taken every injected notification.
settle() {
  for _ in $(seq $(($1 * 10))); do
    [ "$(out client | grep -c '^ntf ')" -ge "$injected" ] && return 0
    sleep 0.1
  done
  return 1
}
ident() { echo "i:$1 i:1 i:0 i:$2"; }  # RequestIdentity: user, room, table, chair
# CardsPlayedInfo: chair next complete left type plays-in-trick count cards...
played() {
  local chair=$1 next=$2 complete=$3 left=$4 type=$5 pit=$6 count=$7
  shift 7
  local cards=""
  for c in "$@"; do cards+=" i:$c"; done
  echo "i:0 i:$chair i:$next i:$complete i:0 i:$left z:32 i:$type i:$pit z:16 i:$count$cards"
}
send_cmd() { echo "$*" | iconv -f UTF-8 -t GB18030 >>"$cmd"; }

# ---- the idle table ----
inj 201160 'ready=1,0,0,0' "$(ident 1002 1) z:16"
inj 201160 same "z:15"
inj 201160 same "$(ident 1002 4) z:16"
inj 201160 same "$(ident 1002 -1) z:16"
inj 201160 same "$(ident 1002 0x7fffffff) z:16"
inj 201210 'bubble0=hello' "$(ident 1002 1) z:32 t:64:hello z:16"
inj 201210 same "$(ident 1002 1) z:32 t:64:again"
inj 201210 same "$(ident 1002 4) z:32 t:64:nobody z:16"
inj 211040 same "z:303"
inj 211040 same "i:3 i:1 i:0 i:40 i:7 i:1 i:1 i:1 i:4 i:1 r:8:1 i:60 i:20 i:40 i:4 i:0 i:0 i:0 r:39:1 r:6:-1 r:6:-1"
inj 211040 same "i:3 i:1 i:0 i:40 i:1 i:1 i:1 i:1 i:4 i:1 r:8:1 i:60 i:20 i:40 i:4 i:0 i:0 i:0 i:162 r:38:1 r:6:-1 r:6:-1"
inj 211040 same "i:3 i:1 i:0 i:40 i:1 i:1 i:1 i:1 i:4 i:1 r:8:1 i:60 i:20 i:40 i:4 i:0 i:0 i:0 i:-2 r:38:1 r:6:-1 r:6:-1"
settle 30 ; check $? "the idle table's notifications were taken"
send_cmd shot idle
# The hand: 39 cards (codes 0..38) for me, banker chair 1.
hand=""
for c in $(seq 0 38); do hand+=" i:$c"; done
inj 211040 'flags=5 game=3 base=40 banker=1 ' \
  "i:3 i:1 i:0 i:40 i:1 i:1 i:1 i:1 i:4 i:1 r:8:1 i:60 i:20 i:40 i:4 i:0 i:0 i:0$hand r:6:-1 r:6:-1"
settle 20 ; check $? "the game start was taken"
wait_for client "^deal done hand 39" 40 ; check $? "the injected game start dealt my 39 cards"

inj 225100 same "z:31"
inj 225100 same "i:0 i:4 i:78 z:8 i:1 i:0 i:1"
inj 225100 same "i:0 i:1 i:162 z:8 i:1 i:0 i:1"
inj 225100 same "i:0 i:1 i:-2 z:8 i:1 i:0 i:1"
inj 225100 'banker=1 caller=1 callcard=78 shown=1 ' "i:0 i:1 i:78 z:8 i:1 i:0 i:1"
inj 225105 same "z:47"
inj 225105 same "i:4 i:1 i:78 i:2 i:0 i:0 r:6:-1"
inj 225105 same "i:-1 i:1 i:78 i:2 i:0 i:0 r:6:-1"
inj 225105 same "i:0x7fffffff i:1 i:78 i:2 i:0 i:0 r:6:-1"
inj 225105 same "i:2 i:1 i:78 i:2 i:0 i:0 i:162 r:5:-1"
# No copies shown is taken as one.
inj 225105 'banker=2 caller=1 callcard=78 shown=1 trump=2 ' "i:2 i:1 i:78 i:2 i:0 i:0 r:6:-1"
inj 225110 same "z:27"
inj 225110 same "i:0 i:162 r:5:-1"
inj 225110 same "i:0 i:-2 r:5:-1"
inj 225110 'bottom=-1,-1,-1,-1,-1,-1 ' "i:0 r:6:-1"
settle 20 ; check $? "the calls and the bottom were taken"
wait_for client "^play phase banker 2" 10 ; check $? "the client reached the play phase"

# Chair 2 (the banker, seat 1) leads a throw that fails: shown at its seat.
inj 221175 same "z:83"
inj 221175 same "$(played 0x7fffffff 3 0 37 256 1 2 101 102)"
inj 221175 same "$(played 2 3 0 37 256 1 46 101 102)"
inj 221175 same "$(played 2 3 0 37 256 1 2 162 102)"
inj 221175 'played=0,2,0,0 ' "$(played 2 3 0 37 256 1 2 101 102)"
# Then its single stands, chair 3 (seat 2) next.
inj 221170 same "z:83"
inj 221170 same "$(played 2 3 0 38 1 1 46 100)"
inj 221170 same "$(played 2 3 0 38 1 1 -1 100)"
inj 221170 same "$(played 2 3 0 38 1 1 5 100)"
inj 221170 same "$(played 4 3 0 38 1 1 1 100)"
inj 221170 same "$(played 2 -1 0 38 1 1 1 100)"
inj 221170 same "$(played 2 3 0 38 1 5 1 100)"
inj 221170 same "$(played 2 3 0 38 1 0 1 100)"
inj 221170 same "$(played 2 3 0 46 1 1 1 100)"
inj 221170 same "$(played 2 3 0 38 1 1 1 162)"
inj 221170 same "$(played 2 3 0 38 1 1 1 -2)"
inj 221170 'pit=1 .* played=0,1,0,0 .* clockseat=2 ' "$(played 2 3 0 38 1 1 1 100)"
# Captured points by chair: chair 1 (seat 0) 10, chair 3 (seat 2) 25.
inj 211090 same "z:19"
inj 211090 same "i:4 i:0 i:10 i:0 i:25"
inj 211090 same "i:-1 i:0 i:10 i:0 i:25"
inj 211090 'points=10,0,25,0 ' "i:1 i:0 i:10 i:0 i:25"
# A heart five taken by chair 0 (my seat, 3).
inj 400105 same "z:71"
# Counters past 0..3 are kept within it.
bounded='red=([0-3],){3}[0-3](/([0-3],){3}[0-3]){3} '
inj 400105 "$bounded" "i:0 i:46 i:0 i:0 i:0 z:48 i:1"
inj 400105 "$bounded" "i:0 i:-1 i:0 i:0 i:0 z:48 i:1"
inj 400105 'redflag=1 .* red=0,0,0,0/0,0,0,0/0,0,0,0/1,0,0,0 ' "i:0 i:1 i:0 i:0 i:0 z:48 i:1"
# Chair 2 (seat 1) dropped, without the two-minute countdown.
inj 400104 same "z:19"
inj 400104 'offline=0,1,0,0 ' "i:1 i:0 i:0 i:1 i:0"
settle 30 ; check $? "the plays, the trick and the counters were taken"
send_cmd shot play
sleep 3
# The server restarts chair 3's clock (seat 2): the seconds start again.
inj 400109 same "z:3"
inj 400109 same "i:4"
inj 400109 same "i:-1"
inj 400109 same "i:0x7fffffff"
inj 400109 'clockseat=2 secs=60 ' "i:3"
# Only a looker-on acts on look cards and a refused look; I am a player.
inj 221200 same "z:11"
inj 221200 same "i:0 i:0 i:46 i:5"
inj 221200 same "i:0 i:4 i:1 i:5"
inj 221200 same "i:0 i:0 i:1 i:162"
inj 221200 same "i:0 i:0 i:2 i:5 i:6"
inj 221160 same "z:39"
inj 221160 same "$(ident 1001 0) i:2001 i:0 z:16"
inj 221050 same "z:15"
inj 400106 same "z:79"
inj 400107 same "z:39"
inj 211080 same "z:875"
settle 30 ; check $? "the look, quit and short result bodies were taken"
out client | grep -q "^look pop-up" ; [ $? != 0 ] ; check $? "no look pop-up from a short request"
out client | grep -q "^quit pop-up" ; [ $? != 0 ] ; check $? "no quit pop-up from a short request"
inj 221050 same "$(ident 2001 0)"
wait_for client "^look pop-up" 10 ; check $? "a look request shows its pop-up"
sleep 2  # the pop-up slides up
send_cmd look-answer 0
inj 400106 same "$(ident 1002 1) t:64:家里有事"
wait_for client "^quit pop-up" 10 ; check $? "a quit request shows its pop-up"
out client | grep "^quit pop-up" | grep -qF "reason 家里有事" ; check $? "the pop-up shows the reason"
sleep 2
send_cmd quit-answer 1
inj 400107 same "$(ident 1003 2) i:1002 i:1 z:16"
settle 30 ; check $? "the look and quit notifications were taken"

# The result of the hand the server never played: the dialog, then idle.
inj 211080 'flags=0 ' "z:8 i:4 i:3 z:860"
settle 30 ; check $? "the result was taken"
wait_for client "^result closed" 20 ; check $? "the injected result showed its dialog"

# The chat pane's lines for the notifications that write one.
chat_line() {  # chat_line TEXT WHAT: the chat display got a line with TEXT
  out client | grep "^chat " | grep -qF "$1" ; check $? "chat line: $2"
}
chat_line "已经开始" "a player is ready"
chat_line "【第3局】基础分40分" "the hand number and base score"
chat_line "坐庄：" "the trump caller and the banker"
chat_line "禁止watcher看牌" "the refused look"
chat_line "请求退出" "a quit request"
chat_line "的退出请求" "a quit answer"
chat_line "【下一局】" "the next hand"

# Every notification against its expectation.
mapfile -t got < <(out client | grep '^ntf ' | head -n "$injected")
mapfile -t states < <(out client | awk '/^ntf / { want = 1; next } want && /^state / { print; want = 0 }' | head -n "$injected")
bad=0
for i in $(seq 0 $((injected - 1))); do
  line=${got[$i]:-}
  id=$(echo "$line" | awk '{print $2}')
  same=$(echo "$line" | sed -n 's/.* same \([01]\)$/\1/p')
  if [ "$id" != "${ids[$i]}" ]; then
    echo "FAILED: notification $((i + 1)): expected ${ids[$i]}, the client took: $line"; bad=$((bad + 1)); continue
  fi
  if [ "${expect[$i]}" = same ]; then
    [ "$same" = 1 ] || { echo "FAILED: notification $((i + 1)) (${ids[$i]}, line $((i + 1)) of the file) changed the table: ${states[$i]:-}"; bad=$((bad + 1)); }
  else
    if [ "$same" != 0 ] || ! echo "${states[$i]:-}" | grep -qE "${expect[$i]}"; then
      echo "FAILED: notification $((i + 1)) (${ids[$i]}) expected /${expect[$i]}/: $line ${states[$i]:-}"; bad=$((bad + 1))
    fi
  fi
done
[ "$bad" = 0 ] ; check $? "all $injected injected notifications did what they should ($bad did not)"
grep -q "^inject line=$injected " "$log" ; check $? "the server sent all $injected lines"
for id in 201160 201210 211040 211080 211090 221050 221160 221170 221175 221200 225100 225105 225110 400104 400105 400106 400107 400109; do
  printf '%s\n' "${ids[@]}" | grep -qx "$id" ; check $? "notification $id injected"
done
conn=$(grep -m1 '^in .*id=200110 ' "$log" | sed -n 's/^in  *conn=\([0-9]*\) .*/\1/p')
grep -q "^in  *conn=$conn .*id=221052 " "$log" ; check $? "the look pop-up's answer went to the server"
grep -q "^in  *conn=$conn .*id=400107 " "$log" ; check $? "the quit pop-up's answer went to the server"

# Still connected: a real hand, hosted, to its result.
mark=$(out client | grep -c "^result closed")
send_cmd start
wait_for client "^play phase" 60 ; check $? "the real hand started and reached its play phase"
send_cmd host
for _ in $(seq 1200); do [ "$(out client | grep -c '^result closed')" -gt "$mark" ] && break; sleep 0.1; done
[ "$(out client | grep -c '^result closed')" -gt "$mark" ] ; check $? "the real hand ended with its result dialog"
plays=$(grep -c "^in  *conn=$conn .*id=221080 " "$log")
[ "$plays" -gt 0 ] ; check $? "the client played in the real hand ($plays plays)"
results=$(grep -c "^out conn=$conn .*id=211080 " "$log")
injected_results=$(grep -c "^inject line=.* id=211080 " "$log")
[ $((results - injected_results)) = 1 ] ; check $? "the server's own result came after the injected ones"
send_cmd close
wait "${pids[0]}"
pids=()
echo "client:"; out client | grep -v "^state \|^ntf " | tail -40
hall_log client | grep -q "client ended: exit code 0; exit report kind=2" ; check $? "the client closed with its exit report"
for f in notify_idle notify_play notify_result notify_look_popup notify_quit_popup; do
  [ -s "${YAT_SCREENSHOT_DIR#Z:}/$f.png" ] ; check $? "screenshot $f.png"
done
if [ "$failures" = 0 ]; then echo "e2e_notify: passed"; else echo "e2e_notify: $failures FAILED"; fi
