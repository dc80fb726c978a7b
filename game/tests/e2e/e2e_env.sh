# What the scripts of this folder share, sourced with their arguments
# (SERVER CLIENT.exe HALL.exe): framework/tests/frame/hall_run_env.sh, then
# the stand-in server started again with the injection file $inject (empty)
# and the options in e2e_server_args, on $port; $clientdir, the client's
# build folder (skin engine, skins); the card DLL in the hall's folder.
set -u
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../../framework/tests/frame/hall_run_env.sh"
kill "$server_pid" 2>/dev/null
wait "$server_pid" 2>/dev/null
inject=$work/inject.txt
: >"$inject"
"$server" --port 0 --log 1 --inject "$inject" "${e2e_server_args[@]}" >"$log" 2>&1 &
server_pid=$!
port=$(yat_listening_port "$log" "$server_pid") || { echo "FAILED: the server did not start"; exit 1; }
clientdir=$(dirname "$client")
cp "$(dirname "$hallexe")/jncardres.dll" "$work/"
