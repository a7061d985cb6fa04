# Debian packages the build and the tests need, and the function that
# installs the missing ones (as root, or through sudo), with any extra
# packages given. Sourced by test.sh and run.sh.
CALVIX_PACKAGES=(
    g++ cmake pkgconf ninja-build ccache clang-format lld
    libicu-dev libre2-dev libssl-dev nlohmann-json3-dev zlib1g-dev libdeflate-dev libisal-dev libexpat1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-19 libclang-rt-19-dev lld-19
    libimgui-dev libglfw3-dev libgl-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev xvfb xauth
    python3
    # the reference packages scripts/toolpak_reference.py checks the Data
    # Analysis tools against (the system interpreter's SciPy and statsmodels)
    python3-scipy python3-statsmodels
    # the third reader of the .xls files the peers write, in the import check
    python3-xlrd
    # the fonts the interface tests expect to find, and xwininfo
    fonts-dejavu-core fonts-crosextra-carlito fonts-liberation x11-utils
    # the CJK face of the interface font (NotoSansCJK-Regular.ttc) for the
    # Chinese, Japanese and Korean interface languages
    fonts-noto-cjk
    # the window tests close and focus OS windows as a window manager would,
    # and the journeys type and click through the XTest extension; the
    # clipboard's HTML flavour speaks to the display through XCB
    libx11-dev libxtst-dev libxcb1-dev
    # the system word list the spelling check reads (its test checks a sheet
    # against it)
    wamerican
    # the readers the PDF tests check every written file with (qpdf --check,
    # pdftotext with the CJK character maps, pdfinfo, pdftoppm)
    poppler-utils poppler-data qpdf
    # printing goes through CUPS; its tests run a private scheduler with the
    # daemon's own programs
    cups-daemon cups-client libcups2-dev
    # rsvg-convert, which draws the charts of exported web pages in the
    # engine's rendering check
    librsvg2-bin
    # the updater's HTTP agents (libcurl over OpenSSL) and the portable
    # archives its update helper unpacks
    libcurl4-openssl-dev libzip-dev
)
# What the running program calls on the desktop: the file pickers and the
# opener of links.
CALVIX_RUN_PACKAGES=(zenity xdg-utils)

install_deps() {
    local missing=() pkg
    for pkg in "${CALVIX_PACKAGES[@]}" "$@"; do
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null ||
        { echo "could not install ${missing[*]}" >&2; exit 1; }
}
