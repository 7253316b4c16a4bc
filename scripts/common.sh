# Shared by the scripts in this folder: package installation and the build.
# Source it; it expects bash.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages: for the viewer and the unit tests (with Mesa's OpenGL,
# which runs the viewer without a GPU); for the rest of what the presets
# configure and test: the end-to-end tests in a private X server, memcheck,
# the benchmarks and the Debian package's checks; for screenshots.
build_packages=(g++ cmake ninja-build libgtest-dev libglfw3-dev libgl-dev libgl1-mesa-dri)
test_packages=(xvfb libx11-dev libxtst-dev valgrind libbenchmark-dev libglm-dev
               dpkg-dev lintian desktop-file-utils man-db)
screenshot_packages=(xvfb xdotool imagemagick)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: installing packages needs root or sudo: $*" >&2
        exit 1
    fi
}

# Installs whichever of the named Debian packages are missing.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
            missing+=("$package")
        fi
    done
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds with a preset from CMakePresets.json.
build_preset() {
    cmake --preset "$1" -S "$repo_root" && cmake --build --preset "$1"
}

# Starts Xvfb on a display it picks itself, so that several can run side by
# side; sets xvfb_pid and xvfb_display (":N"). $1: where its output goes.
start_xvfb() {
    local log=$1 number_file fd
    number_file=$(mktemp)
    exec {fd}>"$number_file"
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$log" 2>&1 &
    xvfb_pid=$!
    exec {fd}>&-
    for _ in $(seq 200); do
        grep -q . "$number_file" && break
        sleep 0.05
    done
    if ! grep -q . "$number_file"; then
        echo "error: Xvfb did not start; its output is in $log" >&2
        rm -f "$number_file"
        return 1
    fi
    xvfb_display=":$(head -n 1 "$number_file")"
    rm -f "$number_file"
}
