#!/usr/bin/env bash
# Builds the 64-bit Windows bundle, renderer and installer into WINDOWS_DIR and checks them under
# Wine against the Linux build in LINUX_DIR: what the DLL imports and exports, renders bit for
# bit equal to the Linux ones, the editor on screen, and the installer's install and uninstall.
set -euo pipefail
cd "$(dirname "$0")/.."

windows="$(realpath -m "$1")"
linux="$(realpath "$2")"
scripts/build-windows.sh "$windows"

module="$windows/The Grindle.vst3/Contents/x86_64-win/The Grindle.vst3"
render_exe="$windows/TheGrindle_artefacts/Release/grindle-render.exe"
editor_exe="$windows/tools/screenshot/grindle-editor.exe"
linux_render="$linux/TheGrindle_artefacts/Release/grindle-render"
linux_bundle="$linux/TheGrindle_artefacts/Release/VST3/The Grindle.vst3"
work="$windows/checks"
rm -rf "$work"
mkdir -p "$work"

export WINEPREFIX="$windows/wine" WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
unset DISPLAY
# Wine's first start builds the prefix, which takes a while; later runs reuse it.
"$wine" wineboot --init
system32="$WINEPREFIX/drive_c/windows/system32"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

fail() {
    echo "test-windows: $*" >&2
    exit 1
}

echo "== The DLL's imports and exports"
dump="$(x86_64-w64-mingw32-objdump -p "$module")"
imports="$(sed -n 's/^\tDLL Name: //p' <<<"$dump" | sort -fu)"
echo "$imports" | sed 's/^/  imports /'
while read -r dll; do
    [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
        fail "the DLL imports $dll, which is no Windows system DLL"
done <<<"$imports"
if grep -qiE '^(libstdc|libgcc|libwinpthread)' <<<"$imports"; then
    fail "the DLL needs a MinGW runtime DLL"
fi
for entry in GetPluginFactory InitDll ExitDll; do
    grep -qE "\] $entry\$" <<<"$dump" || fail "the DLL does not export $entry"
    echo "  exports $entry"
done

echo -n "  version resource: "
scripts/check-version-resource.py "$module" || fail "the DLL's version resource is wrong"

echo "== Renders under Wine against Linux"
sox -q resources/demo/riff.flac -b 32 -e floating-point "$work/riff-44100.wav"
for rate in 48000 96000; do
    sox -q resources/demo/riff.flac -b 32 -e floating-point "$work/riff-$rate.wav" rate -v "$rate"
done
knobs=(--set p0=0.8 --set p1=0.3 --set p2=0.65)
around=(--set pregain=4.5 --set postgain=-3.7 --set drywet=63)
for rate in 44100 48000 96000; do
    for setting in knobs around; do
        if [ "$setting" = knobs ]; then
            settings=("${knobs[@]}") tolerance=0
        else
            settings=("${knobs[@]}" "${around[@]}") tolerance=1e-6
        fi
        name="$setting-$rate"
        "$linux_render" --plugin "$linux_bundle" --bits 32 "${settings[@]}" \
            "$work/riff-$rate.wav" "$work/linux-$name.wav"
        "$wine" "$render_exe" --plugin "$windows/The Grindle.vst3" --bits 32 "${settings[@]}" \
            "$work/riff-$rate.wav" "$work/windows-$name.wav"
        echo -n "  $name Hz: "
        scripts/compare-audio.py "$work/linux-$name.wav" "$work/windows-$name.wav" "$tolerance" ||
            fail "the Windows render $name differs from the Linux one"
    done
done

echo "== The editor under Wine and Xvfb"
# Wine's desktop process must start on the display: let the headless one end first.
/usr/lib/wine/wineserver -w
editor_log="$work/editor.log"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" "$2" "$3" 8 >"$4" 2>&1 &
    editor=$!
    for _ in $(seq 120); do grep -q "open" "$4" && break; sleep 0.5; done
    sleep 4
    import -window root -crop 330x360+0+0 +repage "$5"
    wait "$editor"
    status=$?
    # The desktop process of Wine ends before the display does.
    /usr/lib/wine/wineserver -k
    exit $status' \
    editor "$wine" "$editor_exe" "$windows/The Grindle.vst3" "$editor_log" "$work/editor-windows.png" ||
    fail "the editor did not open and close: $(cat "$editor_log")"
sed 's/^/  /' "$editor_log"
grep -q "open, 330 x 360" "$editor_log" || fail "the editor did not open at 330 x 360"
grep -q "closed" "$editor_log" || fail "the editor did not close"
# The same drawing code as the Linux screenshot: only the rasterising of text differs a little
# (0.05 when last measured).
/usr/bin/python3 - "$work/editor-windows.png" docs/editor.png <<'EOF' || fail "the editor drew something else"
import sys
import numpy as np
from PIL import Image
windows, linux = (np.asarray(Image.open(p).convert("RGB"), dtype=np.int16) for p in sys.argv[1:])
difference = np.abs(windows - linux).mean()
print(f"  mean difference from docs/editor.png: {difference:.2f} of 255")
sys.exit(0 if windows.shape == linux.shape and difference < 1 else 1)
EOF

echo "== The installer under Wine"
installer="$windows/TheGrindle-1.0.0-win64-setup.exe"
vst3="$WINEPREFIX/drive_c/Program Files/Common Files/VST3"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora The Grindle'
files_now() {
    # The uninstaller runs from a copy in Temp that Windows deletes at the next start.
    find "$WINEPREFIX/drive_c" -type f -not -path '*/windows/*' -not -path '*/Temp/*' | sort
}
files_now >"$work/files-before"
"$wine" "$installer" /S
/usr/lib/wine/wineserver -w
cmp "$vst3/The Grindle.vst3/Contents/x86_64-win/The Grindle.vst3" "$module" ||
    fail "the installer did not put the bundle into Common Files\\VST3"
"$wine" reg query "$key" >"$work/uninstall-entry" || fail "no Add/Remove Programs entry"
grep -q "DisplayName.*The Grindle" "$work/uninstall-entry" || fail "the entry has no name"
uninstaller="$(sed -n 's/.*[^t]UninstallString *REG_SZ *"\(.*\)".*/\1/p' "$work/uninstall-entry" | tr -d '\r')"
echo "  installed; uninstaller $uninstaller"
"$wine" "$render_exe" --plugin 'C:\Program Files\Common Files\VST3\The Grindle.vst3' --bits 32 \
    "${knobs[@]}" "$work/riff-44100.wav" "$work/installed-knobs-44100.wav"
echo -n "  installed bundle: "
scripts/compare-audio.py "$work/linux-knobs-44100.wav" "$work/installed-knobs-44100.wav" 0 ||
    fail "the installed bundle renders differently"
"$wine" "$uninstaller" /S
/usr/lib/wine/wineserver -w
! "$wine" reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left its Add/Remove Programs entry"
files_now >"$work/files-after"
diff "$work/files-before" "$work/files-after" || fail "the uninstaller left files behind"
echo "  uninstalled; no file left behind"
