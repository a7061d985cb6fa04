// ostrel-libs/print/src/spooler.h — what the job side needs of the print
// system, behind one small interface: the printers, each printer's
// capabilities and defaults, and printing one spool file with a ticket and
// following it to its end. The CUPS implementation is cups_spooler.cpp;
// tests may put their own in its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/expected.h"

namespace ostrel::print {

struct PrinterRecord {
    std::string name;
    std::string description;
    bool is_default = false;
};

enum class TriState : std::uint8_t { No = 0, Yes = 1, Undetermined = 2 };

// One paper a printer offers: its size in microns and its imageable margins.
struct MediaSizeEntry {
    std::string name;  // the print system's own name (a PWG self-describing name)
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t margin_left = 0, margin_bottom = 0, margin_right = 0, margin_top = 0;
};

// What a printer offers, read from the print system; every list holds the
// print system's own keywords.
struct PrinterCapabilities {
    std::vector<MediaSizeEntry> media;
    std::optional<MediaSizeEntry> default_media;
    std::vector<std::string> sides;  // "one-sided", "two-sided-long-edge", …
    std::string default_sides = "one-sided";
    std::vector<std::string> color_modes;  // "color", "monochrome", …
    std::string default_color_mode;
    bool collates = false;  // can lay collated copies out itself
    std::uint32_t copies_max = 1;
    std::vector<int> orientations;  // 3 portrait, 4 landscape, …
    int default_orientation = 3;
    std::vector<std::string> scaling;  // "none", "auto", …
    std::string default_scaling;
    std::uint32_t number_up = 1;  // pages per sheet the queue prints by default
};

// A ticket in the print system's terms: what the printer must honour.
struct SpoolTicket {
    std::uint32_t copies = 1;
    bool collated = true;
    std::string sides;
    std::string color_mode;
    std::optional<MediaSizeEntry> media;
    int orientation = 3;
    std::string scaling;
};

// A failure with its chain of causes, outer first.
struct PrintFailure {
    std::string text;
    std::vector<std::string> causes;
};

class Spooler {
  public:
    virtual ~Spooler() = default;
    virtual calvix::Expected<std::vector<PrinterRecord>, std::string> enumerate() = 0;
    // None when the printer's capabilities cannot be read.
    virtual std::optional<PrinterCapabilities> capabilities(const std::string& printer) = 0;
    // One job of the spool file; returns when the job has completed, or with
    // why not (a started job that did not complete is cancelled first).
    // `pages_done` hears how many of the file's pages the print system has
    // finished so far, each time that count grows and the system tells it.
    virtual calvix::Expected<void, PrintFailure> print_file(
        const std::string& printer, const std::filesystem::path& spool, const SpoolTicket& ticket,
        const std::function<void(std::uint64_t pages)>& pages_done) = 0;
};

// The print system of this machine.
std::unique_ptr<Spooler> system_spooler();

}  // namespace ostrel::print
