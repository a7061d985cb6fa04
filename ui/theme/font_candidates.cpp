// ui/theme/font_candidates.cpp — the candidate tables of the font families
// and the script fallback groups.
#include "ui/theme/font_candidates.h"

#include <array>
#include <cstdlib>
#include <initializer_list>

#include "core/unicode.h"

namespace calvix::ui::theme {

namespace {

using Names = std::initializer_list<std::string_view>;

// Neither folder ends in a slash, because joined puts one between folder and name.
constexpr std::string_view kMac = "/System/Library/Fonts";
constexpr std::string_view kMacSupplemental = "/System/Library/Fonts/Supplemental";

// The five general Linux roots.
constexpr std::array<std::string_view, 5> kRoots{"/usr/share/fonts/truetype", "/usr/share/fonts",
                                                 "/usr/local/share/fonts", "/usr/share/fonts/TTF",
                                                 "/usr/share/fonts/chromeos"};
// Noto and general folders (the Lao list stops before the last).
constexpr std::array<std::string_view, 5> kNotoFolders{
    "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype",
    "/usr/share/fonts", "/usr/share/fonts/chromeos/noto"};
// These folders hold the DejaVu files directly, so they are crossed with the bare
// "DejaVuSans.ttf". The general roots need the family folder in the name instead, as in
// "dejavu/DejaVuSans.ttf". Order is preference: the first folder with a readable file wins.
constexpr std::array<std::string_view, 7> kDejaVuFolders{"/usr/share/fonts/truetype/dejavu",
                                                         "/usr/share/fonts/dejavu-sans-fonts",
                                                         "/usr/share/fonts/TTF",
                                                         "/usr/share/fonts/dejavu",
                                                         "/usr/share/fonts/truetype/ttf-dejavu",
                                                         "/usr/local/share/fonts/dejavu",
                                                         "/usr/local/share/fonts"};
// The declared size has to shrink with a removed entry. A std::array with too few initialisers
// fills up with empty views, and joined turns an empty folder into a path at the root, such as
// "/NotoSansSymbols2-Regular.ttf".
constexpr std::array<std::string_view, 7> kSymbolFolders{
    "/usr/share/fonts/noto",          "/usr/share/fonts/truetype/noto",
    "/usr/share/fonts/opentype/noto", "/usr/share/fonts/google-noto-sans-symbols-2-fonts",
    "/usr/share/fonts/google-noto",   "/usr/local/share/fonts/noto",
    "/usr/share/fonts/chromeos/noto"};
// The eleven /run/host folders come before the eleven ordinary ones, so in a sandbox the host's
// copy of a font is tried before the sandbox's own. Each folder adds two candidates to each CJK
// group and three more to "sys-cjk-han-zh", so a new entry here lengthens all three searches.
constexpr std::array<std::string_view, 22> kCjkFolders{"/run/host/fonts/opentype/noto",
                                                       "/run/host/fonts/google-noto-cjk",
                                                       "/run/host/fonts/noto-cjk",
                                                       "/run/host/fonts/truetype/noto",
                                                       "/run/host/fonts/noto",
                                                       "/run/host/fonts/truetype",
                                                       "/run/host/fonts/TTF",
                                                       "/run/host/fonts",
                                                       "/run/host/local-fonts",
                                                       "/run/host/local-fonts/noto-cjk",
                                                       "/run/host/user-fonts",
                                                       "/usr/share/fonts/opentype/noto",
                                                       "/usr/share/fonts/google-noto-cjk",
                                                       "/usr/share/fonts/noto-cjk",
                                                       "/usr/share/fonts/truetype/noto",
                                                       "/usr/share/fonts/noto",
                                                       "/usr/share/fonts/truetype",
                                                       "/usr/share/fonts/TTF",
                                                       "/usr/share/fonts",
                                                       "/usr/local/share/fonts",
                                                       "/usr/local/share/fonts/noto-cjk",
                                                       "/usr/share/fonts/chromeos/notocjk"};

// Unset, empty and malformed values all come back as the same empty string, so a caller cannot
// tell them apart. The check keeps malformed UTF-8 out of the candidate paths.
std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !is_well_formed_utf8(value)) return {};
    return value;
}

