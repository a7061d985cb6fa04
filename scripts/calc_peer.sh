# scripts/calc_peer.sh — what the checks against LibreOffice Calc share,
# sourced by them: installing Calc, a private profile that recalculates on
# load, a package with its formula results taken out, and one file converted
# to xlsx.

# install_peer_package NAME PACKAGE: installs PACKAGE (without recommended
# packages); exits 2 with a message naming the check NAME when it cannot.
install_peer_package() {
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    echo "installing $2"
    "${sudo[@]}" apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            "$2" >/dev/null ||
        { echo "$1: could not install $2" >&2; exit 2; }
}

# ensure_peer NAME COMMAND PACKAGE: installs PACKAGE when COMMAND is missing.
ensure_peer() {
    command -v "$2" >/dev/null || install_peer_package "$1" "$3"
}

# ensure_calc NAME: LibreOffice Calc, headless.
ensure_calc() {
    ensure_peer "$1" soffice libreoffice-calc-nogui
}

# write_recalc_profile DIR [never]: a Calc profile in DIR (for
# -env:UserInstallation) that recalculates xlsx files on load, always,
# without asking; with "never", one that never does, so that Calc shows the
# values the file caches.
write_recalc_profile() {
    local mode=0
    [[ ${2:-} == never ]] && mode=1
    mkdir -p "$1/user"
    cat >"$1/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>$mode</value></prop></item>
</oor:items>
XCU
}

# strip_formula_values IN OUT: the xlsx package IN as OUT without the
# results of its formulas, so the values Calc writes are its own.
strip_formula_values() {
    python3 - "$1" "$2" <<'PY'
import re, sys, zipfile
src, dst = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
    for item in zin.infolist():
        data = zin.read(item.filename)
        if re.match(r"xl/worksheets/sheet\d+\.xml$", item.filename):
            text = data.decode("utf-8")
            text = re.sub(r"(<f(?: [^>]*)?>[^<]*</f>)<v>[^<]*</v>", r"\1", text)
            data = text.encode("utf-8")
        zout.writestr(item, data)
PY
}

# calc_to_xlsx PROFILE OUTDIR FILE NAME WHAT: Calc, with the profile in
# PROFILE, converts FILE to xlsx in OUTDIR; when it fails or writes nothing,
# its log and "NAME: Calc could not convert WHAT" go to standard error and
# the status is 1.
calc_to_xlsx() {
    local base
    base=$(basename "$3")
    if ! soffice -env:UserInstallation="file://$1" --headless --norestore \
        --convert-to xlsx --outdir "$2" "$3" >"$2/soffice.log" 2>&1 ||
        [[ ! -f $2/${base%.*}.xlsx ]]; then
        cat "$2/soffice.log" >&2
        echo "$4: Calc could not convert $5" >&2
        return 1
    fi
}
