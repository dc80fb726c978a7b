#!/usr/bin/env bash
# A whole hand of the real client (kobu_hand.cpp) started by the stand-in
# hall against the stand-in server with three automatic chairs and short
# seconds: once hosted (the client plays by itself), once driven by the
# buttons' commands and mouse messages at the cards. Each run must play
# from the deal to the result with every play of the client accepted, get
# the result, and send the next hand's ready. Screenshots kobu_hand_*.png.
#   kobu_hand.sh SERVER CLIENT.exe HALL.exe
set -u
server_args=(--auto-delay-ms 150 --move-seconds 6 --bottom-seconds 6 --call-seconds 2 --grace-ms 4000 --seed 11)
source "$(cd "$(dirname "$0")" && pwd)/../../../framework/tests/frame/hall_run_env.sh"
source "$here/hand_run_lib.sh"
install_client_files

run() {  # run NAME MODE
  local mark
  mark=$(wc -l <"$log")
  : >"$work/$1.raw"
  YAT_HAND_MODE=$2 YAT_FRAME_OUT="$winwork\\$1.raw" "$root/scripts/wine-run.sh" "$work/kobu_hall.exe" \
    --client "$winwork\\kobu.exe" --log "$winwork\\$1-hall.log" --port "$port" --timeout-seconds 240 \
    --title "升级 第1桌" >"$work/$1.wine" 2>&1
  sed -n "$((mark + 1)),\$p" "$log" >"$work/$1.server"
}
# The client's connection in a run's server log: the one that sent 200110.
client_conn() { client_conns "$work/$1.server" | head -1; }
for name in hosted buttons; do
  run "$name" "$name"
  echo "client ($name):"; out "$name" | grep -v "^sound"
  echo "hall ($name):"; hall_log "$name" | tail -3
  s=$work/$name.server
  conn=$(client_conn "$name")
  plays=$(grep -c "^in  *conn=$conn .*id=221080 " "$s")
  tricks=$(grep -c "^out conn=$conn .*id=211090 " "$s")
  echo "server ($name): connection $conn, plays sent $plays, tricks $tricks, replies: $(play_replies "$work/$name.server" "$conn" | sort | uniq -c | tr '\n' ' ')"
  out "$name" | grep -q "^start pressed, start shown 0" ; check $? "$name: the start button sent the ready and went"
  grep -q "^in  *conn=$conn .*id=201160 len=32" "$s" ; check $? "$name: the server got the ready"
  out "$name" | grep -q "^game start" ; check $? "$name: the hand started"
  out "$name" | grep -q "^play phase" ; check $? "$name: the hand reached the play phase"
  [ "$tricks" -gt 0 ] && [ "$plays" = "$tricks" ] ; check $? "$name: the client played once in each of the $tricks tricks"
  [ "$(play_replies "$work/$name.server" "$conn" | grep -cvx 10)" = 0 ] && [ "$(play_replies "$work/$name.server" "$conn" | wc -l)" = "$plays" ] ; check $? "$name: every play of the client was accepted (RC_OK)"
  grep -q "out .*id=211080 " "$s" ; check $? "$name: the server sent the result"
  out "$name" | grep -q "^result shown hand 0 showing 1" ; check $? "$name: the result dialog was shown over an empty hand"
  out "$name" | grep -q "^result closed .* start shown 1 idle 1" ; check $? "$name: after the dialog the table is idle with the start button"
  sb=$(out "$name" | sed -n 's/^score board cards \([0-9]*\) defenders \([0-9]*\) points \([0-9]*\) .*/\1 \2 \3/p')
  [ -n "$sb" ] && [ "$(echo "$sb" | cut -d' ' -f1)" = "$(echo "$sb" | cut -d' ' -f2)" ] ; check $? "$name: the score board holds the defenders' captured point cards ($sb)"
  if [ -n "$sb" ] && [ "$(echo "$sb" | cut -d' ' -f2)" -gt 0 ]; then
    [ "$(echo "$sb" | cut -d' ' -f3)" -gt 0 ] ; check $? "$name: the score board counts their points"
  fi
  out "$name" | grep -q "^score board .* hand [0-9]* column 1 scores set [1-4]" ; check $? "$name: the score board's history shows the hand"
  [ "$(grep -c "^in  *conn=$conn .*id=201160 " "$s")" = 2 ] ; check $? "$name: the next hand's ready went out"
