# Sourced by the scripts that render both drive stages. render_stages RENDER... sets the arrays
# base and four_times to the options of that renderer (a command, emulator and all) that choose
# each stage: by name where it names them, since a new instance may start in either; otherwise a
# new instance's stage, the base one, and --oversample.
render_stages() {
    if [[ "$("$@" --help)" == *"--stage"* ]]; then
        base=(--stage base) four_times=(--stage four-times)
    else
        base=() four_times=(--oversample)
    fi
}
