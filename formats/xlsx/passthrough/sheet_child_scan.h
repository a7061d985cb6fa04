// formats/xlsx/passthrough/sheet_child_scan.h — SheetChildScan: the second, streamed
// reading of a worksheet part that looks only at the root's direct children.
//
// It takes the part's bytes piece by piece as they inflate, holds only the
// unconsumed end of the input (and the candidate element being gathered,
// never more than 4 MiB of it), checks that end tags match and that the text
// is UTF-8, and stops at the root's end tag.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/xlsx/passthrough/sheet_passthrough.h"

namespace calvix::xlsx {

struct SheetChildScanResult {
    NamespaceDeclarations declarations;
    std::optional<std::string> drawing_id;           // last legacyDrawing
    std::optional<std::string> header_footer_id;     // last legacyDrawingHF
    std::optional<std::string> printer_settings_id;  // last pageSetup
    KeptCandidates candidates;
};

class SheetChildScan {
  public:
    // False once the scan has ended (the root closed, or an error).
    bool feed(std::string_view piece);
    // Ends the input; the result, or none when the part did not scan.
    std::optional<SheetChildScanResult> finish();

  private:
    enum class Mode { Undecided, Utf8, Utf16 };
    void decide(bool final);
    void run(bool final);
    void on_start(const XmlTokenizer& tok, bool empty);
    void on_end(const XmlTokenizer& tok);
    void gather_to(std::size_t local_end);

    Mode mode_ = Mode::Undecided;
    std::string head_;
    std::string utf16_;
    std::string pending_;
    std::size_t base_ = 0;
    std::size_t wait_for_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool root_seen_ = false;
    std::vector<std::string> open_;
    std::size_t depth_ = 0;  // open elements; open_ may hold stale names past it
    // The candidate element being gathered.
    bool gathering_ = false;
    bool too_long_ = false;
    std::size_t gather_start_ = 0;  // where it begins in the whole text
    std::string gathered_;
    std::string gather_name_;
    SheetChildScanResult result_;
};

}  // namespace calvix::xlsx