// The name may contain folders of its own: "/usr/share/fonts" and "dejavu/DejaVuSans.ttf" give
// "/usr/share/fonts/dejavu/DejaVuSans.ttf". Nothing looks for a slash at the seam, so a folder
// ending in one yields a double slash.
std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

// Taking the list by value lets a returned temporary give up its strings by move instead of
// copying them. Order is kept and duplicates stay in.
void append(FontCandidates& to, FontCandidates more) {
    for (FontCandidate& c : more) to.push_back(std::move(c));
}

void add(FontCandidates& to, std::string path, std::uint32_t index = 0) {
    to.push_back(FontCandidate{std::move(path), index});
}

// The span views the caller's braced list, whose array lives only until the caller's full
// expression ends. That is long enough because each path is built as an owned string before the
// call returns; a Names or span stored for later would dangle. The same holds for windows and
// script.
FontCandidates cross(std::span<const std::string_view> folders, Names names) {
    return folder_cross_product(folders, std::span(names.begin(), names.size()));
}

FontCandidates windows(Names names) {
    return windows_font_names(windows_fonts_dir(), std::span(names.begin(), names.size()));
}

FontCandidates script(Names win, Names mac, Names linux_names, std::string_view extra) {
    return script_candidates(std::span(win.begin(), win.size()), std::span(mac.begin(), mac.size()),
                             std::span(linux_names.begin(), linux_names.size()), extra);
}

// The seven names of a cell family (macOS Calibri, Windows Calibri,
// Carlito, macOS Arial, Windows Arial, Liberation Sans, DejaVu Sans).
struct CellNames {
    // The family table fills these by position, and all seven have the same type, so two swapped
    // names still compile and only change which files are looked for. macOS and Windows need
    // separate names because the same face is spelled differently, for example "Calibri Bold.ttf"
    // and "calibrib.ttf".
    std::string_view calibri_mac, calibri_win, carlito, arial_mac, arial_win, liberation, dejavu;
};

// Builds 29 candidates for one style, in order of preference: Calibri, then Carlito, then Arial,
// then Liberation Sans and DejaVu Sans. Since the loader stops at the first readable file, moving
// a line here changes the face cells are drawn with on systems that have several of these fonts.
FontCandidates cell_pattern(const CellNames& n) {
    FontCandidates out;
    add(out, joined("/Library/Fonts", n.calibri_mac));
    // With HOME unset this repeats the "/Library/Fonts" path added just before, as
    // home_library_font_path then starts from an empty string.
    add(out, home_library_font_path(n.calibri_mac));
    append(out, windows({n.calibri_win}));
    // The joined names need variables of their own because the braced list holds only views of
    // them. For the regular style they are "crosextra/Carlito-Regular.ttf" and
    // "carlito/Carlito-Regular.ttf", which the five roots turn into ten paths.
    const std::string crosextra = joined("crosextra", n.carlito);
    const std::string carlito = joined("carlito", n.carlito);
    append(out, cross(kRoots, {crosextra, carlito}));
    add(out, joined("/usr/share/fonts/google-carlito-fonts", n.carlito));
    add(out, home_library_font_path(n.carlito));
    add(out, joined(kMacSupplemental, n.arial_mac));
    append(out, windows({n.arial_win}));
    const std::string liberation = joined("liberation", n.liberation);
    const std::string dejavu = joined("dejavu", n.dejavu);
    // Both names are tried in one root before the next root, so DejaVu Sans under
    // "/usr/share/fonts/truetype" comes ahead of Liberation Sans under "/usr/share/fonts". Two
    // separate crosses would put Liberation first in every root.
    append(out, cross(kRoots, {liberation, dejavu}));
    add(out, joined("/usr/share/fonts/liberation-sans-fonts", n.liberation));
    add(out, joined("/usr/share/fonts/dejavu-sans-fonts", n.dejavu));
    return out;
}

}  // namespace

