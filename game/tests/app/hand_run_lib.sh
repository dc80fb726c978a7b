# What the scripts that run the real client against the stand-in server
# share (kobu_hand.sh, kobu_table.sh), sourced after hall_run_env.sh.
# install_client_files: the skin engine, the skins and the card pictures
# beside the client in $work, its sounds off.
install_client_files() {
  local clientdir
  clientdir=$(dirname "$client")
  cp "$clientdir/qmSkin.dll" "$work/"
  cp -r "$clientdir/skins" "$work/"
  cp "$(dirname "$hallexe")/jncardres.dll" "$work/"
  printf '[GAMESET]\r\nSilence=1\r\n' >>"$work/kobu.ini"
}
# Readers of the server's log (--log 1):
# client_conns LOG: the connections that entered the game (sent 200110), in order.
client_conns() { sed -n 's/^in  *conn=\([0-9]*\) .*id=200110 .*/\1/p' "$1"; }
# play_replies LOG CONN: the reply codes of the plays that connection sent, one a line.
play_replies() {
  awk -v c="conn=$2" '$1 == "in" && $2 == c && / id=221080 / { wait = 1; next }
    wait && $1 == "out" && $2 == c && / kind=2 / { sub(/.* id=/, ""); sub(/ .*/, ""); print; wait = 0 }' "$1"
}
# server_trick LOG CONN: the current trick of the last snapshot the server
# gave that connection, as " CHAIR:card,card" by chair with the cards in order.
server_trick() {
  local play
  for play in $(sed -n "s/^trick conn=$2 current=[0-9-]*//p" "$1" | tail -1 | tr -d '\r'); do
    echo "${play%%:*}:$(echo "${play#*:}" | tr , '\n' | sort -n | paste -sd, -)"
  done | sort | tr '\n' ' ' | sed 's/^/ /; s/ $//'
}
