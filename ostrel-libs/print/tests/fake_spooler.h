// ostrel-libs/print/tests/fake_spooler.h — a print system of the tests' own:
// an office printer's capabilities as the print system reports them, its
// printers, and the files it was asked to print with their options.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ostrel-libs/print/src/spooler.h"

namespace ostrel::print::testing {

inline MediaSizeEntry a4() {
    return {"iso_a4_210x297mm", 210'000, 297'000, 4'000, 4'000, 4'000, 4'000};
}

inline PrinterCapabilities office_caps() {
    PrinterCapabilities c;
    c.media = {a4(), {"na_letter_8.5x11in", 215'900, 279'400}};
    c.default_media = a4();
    c.sides = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
    c.color_modes = {"color", "monochrome"};
    c.default_color_mode = "color";
    c.collates = true;
    c.copies_max = 999;
    c.orientations = {3, 4, 5, 6};
    c.scaling = {"auto", "none"};
    c.default_scaling = "auto";
    return c;
}

struct FakeSpooler : Spooler {
    std::vector<PrinterRecord> printers{{"Office", "", true}};
    std::optional<PrinterCapabilities> caps = office_caps();
    int enumerations = 0;
    int capability_reads = 0;
    bool crash = false;
    std::vector<std::pair<std::string, SpoolTicket>> printed;  // spool bytes, ticket
    // The finished-page counts the print system reports during each job.
    std::vector<std::uint64_t> reported_pages;

    calvix::Expected<std::vector<PrinterRecord>, std::string> enumerate() override {
        ++enumerations;
        return printers;
    }
    std::optional<PrinterCapabilities> capabilities(const std::string&) override {
        ++capability_reads;
        return caps;
    }
    calvix::Expected<void, PrintFailure> print_file(
        const std::string&, const std::filesystem::path& spool, const SpoolTicket& ticket,
        const std::function<void(std::uint64_t)>& pages_done) override {
        if (crash) throw std::runtime_error("driver crashed");
        std::ifstream in(spool, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        printed.emplace_back(text.str(), ticket);
        for (const std::uint64_t pages : reported_pages) pages_done(pages);
        return {};
    }
};

}  // namespace ostrel::print::testing