std::string windows_fonts_dir() {
    // Read directly instead of through env_text, whose empty result would not separate an unset
    // variable from an empty one. A WINDIR of D:\Win gives D:\Win\Fonts.
    const char* value = std::getenv("WINDIR");
    if (!value || !is_well_formed_utf8(value)) return "C:\\Windows\\Fonts";
    return std::string(value) + "\\Fonts";
}

std::string home_library_font_path(std::string_view name) {
    return env_text("HOME") + "/Library/Fonts/" + std::string(name);
}

FontCandidates folder_cross_product(std::span<const std::string_view> folders,
                                    std::span<const std::string_view> names) {
    FontCandidates out;
    // The product is the exact final size, so the list is never reallocated while it fills: five
    // roots and four names make 20 entries, the first four of them all in the first root. An empty
    // folder or name list gives an empty result.
    out.reserve(folders.size() * names.size());
    for (const std::string_view folder : folders)
        for (const std::string_view name : names) add(out, joined(folder, name));
    return out;
}

FontCandidates folder_font_candidates(std::string_view folder,
                                      std::span<const std::string_view> files) {
#ifdef _WIN32
    // The other helpers fix their separator by the kind of path they build; this one follows the
    // platform it is compiled for, because the folder comes from the caller.
    constexpr char kSeparator = '\\';
#else
    constexpr char kSeparator = '/';
#endif
    FontCandidates out;
    out.reserve(files.size());
    for (const std::string_view file : files) {
        std::string path(folder);
        path += kSeparator;
        path += file;
        out.push_back(FontCandidate{std::move(path), 0});
    }
    return out;
}

FontCandidates windows_font_names(const std::string& windows_dir,
                                  std::span<const std::string_view> names) {
    FontCandidates out;
    // On Linux a backslash is an ordinary character, so with the default folder the whole path is
    // one file name without a slash. FolderScan then has no folder to rule out, and the loader
    // tries to open the name and skips it when that fails.
    for (const std::string_view name : names) add(out, windows_dir + "\\" + std::string(name));
    return out;
}

FontCandidates script_candidates(std::span<const std::string_view> windows_names,
                                 std::span<const std::string_view> mac_paths,
                                 std::span<const std::string_view> linux_names,
                                 std::string_view extra) {
    FontCandidates out = windows_font_names(windows_fonts_dir(), windows_names);
    for (const std::string_view path : mac_paths) add(out, std::string(path));
    // All five folders are used for each Linux name. For "sys-thai" that makes 15 paths, and with
    // three Windows names, two macOS paths and the extra one the list has 21.
    append(out, folder_cross_product(kNotoFolders, linux_names));
    add(out, std::string(extra));
    return out;
}

FontCandidates noto_cjk_candidates(std::string_view code, std::uint32_t ttc_index) {
    FontCandidates out;
    for (const std::string_view folder : kCjkFolders) {
        // For code "sc" and index 2 the first folder gives "NotoSansCJKsc-Regular.otf" at face 0,
        // then "NotoSansCJK-Regular.ttc" at face 2. The collection's path is the same for all
        // three CJK groups and only the index differs, which lets load_script_groups see that an
        // earlier group has already loaded it.
        add(out, std::string(folder) + "/NotoSansCJK" + std::string(code) + "-Regular.otf");
        add(out, std::string(folder) + "/NotoSansCJK-Regular.ttc", ttc_index);
    }
    return out;
}

