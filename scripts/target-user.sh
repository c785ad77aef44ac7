# Sourced by the install scripts: whose home an install goes into. Run through sudo, it is the
# user who ran sudo, and `run` runs a command as that user, so that what it makes is theirs.
run=()
home="$HOME"
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    run=(runuser -u "$SUDO_USER" --)
    home="$(getent passwd "$SUDO_USER" | cut -d: -f6)"
fi
vst3="${VST3_DIR:-$home/.vst3}"
