# Debian packages of the program and of its tests; sourced by tools/run and tools/test.

RUN_PACKAGES=(
    cmake g++ make pkg-config ccache
    qt6-base-dev qt6-qpa-plugins libqt6sql6-sqlite
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng
    libfreexl-dev libquazip1-qt6-dev libxcb1-dev libxcb-shm0-dev libxcb-xinput-dev
    fonts-wqy-microhei fonts-noto-cjk qt6-translations-l10n
    # "Times New Roman" with its own ascent: announcements stand where
    # their cell's top says (without it the face is Nimbus Roman, whose
    # ascent is 1.05 em instead of 0.89).
    fonts-liberation2
)

# What tools/package needs besides the build: dpkg-shlibdeps and file.
PACKAGING_PACKAGES=(
    dpkg-dev file
)

# The package test builds the package and validates its menu entry and metainfo.
TEST_PACKAGES=(
    xvfb xauth openbox xfwm4 metacity dbus-x11 picom xdotool x11-utils x11-xserver-utils imagemagick
    # a real presentation program for the slideshow test
    mupdf
    desktop-file-utils appstream "${PACKAGING_PACKAGES[@]}"
    # gio starts autostart entries as GLib-based desktops do.
    libglib2.0-bin
    # groff checks the manual page.
    groff-base
    # Two monitors that can be plugged in and out (tools/two-screens.sh).
    xserver-xorg-core xserver-xorg-video-dummy
)

# Spreadsheet programs that write the import test workbooks
# (tools/make-workbooks only; the workbooks are committed, so tests and CI
# never need them). locales brings the Chinese locale definition that the
# Excel 95 workbooks are written in.
FIXTURE_PACKAGES=(
    gnumeric libreoffice-calc-nogui locales
)

# Programs that the benchmarks measure ketang against (tools/bench only).
BENCH_PACKAGES=(
    flameshot gromit-mpx dbus-daemon
)

# Installs whatever of the given packages is missing.
ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Several checkouts share compiled objects: paths inside the checkout are
# hashed relative to it, and the folder a compiler runs in is left out of
# the hash (it is in the debug information, which names the checkout that
# first built an object). Set for every build, also one that configure_ketang
# did not start.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# Configures the build folder given (default build/).
configure_ketang() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "${1:-build}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
}

# What a start of the program needs: the program and the tool that writes
# its data folder. Tests and benchmarks are left to tools/test, so that a
# first tools/run does not wait for them.
build_program() {
    configure_ketang build
    cmake --build build --target ketang ketang-mkdata -j"$(nproc)"
    tools/layout-data build/data
}

build_ketang() {
    configure_ketang build
    cmake --build build -j"$(nproc)"
    tools/layout-data build/data
}
