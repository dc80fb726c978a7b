#!/usr/bin/env bash
# The table's roads off the plain hand, with the real client (kobu_hand.cpp)
# started by the stand-in hall against the stand-in server:
#   expire  the client never acts: its own clock runs out, it plays for
#           itself and hosting comes on, and the hand goes on to its result
#   table   the client's first lead is a throw the server corrects; in the
#           second hand a play the server refuses and a table fetch it refuses
#           too restart the client; the copy comes back through the hall,
#           rejoins, finds the table as it was and plays the hand out
# Screenshots kobu_table_*.png.
#   kobu_table.sh SERVER CLIENT.exe HALL.exe
set -u
move_seconds=4
server_args=(--auto-delay-ms 150 --move-seconds $move_seconds --bottom-seconds $move_seconds --call-seconds 2
  --grace-ms 8000 --seed 11 --log-time 1)
source "$(cd "$(dirname "$0")" && pwd)/../../../framework/tests/frame/hall_run_env.sh"
source "$here/hand_run_lib.sh"
install_client_files


run() {  # run NAME MODE PORT [hall options]: the hall and its client, to their end
  local name=$1 mode=$2 p=$3
  shift 3
  : >"$work/$name.raw"
  YAT_HAND_MODE=$mode YAT_FRAME_OUT="$winwork\\$name.raw" "$root/scripts/wine-run.sh" "$work/kobu_hall.exe" \
    --client "$winwork\\kobu.exe" --log "$winwork\\$name-hall.log" --port "$p" --timeout-seconds 300 \
    --title "升级 第1桌" "$@" >"$work/$name.wine" 2>&1
}
count() { grep -c "$1" "$2"; }  # count PATTERN FILE