done
out hosted | grep -q "^hosted 1" ; check $? "hosted: hosting switched on by its button"
! out hosted | grep -q "^played" ; check $? "hosted: no play was clicked"
out buttons | grep -q "^illegal selection [0-9]* cards legal 0 play enabled 0" ; check $? "buttons: an illegal selection was refused here"
! out buttons | grep "^played" | grep -qv "legal 1" ; check $? "buttons: every clicked play was legal"
cplays=$(out buttons | grep -c "^played")
bconn=$(client_conn buttons)
# The last trick may go without a click (the player before me had played
# his last card): at most one play more than the clicked ones.
bplays=$(grep -c "^in  *conn=$bconn .*id=221080 " "$work/buttons.server")
[ "$cplays" -ge $((bplays - 1)) ] && [ "$cplays" -le "$bplays" ] ; check $? "buttons: the server got the clicked plays ($cplays clicked, $bplays sent)"
if out buttons | grep -q "^called suit"; then
  out buttons | grep -q "^bury selected 6 enabled 1" ; check $? "buttons: six clicked cards enabled the bury"
  grep -q "^in  *conn=$bconn .*id=225005 len=160" "$work/buttons.server" ; check $? "buttons: the bury went out"
fi
# A server that takes plays but never answers them: the client's play times
# out, the table is fetched again and the board restored from it.
"$server" --port 0 --log 1 "${server_args[@]}" --no-reply 221080 >"$work/resync.server" 2>&1 &
rpid=$!
pids+=($rpid)
if rport=$(yat_listening_port "$work/resync.server" "$rpid"); then
  : >"$work/resync.raw"
  YAT_HAND_MODE=resync YAT_FRAME_OUT="$winwork\\resync.raw" "$root/scripts/wine-run.sh" "$work/kobu_hall.exe" \
    --client "$winwork\\kobu.exe" --log "$winwork\\resync-hall.log" --port "$rport" --timeout-seconds 120 \
    >"$work/resync.wine" 2>&1
fi
echo "client (resync):"; out resync | grep -v "^sound"
rconn=$(client_conn resync)
awk -v c="conn=$rconn" '$1 == "in" && $2 == c && / id=221080 / { p = 1 } p && $1 == "in" && $2 == c && / id=201140 / { f = 1 } END { exit !f }' \
  "$work/resync.server" ; check $? "resync: the unanswered play was followed by the table data request"
out resync | grep -q "^restored hand 38 play phase 1" ; check $? "resync: the board was restored from the table data"
out resync | grep -q "^restored .* hosted 1 host off shown 1" ; check $? "resync: still hosted, with the button that ends it"
# The trick on the board after the queued notices: the server's, as its
# table data had it.
strick=$(server_trick "$work/resync.server" "$rconn")
ctrick=$(out resync | sed -n 's/^restored trick//p' | tr -d '\r')
echo "resync: server's trick [$strick], board [$ctrick]"
grep -q "^trick conn=$rconn " "$work/resync.server" && [ "$strick" = "$ctrick" ] ; check $? "resync: the board shows the table data's trick"

for f in kobu_hand_deal kobu_hand_play kobu_hand_result kobu_hand_result_table kobu_hand_buttons_play kobu_hand_resync; do
  [ -s "${YAT_SCREENSHOT_DIR#Z:}/$f.png" ] ; check $? "screenshot $f.png"
done
if [ "$failures" = 0 ]; then echo "kobu_hand: passed"; else echo "kobu_hand: $failures FAILED"; fi
