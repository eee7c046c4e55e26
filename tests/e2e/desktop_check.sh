#!/bin/sh
# The window's desktop manners, under xvfb-run in its own D-Bus session (dbus-run-session): its icon
# and its titles (legacy and UTF-8), F11 in and out of full screen (as the log tells), and a one-minute session that ends
# while another window has the focus: the freedesktop notification service is told what it earned
# (notification-daemon answers, dbus-monitor shows the call). Skips (77) without those programs.
#   desktop_check.sh GROVE SCRIPT USERDIR
set -u
check_name=desktop_check
daemon=/usr/lib/notification-daemon/notification-daemon
for tool in xprop xmessage dbus-monitor xdotool; do
  command -v $tool >/dev/null || { echo "$check_name: skipped, no $tool"; exit 77; }
done
[ -x $daemon ] && [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] ||
  { echo "$check_name: skipped, no notification-daemon or no session bus"; exit 77; }
. "$(dirname "$0")/window_session.sh"
# A one-minute session.
start_window_session "$1" "$2" "$3" '{"focusTime":60,"restTime":60,"autoFocus":false,"playBGM":true,"isPrivacy":true}'
# The notification comes at the session's end, a minute away: the service and the monitor start now.
dbus-monitor "interface='org.freedesktop.Notifications',member='Notify'" >"$user/monitor.txt" 2>&1 &
monitor=$!
$daemon >/dev/null 2>&1 &
daemon_pid=$!
finish() { kill -TERM $pid $monitor $daemon_pid ${away:-} 2>/dev/null; wait $pid 2>/dev/null; }

xprop -id "$window" WM_NAME | grep -q 'WM_NAME(COMPOUND_TEXT) = "专注时光"' || fail "legacy title: $(xprop -id "$window" WM_NAME)"
xprop -id "$window" _NET_WM_NAME | grep -q '"专注时光"' || fail "no UTF-8 title"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "no window icon"

# Xvfb has no window manager to carry full screen out, so the log says what the window asked for.
xdotool windowfocus --sync "$window"
xdotool key F11
sleep 1
xdotool key F11
sleep 1
grep -q 'window: full screen' grove.log || fail "F11 did not ask for full screen"
grep -q 'window: back to its own size' grove.log || fail "F11 again did not give the window its size back"

# Another window takes the focus; the session ends within its minute.
xmessage -geometry +0+0 "elsewhere" &
away=$!
other=$(timeout 20 xdotool search --sync --class Xmessage 2>/dev/null | head -n 1)
[ -n "$other" ] || fail "no other window to take the focus"
xdotool windowfocus --sync "$other"
tries=0
until grep -q '本次专注 1分钟，获得专注 +60' "$user/monitor.txt"; do
  tries=$((tries + 1))
  [ $tries -le 900 ] || fail "no notification within 90 s: $(cat "$user/monitor.txt")"
  sleep 0.1
done
finish
echo "$check_name: ok"
