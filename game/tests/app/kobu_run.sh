#!/usr/bin/env bash
# The game's program end to end: the host build's stand-in server, the
# stand-in hall and the client (kobu_run.cpp, the game's application with
# its test steps) as kobu.exe in a scratch folder with the skin engine, the
# skins and kobu.ini ([GAMESET] Silence=1, RejectKanPaiAsk=07). The client
# enters, sends ready, gets the game start from the server (three automatic
# chairs) and deals, then closes as a player. Checks what the client, the
# server and the hall logged, and the options written back. Then the
# program itself (kobu.exe, no test steps) is started by the hall, enters,
# and ends by itself when the hall goes away.
#   kobu_run.sh SERVER CLIENT.exe HALL.exe PRODUCT.exe
set -u
server=$1
client=$2
hallexe=$3
product=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
: "${WINEPREFIX:?WINEPREFIX must be set}"
source "$root/scripts/wine-env.sh"
source "$root/framework/tests/frame/hall_run_env.sh"

clientdir=$(dirname "$client")
cp "$clientdir/qmSkin.dll" "$work/"
cp -r "$clientdir/skins" "$work/"
# The hall's folder (the scratch folder) holds the card pictures.
cp "$(dirname "$hallexe")/jncardres.dll" "$work/"
printf '[GAMESET]\r\nSilence=1\r\nRejectKanPaiAsk=07\r\n' >>"$work/kobu.ini"

: >"$work/run.raw"
YAT_FRAME_OUT="$winwork\\run.raw" "$root/scripts/wine-run.sh" "$work/kobu_hall.exe" --client "$winwork\\kobu.exe" \
  --log "$winwork\\hall.log" --port "$port" --timeout-seconds 90 --title "升级 第1桌" >"$work/run.wine" 2>&1
out() { iconv -f GB18030 -t UTF-8 "$work/run.raw" 2>/dev/null; }
hall_log() { iconv -f GB18030 -t UTF-8 "$work/hall.log" 2>/dev/null; }
echo "client:"; out | grep -v "^sound asked 2000 "
echo "hall:"; hall_log | tail -4
echo "server:"; grep -E 'id=(200110|201160|211040|225000|201120) ' "$log" | head -20

out | grep -q "^started 1 silence 1 reject 7" ; check $? "the options were read: Silence 1, RejectKanPaiAsk 7"
out | grep -q "^window zoomed 1 title 升级 第1桌" ; check $? "the window is maximised with the hand-over's title"
out | grep -q "^enter param 0" ; check $? "the enter-game parameter is 0"
out | grep -q "^entered" ; check $? "the client entered the game"
grep -q 'in .*id=200110 ' "$log" ; check $? "the server got the enter request"
out | grep -q "^ready sent 1" ; check $? "the ready request went out"
grep -q 'in .*id=201160 len=32' "$log" ; check $? "the server got the 32-byte ready request"
grep -q 'out .*id=211040 ' "$log" ; check $? "the server sent the game start"
out | grep -q "^game start calling 1" ; check $? "the game start reached the table in the calling phase"
out | grep -q "^dealing 1" ; check $? "the deal animation ran"
out | grep -q "^deal finished 1 cards 156 deck 0 own hand 39 call timer 1" ; check $? "the deal ended after 156 cards, 39 in the own hand, the call timer armed"
out | grep -q "^call window closed after [45][0-9][0-9][0-9] ms" ; check $? "the call window closed after the game's 5 seconds"
grep -q 'in .*id=225000 len=48' "$log" ; check $? "the call window's end sent the pass"
grep -A3 'in .*id=225000 len=48' "$log" | grep -q 'out .*kind=2 .*id=10 ' ; check $? "the pass was a waited request, answered"
out | grep -q "^sound asked 2001 mode 4" ; check $? "a synchronous sound was asked for"
! out | grep -q "^sound played" ; check $? "Silence: no sound was played"
grep -q 'in .*id=201120 ' "$log" ; check $? "closing sent the leave request"
hall_log | grep -q "client ended: exit code 0; exit report kind=2 code=[1-9]" ; check $? "the hall got the exit report"
out | grep -q "^exit silence 1 reject 7" ; check $? "the client ended"
ini=$(tr -d '\r' <"$work/kobu.ini")
echo "$ini" | grep -qx "Silence=1" ; check $? "Silence written back as 1"
echo "$ini" | grep -qx "RejectKanPaiAsk=7" ; check $? "RejectKanPaiAsk 07 written back as 7"

# ---- the program itself ----
# Its options start missing: it writes them back when it ends.
mark=$(wc -l <"$log")
cp "$product" "$work/kobu.exe"
printf '[SERVER]\r\nKey=%s\r\n[HALL]\r\nKey=0102030405060708090a0b0c0d0e0f10\r\n' "$key" >"$work/kobu.ini"
"$root/scripts/wine-run.sh" "$work/kobu_hall.exe" --client "$winwork\\kobu.exe" --log "$winwork\\product-hall.log" \
  --port "$port" --timeout-seconds 60 --then quit --then-delay-ms 4000 >"$work/product.wine" 2>&1
# The hall is gone: the client ends by itself within its hall check.
for _ in $(seq 300); do
  grep -q "^RejectKanPaiAsk=" "$work/kobu.ini" && break
  sleep 0.1
done
product_lines() { sed -n "$((mark + 1)),\$p" "$log"; }
echo "server (kobu.exe):"; product_lines | grep -E "id=(200110|201120) "
product_lines | grep -q 'in .*id=200110 ' ; check $? "kobu.exe entered the game"
ini=$(tr -d '\r' <"$work/kobu.ini")
echo "$ini" | grep -qx "Silence=0" && echo "$ini" | grep -qx "RejectKanPaiAsk=0" ; check $? "kobu.exe ended once the hall was gone and wrote its missing options as 0"
! product_lines | grep -q 'in .*id=201120 ' ; check $? "kobu.exe sent no leave request without the hall"

if [ "$failures" = 0 ]; then echo "kobu_run: passed"; else echo "kobu_run: failed"; fi
exit "$failures"
