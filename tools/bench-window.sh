# Sourced by the whole-process benchmarks that need a window: re-runs the calling script under
# xvfb-run when there is no display, and gives it a scratch folder in $work, removed on exit.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a "$0" "$@"
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
