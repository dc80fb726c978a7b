#!/usr/bin/env bash
# The main window on one screen size (frame_main.cpp as kobu.exe, started by
# the stand-in hall against the host build's stand-in server): the panes and
# their sizes, the dialog bar, the rules page's address, the resize rule,
# and closing during a hand: the quit dialog twice (a second close while it
# is open ignored, each request counted), then the countdown box left alone
# for its seconds (the game stays), then leaving. With FORBID=1 the room
# forbids leaving: the OK-only box. Screenshots frame_*_<screen>.png.
#   frame_main.sh SERVER CLIENT.exe HALL.exe WIDTHxHEIGHT [FORBID]
set -u
size=$4
forbid=${5:-0}
export YAT_WINE_DESKTOP=$size
source "$(cd "$(dirname "$0")" && pwd)/../../../framework/tests/frame/hall_run_env.sh"
width=${size%x*}

clientdir=$(dirname "$client")
cp "$clientdir/qmSkin.dll" "$work/"
cp -r "$clientdir/skins" "$work/"
cp "$(dirname "$hallexe")/jncardres.dll" "$work/"
printf '[GAMESET]\r\nSilence=1\r\n' >>"$work/kobu.ini"
options=0
[ "$forbid" = 1 ] && options=16384
# The player at chair 2 is unwelcome; one looker-on watches the own chair.
printf '[ROOM]\r\nOptions=%d\r\n[TABLE]\r\nPlayers=4\r\nLookersOn=1\r\n[PLAYER2]\r\nUnwelcomeMark=1\r\n' "$options" \
  | iconv -f UTF-8 -t GB18030 >"$work/table.ini"

hall run --table "$winwork\\table.ini" --timeout-seconds 150 --title "升级 第1桌" --then show:1002 --then show:2001
hallpid=${pids[0]}
for _ in $(seq 1500); do kill -0 "$hallpid" 2>/dev/null || break; sleep 0.1; done
show run
echo "server:"; grep -E 'id=(200110|201120|201160|211040|400106) ' "$log" | head -12