# ---- expire ----
run expire expire "$port"
cp "$log" "$work/expire.server"
s=$work/expire.server
echo "client (expire):"; out expire | grep -v "^sound"
echo "hall (expire):"; hall_log expire | tail -3
conn=$(client_conns "$s" | head -1)
plays=$(count "^in  *conn=$conn .*id=221080 " "$s")
tricks=$(count "^out conn=$conn .*id=211090 " "$s")
told=$(count "^out conn=$conn .*kind=1 .*id=221170 " "$s")
echo "server (expire): connection $conn, plays $plays, tricks $tricks, plays told to the client $told"
out expire | grep -q "^game start" ; check $? "expire: the hand started"
first=$(out expire | grep -m1 "^own move")
echo "$first" | grep -Eq "^own move hand (39 -> 38|45 -> 39) hosted 1" ; check $? "expire: the client's first move came from its own expiry and switched hosting on ($first)"
! out expire | grep -q "^played\|^hosted" ; check $? "expire: nothing was clicked or pressed"
# The client's first move goes out once its clock has run out: at least
# (seconds - 1) after its turn began (the last notice before it).
gap=$(awk -v c="conn=$conn" '
  $2 == c && $1 == "out" && / kind=1 / && / id=(221170|225110|225105) / { t = $NF; sub(/ms=/, "", t) }
  $2 == c && $1 == "in" && / id=(221080|225005) / { n = $NF; sub(/ms=/, "", n); print n - t; exit }' "$s")
[ -n "$gap" ] && [ "$gap" -ge $(((move_seconds - 1) * 1000)) ] ; check $? "expire: the first move waited for the clock ($gap ms)"
[ "$tricks" -gt 0 ] && [ "$plays" = "$tricks" ] ; check $? "expire: the client played once in each of the $tricks tricks"
[ "$told" = $((3 * tricks)) ] ; check $? "expire: the server never played for the client's chair"
replies=$(play_replies "$s" "$conn" | sort | uniq -c | tr '\n' ' ')
echo "$replies" | grep -Eq "^ *$plays 10 $" ; check $? "expire: every play was accepted ($replies)"
out expire | grep -q "^result shown hand 0 showing 1" ; check $? "expire: the hand reached its result"
[ "$(count "^in  *conn=$conn .*id=201160 " "$s")" = 2 ] ; check $? "expire: the next hand's ready went out"

# ---- table: the corrected throw, the restart and the rejoin ----
"$server" --port 0 --log 1 --auto-delay-ms 150 --move-seconds 30 --bottom-seconds 30 --call-seconds 2 \
  --grace-ms 60000 --seed 11 --refuse 221080:1:6 --refuse 221080:2:3 --refuse 201140:2:1 --offline-delay-ms 60000 \
  >"$work/table.server" 2>&1 &
tpid=$!
pids+=($tpid)
tport=$(yat_listening_port "$work/table.server" "$tpid") || { echo "FAILED: the table server did not start"; exit 1; }
run table table "$tport" --restarts 1
s=$work/table.server
echo "client (table):"; out table | grep -v "^sound"
echo "hall (table):"; hall_log table | grep -v "^.\{20\}sent kind"
conns=($(client_conns "$s"))
echo "server (table): connections ${conns[*]}"
c1=${conns[0]:-x}
c2=${conns[1]:-x}
out table | grep -q "^throw tried" ; check $? "table: the client led a throw"
corr=$(awk -v c="conn=$c1" '$1 == "out" && $2 == c && / kind=2 / && / id=221100 / { sub(/.* len=/, ""); sub(/ .*/, ""); print; exit }' "$s")
[ -n "$corr" ] ; check $? "table: the server corrected the throw (RC_PLAY_CORRECTED)"
n=$(( (${corr:-20} - 20) / 4 ))
again=$(awk -v c="conn=$c1" '$1 == "out" && $2 == c && / id=221100 / { w = 1; next }
  w && $1 == "in" && $2 == c && / id=221080 / { sub(/.* len=/, ""); sub(/ .*/, ""); l = $0; w = 2; next }
  w == 2 && $1 == "out" && $2 == c && / kind=2 / { sub(/.* id=/, ""); sub(/ .*/, ""); print l, $0; exit }' "$s")
[ "$again" = "$((104 + 4 * n)) 10" ] ; check $? "table: the $n corrected cards were sent again and accepted ($again)"
out table | sed -n '/^throw tried/,/^throw played/p' | grep -q "^sound 2005" ; check $? "table: the correction played sound 2005"
out table | grep -m1 "^throw played" | grep -Eq "^throw played $n of [0-9]+, hand ([0-9]+) -> " ; check $? "table: the board shows the $n corrected cards as my play"
th=$(out table | grep -m1 "^throw played" | sed -n 's/^throw played [0-9]* of [0-9]*, hand \([0-9]*\) -> \([0-9]*\),.*/\1 \2/p')
[ -n "$th" ] && [ $(( $(echo "$th" | cut -d' ' -f1) - $(echo "$th" | cut -d' ' -f2) )) = "$n" ] ; check $? "table: only the corrected cards left my hand ($th)"
# A refused play in the first hand: the table is fetched again and the
# client plays on from it.
grep -q "^refused for the test: id=221080 hand 1" "$s" ; check $? "table: the server refused a play of the first hand"
fetched=$(awk -v c="conn=$c1" '/^refused for the test: id=221080 hand 1/ { r = 1; next }
  r && $1 == "in" && $2 == c && / id=201140 / { w = 1; next }
  w && $1 == "out" && $2 == c && / kind=2 / { sub(/.* id=/, ""); sub(/ .*/, ""); print; exit }' "$s")
echo "table: the reply to the table data after the first refusal: $fetched"
[ "$fetched" = 10 ] ; check $? "table: after the refused play the table data came (RC_OK)"
rtrick=$(server_trick "$s" "$c1")
line=$(out table | grep -m1 "^play refused, table fetched again")
echo "table: server's trick [$rtrick], $line"
echo "$line" | grep -q "clock seat 3 trick${rtrick}$" ; check $? "table: the board was restored with the server's trick and my turn"
grep -q "^refused for the test: id=221080 hand 2" "$s" ; check $? "table: the server refused a play of the second hand"
awk -v c="conn=$c1" '$1 == "in" && $2 == c && / id=221080 / { p = NR } $1 == "in" && $2 == c && / id=201140 / && p { f = 1 } END { exit !f }' "$s" ; check $? "table: the refused play was followed by the table data request"
grep -q "^refused for the test: id=201140 hand 2" "$s" ; check $? "table: the table data was refused too"
last=$(out table | sed -n 's/^restarting, last state: //p')
[ -n "$last" ] ; check $? "table: the client restarted itself"
hall_log table | grep -Eq "client restarted, process [0-9]+: \"[^\"]*\|0\|1\|[^|]*\|$tport\"" ; check $? "table: the hall saw the restart's hand-over line (fields 8 = 0, 9 = 1)"
out table | grep "^command line" | sed -n 2p | grep -q "|0|1|" ; check $? "table: the new copy runs with the restart line"
[ "$c2" != x ] ; check $? "table: the new copy entered the server again"
grep -q "^in  *conn=$c2 .*id=400103 len=32" "$s" ; check $? "table: the rejoined client sent the resume"
restored=$(out table | sed -n 's/^rejoined 1 restored: //p')
echo "before: $last"
echo "after:  $restored"
echo "$last" | grep -Eq "played [0-3]: [0-9]" ; check $? "table: the refused play came while the trick had cards on the table"
[ -n "$restored" ] && [ "$restored" = "$last" ] ; check $? "table: cards, played cards, points and the history came back as they were"
strick=$(server_trick "$s" "$c2")
ctrick=$(out table | sed -n 's/^rejoined trick//p' | tr -d '\r')
echo "table: server's trick [$strick], board [$ctrick]"
[ -n "$strick" ] && [ "$strick" = "$ctrick" ] ; check $? "table: the rejoined board shows the server's trick"
echo "$restored" | grep -q '| hand 1 .* column "' ; check $? "table: the score board holds the first hand"
out table | grep -q "^rejoined clock seat 3 running 1 play phase 1 start shown 0" ; check $? "table: the rejoined client's turn runs in the play phase"
sed -n "/^rejoined/,\$p" <(out table) | grep -q "^result shown hand 0" ; check $? "table: the rejoined client played the hand to its result"
hall_log table | tail -2 | grep -q "exit report" ; check $? "table: the copy ended with its exit report"

for f in kobu_table_corrected kobu_table_rejoin; do
  [ -s "${YAT_SCREENSHOT_DIR#Z:}/$f.png" ] ; check $? "screenshot $f.png"
done
if [ "$failures" = 0 ]; then echo "kobu_table: passed"; else echo "kobu_table: $failures FAILED"; fi