FontCandidates script_group_candidates(std::string_view group) {
    FontCandidates out;
    // The names compared here have to match the group list in load_script_groups. A misspelled one
    // reaches the end with an empty list, and the group is left out without a warning.
    if (group == "sys-cjk-han-ja") {
        out = windows({"YuGothR.ttc", "msgothic.ttc"});
        // The bytes of this literal are the file name itself, so the source must keep its encoding
        // when it is edited.
        add(out, joined(kMac, "ヒラギノ角ゴシック W3.ttc"));
        append(out, noto_cjk_candidates("jp", 0));
    } else if (group == "sys-cjk-han-zh") {
        out = windows({"msyh.ttc", "simsun.ttc", "simhei.ttf"});
        add(out, joined(kMac, "Hiragino Sans GB.ttc"));
        add(out, joined(kMac, "PingFang.ttc"));
        append(out, noto_cjk_candidates("sc", 2));
        // A second pass over the folders, so that a Noto file in any of them is preferred to
        // WenQuanYi. It adds 66 paths and brings this group to 115.
        for (const std::string_view folder : kCjkFolders) {
            add(out, joined(folder, "wqy/wqy-microhei.ttc"));
            add(out, joined(folder, "wenquanyi/wqy-microhei.ttc"));
            add(out, joined(folder, "wqy-microhei.ttc"));
        }
    } else if (group == "sys-cjk-hangul") {
        out = windows({"malgun.ttf"});
        add(out, joined(kMac, "AppleSDGothicNeo.ttc"));
        append(out, noto_cjk_candidates("kr", 1));
    } else if (group == "sys-thai") {
        out = script({"LeelawUI.ttf", "tahoma.ttf", "micross.ttf"},
                     {"/System/Library/Fonts/Supplemental/Thonburi.ttc",
                      "/System/Library/Fonts/SukhumvitSet.ttc"},
                     {"NotoSansThai-Regular.ttf", "tlwg/Garuda.ttf", "garuda/Garuda.ttf"},
                     "/usr/share/fonts/google-noto-vf/NotoSansThai[wght].ttf");
    } else if (group == "sys-lao") {
        out = windows({"LeelawUI.ttf", "dokchamp.ttf"});
        add(out, joined(kMacSupplemental, "Lao Sangam MN.ttf"));
        add(out, joined(kMacSupplemental, "Lao MN.ttc"));
        // Lao does not go through script, which always crosses all five folders and always appends
        // an extra path. Taking the first four relies on the ChromeOS folder staying last in
        // kNotoFolders.
        append(out,
               cross(std::span(kNotoFolders).first(4),
                     {"NotoSansLao-Regular.ttf", "lao/Phetsarath_OT.ttf", "Phetsarath_OT.ttf"}));
    } else if (group == "sys-hebrew") {
        out = script(
            {"david.ttf", "frank.ttf", "tahoma.ttf"},
            {"/System/Library/Fonts/ArialHB.ttc", "/System/Library/Fonts/SFHebrew.ttf",
             "/System/Library/Fonts/Supplemental/Arial Hebrew.ttf",
             "/System/Library/Fonts/Supplemental/David.ttf",
             "/System/Library/Fonts/LucidaGrande.ttc", "/System/Library/Fonts/Lucida Grande.ttc"},
            {"NotoSansHebrew-Regular.ttf", "dejavu/DejaVuSans.ttf", "freefont/FreeSans.ttf"},
            "/usr/share/fonts/google-noto-vf/NotoSansHebrew[wght].ttf");
    } else if (group == "sys-symbols") {
        out = windows({"seguisym.ttf"});
        add(out, "/System/Library/Fonts/Apple Symbols.ttf");
        // The first path here, under "/usr/share/fonts/truetype/dejavu", is also a Hebrew
        // candidate. If the Hebrew group loaded it, load_script_groups stops at it and counts the
        // symbols as covered.
        append(out, cross(kDejaVuFolders, {"DejaVuSans.ttf"}));
    } else if (group == "sys-symbols-2") {
        // The only group without Windows or macOS paths.
        out = cross(kSymbolFolders, {"NotoSansSymbols2-Regular.ttf"});
    }
    return out;
}