# Screenshots under the screen's name.
shots=${YAT_SCREENSHOT_DIR:-}
shots=${shots#Z:}
suffix=
[ "$forbid" = 1 ] && suffix=_forbidden
if [ -n "$shots" ]; then
  for f in "$shots"/frame_entered.png "$shots"/frame_hand.png "$shots"/frame_quit_dialog.png \
    "$shots"/frame_countdown_box.png "$shots"/frame_settings.png; do
    [ -f "$f" ] && mv "$f" "${f%.png}_${size}${suffix}.png"
  done
fi

small=0
[ "${size#*x}" -le 600 ] && small=1
table=$((width * 13 / 18 + small * 60))
out run | grep -q "^started 1 screen ${size} small ${small}" ; check $? "the client started on a ${size} screen (small ${small})"
out run | grep -q "^entered" ; check $? "the client entered the game"
out run | grep -q "^popup sound 1" ; check $? "the client carries the pop-up sound of the quit dialog"
out run | grep -q "^bar id 141 height [1-9][0-9]* skin button 1" ; check $? "the dialog bar 141 is there with the skin button"
out run | grep -q "^row 0 COperateView2 50" ; check $? "row 0: the operation panel, 50 high"
out run | grep -q "^row 1 CTableView2 150" ; check $? "row 1: the score board, 150 high"
out run | grep -q "^row 2 CPlayerView $([ $small = 1 ] && echo 120 || echo 200)" ; check $? "row 2: the player list"
out run | grep -q "^row 3 CChatView " ; check $? "row 3: the chat pane"
if [ "$width" -gt 800 ]; then
  # The frame's borders lie off the screen: 0.75 x the screen's width.
  out run | grep -q "^layout entered zoomed 1 frame [0-9]* table $((width * 3 / 4)) " ; check $? "maximised: the table column is 0.75 x ${width}"
  out run | grep -q "^layout narrow zoomed 0 frame 600 table [0-9]* right 0" ; check $? "a frame narrower than 0.85 x the screen gives the table the whole width"
  out run | grep -q "^layout maximised zoomed 1 frame [0-9]* table $((width * 3 / 4)) " ; check $? "maximised again: 0.75 x ${width}"
else
  out run | grep -q "^layout entered zoomed 1 frame [0-9]* table ${table} " ; check $? "a ${width}-wide screen: the table column stays at ${table}"
fi
out run | grep -Eq "^skin menu right ${width} screen ${width} top ([0-9]+) button bottom \1$" ; check $? "the bar's skin button opens the skin menu under it at the screen's right edge"
out run | grep -q "^open url http://www.example.com/rules/kobu.html" ; check $? "the rules page's address went to OpenUrl"
out run | grep -Eq "^info card shown 1 user 2001 right ([0-9-]+) players left ([0-9-]+) top ([0-9-]+) table top \3 watching 玩家1$" ; check $? "the details card: shown, refilled for the looker-on with the watched name, top at the table's top"
card=$(out run | sed -n 's/^info card shown 1 .* right \([0-9-]*\) players left \([0-9-]*\) .*/\1 \2/p')
[ -n "$card" ] && [ $(( ${card#* } - ${card% *} )) = 5 ] ; check $? "the details card's right edge is 5 pixels left of the player list ($card)"
out run | grep -q "^look request short 0" ; check $? "a short look request is dropped"
out run | grep -q "^look request 1" ; check $? "a look request shows the pop-up"
out run | grep -q "^look request unwelcome 1" ; check $? "an unwelcome watcher's look request shows nothing"
out run | grep -q "^look request refused 1" ; check $? "with RejectKanPaiAsk set a look request shows nothing"
out run | grep -q "^quit request short 0" ; check $? "a short quit request is dropped"
out run | grep -q "^quit request 1" ; check $? "another player's quit request shows the pop-up"
out run | grep -q "^quit request reason 有事先走" ; check $? "the pop-up shows the reason"
out run | grep -q "^settings shown quiet 1 reject 0" ; check $? "the settings dialog opens with the options"
out run | grep -q "^settings ok silence 1 reject 1 colour 16512" ; check $? "OK stores the options and the banker-mark colour"
out run | grep -q "^settings shown quiet 1 reject 1" ; check $? "the dialog shows the stored options"
out run | grep -q "^settings cancel silence 1 reject 1" ; check $? "Cancel changes nothing"
grep -q 'in .*id=201160 ' "$log" ; check $? "the start button sent the ready request"
out run | grep -q "^trump decided" ; check $? "the trump was decided"
out run | grep -q "^enter focus in chat input 1" ; check $? "Enter on the table moves the focus into the chat input"
if [ "$small" = 0 ]; then
  out run | grep -q "^bubble chair 1 '你好啊<c=255>'" ; check $? "a table chat line shows in a bubble without its reset tags"
else
  out run | grep -q "^bubble chair 1 ''" ; check $? "no bubbles on a small screen"
fi
out run | grep -q "^bubble chair 2 ''" && out run | grep -q "^bubble chair 3 ''" ; check $? "no bubble for a face, an empty text, another sender or a short body"
chat() { out run | grep -c "^chat| .*$1"; }
[ "$(chat '【第1局】基础分')" = 1 ] ; check $? "chat: the hand's number and base score"
[ "$(chat '已经开始')" = 1 ] ; check $? "chat: the own ready"
[ "$(chat '叫主：')" = 1 ] ; check $? "chat: the trump caller and the banker"
[ "$(chat '游戏已进入系统托管状态')" = 1 ] && [ "$(chat '系统托管终止')" = 1 ] ; check $? "chat: hosting on and off"
[ "$(chat '你好<>啊')" = 1 ] || [ "$(chat '你好啊')" = 1 ] ; check $? "chat: the table chat line"
[ "$(chat '玩家2请求退出')" = 1 ] ; check $? "chat: another player's quit request"
[ "$(chat '玩家1请求退出')" = 2 ] ; check $? "chat: the own two quit requests"
[ "$(chat '玩家3答应玩家1的退出请求')" = 1 ] && [ "$(chat '玩家4拒绝玩家1的退出请求')" = 1 ] ; check $? "chat: the quit answers (a short one dropped)"
out run | grep -q "^quit dialog ask button 请求退出(2) enabled 1" ; check $? "closing during the hand opens the quit dialog (2 requests left)"
out run | grep -q "^quit dialog ask button 请求退出(1) enabled 1" ; check $? "the second time the dialog has 1 request left"
[ "$(out run | grep -c '^second close dialogs 1')" = 2 ] ; check $? "a second close while the dialog is open is ignored"
out run | grep -q "^quit dialog closed window 1 requests 1" ; check $? "asking the others closes the dialog; the game stays; one request counted"
out run | grep -q "^quit dialog closed window 1 requests 2" ; check $? "two requests counted"
[ "$(grep -c 'in .*id=400106 ' "$log")" = 2 ] ; check $? "the server got two quit requests"
if [ "$forbid" = 1 ]; then
  out run | grep -q "^box text 生命不息，战斗不止，请继续游戏。" ; check $? "after two requests in a room that forbids leaving: the OK-only box"
else
  out run | grep -q "^box text 游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？" ; check $? "after two requests: the forced-quit question box"
fi
out run | grep -q "^boxes 1 quit dialogs 0" ; check $? "no quit dialog after two requests"
out run | grep -q "^second close boxes 1" ; check $? "a second close while the box is open is ignored"
out run | grep -q "^box gone after [4-7][0-9][0-9][0-9] ms window 1" ; check $? "the box left alone ends after its 5 seconds and the game stays"
if [ "$forbid" = 1 ]; then
  out run | grep -q "^box text 玩家3 已经强行退出，游戏结束。(扣除500两,30分)" ; check $? "another player's forced exit: who and what it cost"
  out run | grep -q "^player left box closed window 1" ; check $? "after the box the window is closed by a posted WM_CLOSE"
else
  out run | grep -q "^leaving" ; check $? "the box answered with OK"
  grep -q 'in .*id=201120 ' "$log" ; check $? "leaving sent the leave request"
fi
out run | grep -q "^exit" ; check $? "the client ended"

# This run's Wine session (its own prefix) ends with it.
"$yat_wineserver" -k >/dev/null 2>&1
"$yat_wineserver" -w >/dev/null 2>&1

[ "$failures" = 0 ] && echo "frame_main: passed" || echo "frame_main: $failures FAILED"
