#!/usr/bin/env bash
# Installs the packages from build-deb/ (scripts/package.sh) on this machine with apt-get, checks
# the installed programs as a user meets them, and removes them again, checking that nothing of
# theirs is left. Needs root and a Debian system; any earlier installation of the packages is
# purged first.
set -uo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "smoke-installed.sh installs packages: run it as root" >&2
  exit 2
fi
shopt -s nullglob
debs=(build-deb/dorava_*.deb build-deb/dorava-tools_*.deb)
if [ ${#debs[@]} -ne 2 ]; then
  echo "build-deb/ has no packages: run scripts/package.sh first" >&2
  exit 2
fi

export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
client_pid=
server_pid=
xvfb_pid=
wm_pid=
cleanup() {
  for pid in $client_pid $server_pid $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
ok() { echo "ok   $1"; passed=$((passed + 1)); }
bad() { echo "FAIL $1${2:+: $2}"; failed=$((failed + 1)); }
# check NAME COMMAND...: the command's success is the check's.
check() {
  local name=$1
  shift
  if "$@" >"$work/out" 2>&1; then ok "$name"; else bad "$name" "$(tail -n 5 "$work/out")"; fi
}
# wait_for FILE PATTERN SECONDS: until a line of FILE matches.
wait_for() {
  local i
  for ((i = 0; i < $3 * 2; i++)); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.5
  done
  return 1
}

dpkg --purge dorava dorava-tools >/dev/null 2>&1

echo "== install"
check "apt-get install ${debs[*]}" \
  apt-get install -y -qq --no-install-recommends "${debs[@]/#/./}"
version=$(dpkg-query -W -f='${Version}' dorava 2>/dev/null)

echo "== installed programs"
check "dorava --version says the package's version ($version)" \
  bash -c '[ "$(dorava --version 2>/dev/null)" = "Dorava B2B $1" ]' _ "$version"
check "dorava-call --help" bash -c 'dorava-call --help | grep -q "^Kullanım:"'
check "man -w for the three programs" man -w dorava dorava-call dorava-demo-server
check "desktop entry valid" desktop-file-validate /usr/share/applications/dorava.desktop
check "AppStream metadata valid" \
  appstreamcli validate --no-net /usr/share/metainfo/tr.com.dorava.b2b.metainfo.xml
check "icons in the hicolor theme" test -f /usr/share/icons/hicolor/scalable/apps/dorava.svg \
  -a -f /usr/share/icons/hicolor/48x48/apps/dorava.png
check "demo server service installed, not enabled" bash -c \
  'test -f /usr/lib/systemd/system/dorava-demo-server.service &&
   ! ls /etc/systemd/system/*.wants/dorava-demo-server.service 2>/dev/null'

echo "== installed demo server: handshake and login"
/usr/bin/dorava-demo-server --port 0 --db "$work/server.sqlite" --enroll SMOKE-PC-0001 \
  --user DEMO --password 1234 --type 3 >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
if wait_for "$work/server.out" '^listening on ' 120; then
  port=$(sed -n 's/^listening on .*:\([0-9]*\).*/\1/p' "$work/server.out")
  call=(dorava-call --host 127.0.0.1 --port "$port")
  check "handshake (dorava-call --check)" "${call[@]}" --check
  check "login lookup gives the enrolled user" bash -c \
    '"$@" BuyukGetir "\"SMOKE-PC-0001\"" >"'"$work"'/record.json" &&
     grep -q "\"FADI\":\"DEMO\"" "'"$work"'/record.json" &&
     grep -q "\"FVarmi\":true" "'"$work"'/record.json"' _ "${call[@]}"
  check "a call as the logged-in user" "${call[@]}" --user DEMO --password 1234 \
    --session "$work/record.json" KayanYaziGetir
  check "a wrong password is refused" bash -c \
    '"$@" --user DEMO --password 0000 KayanYaziGetir; [ $? -eq 4 ]' _ "${call[@]}"
else
  bad "installed demo server starts" "$(cat "$work/server.err")"
fi
kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
server_pid=

echo "== installed client --demo, headless, logged in as a user would"
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
# A screen of our own with a window manager; the login is typed into the login window with
# xdotool, as a user types it (offscreen windows take no keys from outside the program).
display=:$(( 90 + RANDOM % 9 ))
Xvfb "$display" -screen 0 1366x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
DISPLAY=$display openbox >/dev/null 2>&1 &
wm_pid=$!
HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" DISPLAY=$display QT_QPA_PLATFORM=xcb \
  QTWEBENGINE_DISABLE_SANDBOX=1 \
  dorava --demo --demo-db "$work/client-demo.sqlite" \
  >"$work/client.out" 2>"$work/client.err" &
client_pid=$!
if wait_for "$work/client.out" '^Demo sunucusu: http://' 120; then
  ok "client started its demo server"
  child=$(pgrep -P "$client_pid" | head -n 1)
  check "the client's demo server is the one installed beside it" \
    test "$(readlink "/proc/$child/exe" 2>/dev/null)" = /usr/libexec/dorava/dorava-demo-server
  port=$(sed -n 's|^Demo sunucusu: http://[^:]*:\([0-9]*\)/.*|\1|p' "$work/client.out")
  check "the client's demo server answers" dorava-call --host 127.0.0.1 --port "$port" --check
  if login=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name '^Giriş$' |
               head -n 1) && [ -n "$login" ]; then
    ok "the login window shows"
    DISPLAY=$display xdotool windowactivate --sync "$login" 2>/dev/null || true
    DISPLAY=$display xdotool type --delay 50 DEMO
    DISPLAY=$display xdotool key Tab
    DISPLAY=$display xdotool type --delay 50 1234
    DISPLAY=$display xdotool key Return
    check "the main window shows after the login" bash -c \
      "DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible --name '^Dorava B2B Programı$'"
  else
    bad "the login window shows" "$(tail -n 5 "$work/client.err")"
  fi
else
  bad "client --demo starts" "$(tail -n 5 "$work/client.err")"
fi
kill "$client_pid" 2>/dev/null && wait "$client_pid" 2>/dev/null
client_pid=
kill "$wm_pid" "$xvfb_pid" 2>/dev/null
wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true

echo "== remove"
dpkg -L dorava dorava-tools 2>/dev/null | sort -u >"$work/files"
check "the packages' file lists were read" grep -qx /usr/bin/dorava "$work/files"
check "apt-get remove" apt-get remove -y -qq dorava dorava-tools
# No configuration files: removing leaves nothing to purge, and purging must not fail either.
check "dpkg --purge" dpkg --purge dorava dorava-tools
check "the packages are gone" bash -c \
  '! dpkg-query -W -f="\${db:Status-Abbrev}\n" dorava dorava-tools 2>/dev/null | grep -q "^.i"'
# Every file of the packages is gone; a folder that is left belongs to another package.
left=()
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -L "$path" ] || [ -f "$path" ]; then
    left+=("$path")
  elif [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    left+=("$path/")
  fi
done <"$work/files"
if [ ${#left[@]} -eq 0 ]; then
  ok "nothing of the packages left"
else
  bad "left behind" "${left[*]}"
fi

echo "smoke: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
