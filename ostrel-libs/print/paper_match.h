// ostrel-libs/print/paper_match.h — which of a printer's papers a page of
// the print-ready PDF goes on: the printer's PageMediaSize options as it
// wrote them, each described by its display name, its size in microns and
// whether its name is a Print Schema keyword, and the choice among those
// within a quarter millimetre of the page: a known name of that paper
// first, then a keyword option, then the closest.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-libs/print/schema/print_schema_document.h"

namespace ostrel::print {

// One paper option, copied whole, with the default values of the
// parameters its scored properties refer to.
struct MediaOption {
    schema::Option option;
    std::vector<schema::ParameterInit> inits;
};

struct MediaEntry {
    std::optional<std::string> display_name;
    std::uint32_t width = 0;  // microns; 0 when the option gives none
    std::uint32_t height = 0;
    bool standard = false;  // its name is a Print Schema keyword
};

struct PaperCandidate {
    const MediaEntry* entry = nullptr;
    std::size_t index = 0;
    std::uint32_t score = 0;  // microns off, both sides together
};

struct KnownPaperSize {
    double shorter = 0, longer = 0;  // points
    std::vector<std::string_view> aliases;
};

const std::vector<KnownPaperSize>& known_paper_sizes();

std::vector<MediaOption> collect_media_options(const schema::SchemaDocument& capabilities);
std::optional<schema::ParameterInit> default_parameter_init(const schema::ParameterDef& definition);
std::vector<MediaEntry> describe_media_options(std::span<const MediaOption> options);
// The option's width and height in microns, each resolved through its own
// initialisers when it refers to a parameter; 0 when missing.
std::pair<std::uint32_t, std::uint32_t> media_option_size(const MediaOption& option);
std::vector<PaperCandidate> paper_candidates(std::span<const MediaEntry> entries,
                                             std::uint32_t shorter, std::uint32_t longer);
std::optional<std::size_t> match_paper_size(std::span<const MediaEntry> entries, double width,
                                            double height);
bool matches_paper_alias(const std::optional<std::string>& display_name, std::string_view alias);

}  // namespace ostrel::print