FontCandidates family_candidates(std::string_view family) {
    FontCandidates out;
    if (family == "ui") {
        add(out, joined(kMac, "SFNS.ttf"));
        add(out, joined(kMac, "HelveticaNeue.ttc"));
        append(out, windows({"segoeui.ttf"}));
        append(out,
               cross(kRoots, {"cantarell/Cantarell-Regular.otf", "noto/NotoSans-Regular.ttf",
                              "dejavu/DejaVuSans.ttf", "liberation/LiberationSans-Regular.ttf"}));
        // These folders are named after packages and do not fit the root and family pattern of the
        // cross, so they are listed whole. They come last, after every root has been tried for all
        // four fonts.
        add(out, "/usr/share/fonts/abattis-cantarell-fonts/Cantarell-Regular.otf");
        add(out, "/usr/share/fonts/google-noto/NotoSans-Regular.ttf");
        add(out, "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf");
        add(out, "/usr/share/fonts/liberation-sans-fonts/LiberationSans-Regular.ttf");
    } else if (family == "ui-bold") {
        // Face 1 of the collection that "ui" lists at face 0. If the file is already cached it is
        // not read again, but the readability test still runs for this face, as its answer is kept
        // per index.
        add(out, joined(kMac, "HelveticaNeue.ttc"), 1);
        append(out, windows({"segoeuib.ttf"}));
        append(out, cross(kRoots, {"noto/NotoSans-Bold.ttf", "dejavu/DejaVuSans-Bold.ttf",
                                   "liberation/LiberationSans-Bold.ttf"}));
        add(out, "/usr/share/fonts/google-noto/NotoSans-Bold.ttf");
        add(out, "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf");
        add(out, "/usr/share/fonts/liberation-sans-fonts/LiberationSans-Bold.ttf");
    } else if (family == "cell") {
        out = cell_pattern({"Calibri.ttf", "calibri.ttf", "Carlito-Regular.ttf", "Arial.ttf",
                            "arial.ttf", "LiberationSans-Regular.ttf", "DejaVuSans.ttf"});
    } else if (family == "cell-bold") {
        out =
            cell_pattern({"Calibri Bold.ttf", "calibrib.ttf", "Carlito-Bold.ttf", "Arial Bold.ttf",
                          "arialbd.ttf", "LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf"});
    } else if (family == "cell-italic") {
        out = cell_pattern({"Calibri Italic.ttf", "calibrii.ttf", "Carlito-Italic.ttf",
                            "Arial Italic.ttf", "ariali.ttf", "LiberationSans-Italic.ttf",
                            "DejaVuSans-Oblique.ttf"});
    } else if (family == "cell-bold-italic") {
        out = cell_pattern({"Calibri Bold Italic.ttf", "calibriz.ttf", "Carlito-BoldItalic.ttf",
                            "Arial Bold Italic.ttf", "arialbi.ttf", "LiberationSans-BoldItalic.ttf",
                            "DejaVuSans-BoldOblique.ttf"});
    } else if (family == "serif") {
        add(out, joined(kMacSupplemental, "Times New Roman.ttf"));
        append(out, windows({"times.ttf"}));
        append(out,
               cross(kRoots, {"liberation/LiberationSerif-Regular.ttf", "dejavu/DejaVuSerif.ttf"}));
        add(out, "/usr/share/fonts/liberation-serif-fonts/LiberationSerif-Regular.ttf");
        add(out, "/usr/share/fonts/dejavu-serif-fonts/DejaVuSerif.ttf");
    } else if (family == "mono") {
        add(out, joined(kMac, "SFNSMono.ttf"));
        add(out, joined(kMac, "Menlo.ttc"));
        append(out, windows({"consola.ttf"}));
        // DejaVu and Liberation are crossed separately here, so DejaVu Sans Mono in any root or in
        // its package folder comes before Liberation Mono. The serif list crosses its two fonts
        // together and lets the root decide first.
        append(out, cross(kRoots, {"dejavu/DejaVuSansMono.ttf"}));
        add(out, "/usr/share/fonts/dejavu-sans-mono-fonts/DejaVuSansMono.ttf");
        append(out, cross(kRoots, {"liberation/LiberationMono-Regular.ttf"}));
        add(out, "/usr/share/fonts/liberation-mono-fonts/LiberationMono-Regular.ttf");
        add(out, "/usr/share/fonts/google-noto-vf/NotoSansMono[wght].ttf");
    }
    return out;
}

}  // namespace calvix::ui::theme
