// ostrel-libs/print/src/print_ticket_provider.cpp — the printer's settings
// as Print Schema features, built from the print system's keywords (a
// paper, sides, colour mode, collation, orientation, scaling and the
// queue's pages per sheet), and the merge and validation over them.
#include "ostrel-libs/print/src/print_ticket_provider.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "ostrel-libs/print/schema/print_schema_lookup.h"

namespace ostrel::print {

namespace {

using schema::Feature;
using schema::Option;
using schema::QName;
using schema::SchemaValue;

// printer_features stores these as the values of the collation choices and spool_ticket compares
// against them, so both sides must use the same constants.
constexpr std::string_view kCollated = "separate-documents-collated-copies";
constexpr std::string_view kUncollated = "separate-documents-uncollated-copies";

// The print system's keyword as a local name of its own namespace.
QName system_name(std::string_view keyword) {
    // Builds a name that can stand in XML: other characters become underscores, and a name not
    // starting with a letter gets one in front. "a b/c" becomes "a_b_c", "4x6" becomes "_4x6" and
    // an empty keyword "_". Different keywords can therefore meet in one name, which
    // keep_names_apart resolves later.
    std::string local;
    for (const char c : keyword)
        local += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')
                     ? c
                     : '_';
    if (local.empty() || !std::isalpha(static_cast<unsigned char>(local[0]))) local.insert(0, "_");
    return {std::move(local), std::string(kPrintSystemNamespace), std::string("cups")};
}

struct KeywordPair {
    std::string_view system;
    std::string_view keyword;
};

// Looks for an exact match in the table and otherwise falls back to the print system's own
// namespace, so an unknown keyword is still offered. With kSides, "one-sided" becomes OneSided;
// with kScaling, "fit" stays "fit" under the cups prefix.
QName mapped(std::string_view value, std::span<const KeywordPair> table) {
    for (const KeywordPair& k : table)
        if (k.system == value) return schema::psk_name(k.keyword);
    return system_name(value);
}

struct PaperName {
    std::string_view system;
    std::string_view keyword;
    std::string_view display;
};

// Matched by the exact media name, not by dimensions: a paper of A4 size under another name keeps
// its system name.
constexpr PaperName kPapers[] = {
    {"na_letter_8.5x11in", "NorthAmericaLetter", "Letter"},
    {"na_legal_8.5x14in", "NorthAmericaLegal", "Legal"},
    {"na_ledger_11x17in", "NorthAmericaTabloid", "Tabloid"},
    {"na_executive_7.25x10.5in", "NorthAmericaExecutive", "Executive"},
    {"iso_a3_297x420mm", "ISOA3", "A3"},
    {"iso_a4_210x297mm", "ISOA4", "A4"},
    {"iso_a5_148x210mm", "ISOA5", "A5"},
    {"iso_b5_176x250mm", "ISOB5", "B5"},
    {"jis_b5_182x257mm", "JISB5", "JIS B5"},
};

constexpr KeywordPair kSides[] = {{"one-sided", "OneSided"},
                                  {"two-sided-long-edge", "TwoSidedLongEdge"},
                                  {"two-sided-short-edge", "TwoSidedShortEdge"}};
constexpr KeywordPair kColours[] = {
    {"color", "Color"}, {"monochrome", "Monochrome"}, {"process-monochrome", "Grayscale"}};
// The keys are the orientation numbers as decimal text, because printer_features turns the
// integers into strings before the lookup.
constexpr KeywordPair kOrientations[] = {
    {"3", "Portrait"}, {"4", "Landscape"}, {"5", "ReverseLandscape"}, {"6", "ReversePortrait"}};
constexpr KeywordPair kScaling[] = {{"none", "None"}};

schema::Property text_property(std::string_view name, std::string text) {
    return {schema::psk_name(name), SchemaValue::of_text(std::move(text)), {}};
}
schema::Property integer_property(std::string_view name, std::uint64_t v) {
    return {schema::psk_name(name), SchemaValue::of_integer(v), {}};
}
schema::ScoredProperty integer_scored(std::string_view name, std::uint64_t v) {
    return {schema::psk_name(name), SchemaValue::of_integer(v), std::nullopt, {}, {}};
}

// The printer's papers, with the default one appended when the list lacks its name. Offering
// papers, finding the imageable area and building the spool ticket all go through this list, so a
// paper offered to the caller can be found again by name.
std::vector<MediaSizeEntry> papers_of(const PrinterCapabilities& c) {
    std::vector<MediaSizeEntry> papers = c.media;
    if (c.default_media &&
        std::ranges::find(papers, c.default_media->name, &MediaSizeEntry::name) == papers.end())
        papers.push_back(*c.default_media);
    return papers;
}

// Starts from the system name for both the option and its display text, and replaces both when
// kPapers knows the paper. "iso_a4_210x297mm" becomes ISOA4, shown as "A4"; an unlisted paper
// shows its raw media name.
Option paper_option(const MediaSizeEntry& m) {
    Option o;
    std::string display = m.name;
    o.name = system_name(m.name);
    for (const PaperName& p : kPapers)
        if (p.system == m.name) {
            o.name = schema::psk_name(p.keyword);
            display = p.display;
        }
    o.properties.push_back(text_property("DisplayName", std::move(display)));
    o.scored_properties.push_back(integer_scored("MediaSizeWidth", m.width));
    o.scored_properties.push_back(integer_scored("MediaSizeHeight", m.height));
    return o;
}

// Pairs each keyword with its option, so a choice made by schema name leads back to the text the
// print system expects. Callers pass at least one value, which keeps default_choice a valid index.
PrinterFeature keyword_feature(std::string_view name, const std::vector<std::string>& values,
                               const std::string& default_value,
                               std::span<const KeywordPair> table) {
    PrinterFeature f{schema::psk_name(name), {}, 0};
    for (const std::string& v : values) {
        // The size before the append is the index this value is about to get. With no match the
        // default stays at 0, the first choice; if the default occurs twice, the later one wins.
        if (v == default_value) f.default_choice = f.choices.size();
        Option o;
        o.name = mapped(v, table);
        f.choices.emplace_back(v, std::move(o));
    }
    return f;
}

// The result points into the caller's vector, so that vector must outlive it and stay unchanged.
// Null means that no name was given or that no paper has it.
const MediaSizeEntry* paper_named(const std::vector<MediaSizeEntry>& papers,
                                  const std::optional<std::string>& name) {
    if (!name) return nullptr;
    const auto it = std::ranges::find(papers, *name, &MediaSizeEntry::name);
    return it == papers.end() ? nullptr : &*it;
}

// The paper's imageable area: its size and the part inside its margins.
schema::Property imageable_size(const MediaSizeEntry& m) {
    schema::Property p{schema::psk_name("PageImageableSize"), std::nullopt, {}};
    p.properties.push_back(integer_property("ImageableSizeWidth", m.width));
    p.properties.push_back(integer_property("ImageableSizeHeight", m.height));
    // Summed in 64 bits so that two large 32-bit margins cannot wrap around.
    const std::uint64_t across = std::uint64_t{m.margin_left} + m.margin_right;
    const std::uint64_t down = std::uint64_t{m.margin_top} + m.margin_bottom;
    // Guards the unsigned subtractions below. For A4 with margins of 5000 on all sides, the extent
    // is 210000 - 10000 = 200000 by 297000 - 10000 = 287000. Margins larger than the paper leave
    // ImageableArea out, and the paper size alone is reported.
    if (across <= m.width && down <= m.height) {
        schema::Property area{schema::psk_name("ImageableArea"), std::nullopt, {}};
        area.properties.push_back(integer_property("OriginWidth", m.margin_left));
        area.properties.push_back(integer_property("OriginHeight", m.margin_top));
        area.properties.push_back(integer_property("ExtentWidth", m.width - across));
        area.properties.push_back(integer_property("ExtentHeight", m.height - down));
        p.properties.push_back(std::move(area));
    }
    return p;
}

const Feature* feature_named(const std::vector<Feature>& features, const QName& name) {
    for (const Feature& f : features)
        if (f.name.same_name(name)) return &f;
    return nullptr;
}

// The choice a ticket names for a feature; none when it names none of them.
std::optional<std::size_t> chosen(const PrinterFeature& pf, const std::vector<Feature>& features) {
    // Considers the feature's first option and ignores further ones. A missing feature, an option
    // without a name and a name the printer does not offer all give no choice, and the caller
    // decides what that means.
    const Feature* f = feature_named(features, pf.name);
    if (!f || f->options.empty() || !f->options.front().name) return std::nullopt;
    // Every choice from printer_features carries a name, so it is dereferenced unchecked. The
    // names within a feature are distinct, which makes the first match the sole one.
    for (std::size_t i = 0; i < pf.choices.size(); ++i)
        if (pf.choices[i].second.name->same_name(*f->options.front().name)) return i;
    return std::nullopt;
}

// Built on first use and kept for the life of the program, so the reference stays valid. The same
// name is written into documents and searched for in tickets.
const QName& copies_name() {
    static const QName name = schema::psk_name("JobCopiesAllDocuments");
    return name;
}

template <class Item>
void merge_named(std::vector<Item>& into, std::vector<Item>&& from) {
    // An item replaces its namesake as a whole, with nothing combined inside it, and an unknown
    // name is appended. Base {A=1, B=2} with delta {B=3, C=4} gives {A=1, B=3, C=4}. If the delta
    // repeats a name, the last one remains.
    for (Item& item : from) {
        const auto same =
            std::ranges::find_if(into, [&](const Item& i) { return i.name.same_name(item.name); });
        if (same != into.end())
            *same = std::move(item);
        else
            into.push_back(std::move(item));
    }
}

// Two keywords that come out as the same name (their odd characters
// replaced) must still name two options: a later one gets its position.
void keep_names_apart(PrinterFeature& feature) {
    for (std::size_t i = 1; i < feature.choices.size(); ++i) {
        QName& name = *feature.choices[i].second.name;
        // Compares with the choices on both sides, so a new name cannot collide with one still to
        // come. With names x, y, y the middle one is renamed to y_1 and the last keeps y.
        const auto taken = [&] {
            for (std::size_t k = 0; k < feature.choices.size(); ++k)
                if (k != i && feature.choices[k].second.name->same_name(name)) return true;
            return false;
        };
        // The name grows in place, and taken sees each new form through the reference. If "a_b" at
        // index 1 is taken it becomes "a_b_1", and if that is taken too, "a_b_1_2".
        for (std::size_t n = i; taken(); ++n) name.local += "_" + std::to_string(n);
    }
}

}  // namespace

// Each feature returned has at least one choice, and merge_and_validate relies on that when it
// indexes with default_choice. Collation and orientation are present for every printer; the others
// depend on what it reports. The result depends on the capabilities alone, so the names in a
// capabilities document agree with those the provider matches tickets against.
std::vector<PrinterFeature> printer_features(const PrinterCapabilities& c) {
    std::vector<PrinterFeature> out;
    PrinterFeature paper{schema::psk_name("PageMediaSize"), {}, 0};
    for (const MediaSizeEntry& m : papers_of(c)) {
        if (c.default_media && m.name == c.default_media->name)
            paper.default_choice = paper.choices.size();
        paper.choices.emplace_back(m.name, paper_option(m));
    }
    if (!paper.choices.empty()) out.push_back(std::move(paper));
    if (!c.sides.empty())
        out.push_back(
            keyword_feature("JobDuplexAllDocumentsContiguously", c.sides, c.default_sides, kSides));
    if (!c.color_modes.empty())
        out.push_back(
            keyword_feature("PageOutputColor", c.color_modes, c.default_color_mode, kColours));
    std::vector<std::string> handling{std::string(kUncollated)};
    // Placed in front so that index 0, the default, means collated whenever the printer can
    // collate.
    if (c.collates) handling.insert(handling.begin(), std::string(kCollated));
    PrinterFeature collate{schema::psk_name("DocumentCollate"), {}, 0};
    for (const std::string& h : handling) {
        Option o;
        o.name = schema::psk_name(h == kCollated ? "Collated" : "Uncollated");
        collate.choices.emplace_back(h, std::move(o));
    }
    out.push_back(std::move(collate));
    std::vector<std::string> orientations;
    for (const int o : c.orientations) orientations.push_back(std::to_string(o));
    // With no orientations listed, the default one becomes the single choice, so the feature is
    // never empty.
    if (orientations.empty()) orientations.push_back(std::to_string(c.default_orientation));
    out.push_back(keyword_feature("PageOrientation", orientations,
                                  std::to_string(c.default_orientation), kOrientations));
    if (!c.scaling.empty())
        out.push_back(keyword_feature("PageScaling", c.scaling, c.default_scaling, kScaling));
    // The queue's fixed setting, shown as a feature with one choice, so validation has nothing
    // else to pick.
    if (c.number_up > 1) {
        PrinterFeature nup{schema::psk_name("JobNUpAllDocumentsContiguously"), {}, 0};
        Option o;
        o.name = system_name("number-up-" + std::to_string(c.number_up));
        o.scored_properties.push_back(integer_scored("PagesPerSheet", c.number_up));
        nup.choices.emplace_back(std::to_string(c.number_up), std::move(o));
        out.push_back(std::move(nup));
    }
    // Runs last, when all names are in place and before anyone can compare them.
    for (PrinterFeature& f : out) keep_names_apart(f);
    return out;
}

// Presents the features without their system keywords, which callers of the document do not need,
// and adds the range for copies and the imageable area of one paper.
schema::SchemaDocument capabilities_document(const PrinterCapabilities& c,
                                             const std::optional<std::string>& paper) {
    schema::SchemaDocument d;
    d.kind = schema::DocumentKind::PrintCapabilities;
    for (PrinterFeature& pf : printer_features(c)) {
        Feature f{std::move(pf.name), {}, {}, {}};
        for (auto& [value, option] : pf.choices) f.options.push_back(std::move(option));
        d.features.push_back(std::move(f));
    }
    schema::ParameterDef copies{copies_name(), {}};
    auto psf = [](std::string_view local, std::uint64_t v) {
        return schema::Property{{std::string(local), std::string(schema::kPsfNamespace), "psf"},
                                SchemaValue::of_integer(v),
                                {}};
    };
    copies.properties.push_back(psf("DefaultValue", 1));
    copies.properties.push_back(psf("MinValue", 1));
    // At least 1, so that the maximum cannot fall below the minimum and default written above.
    copies.properties.push_back(psf("MaxValue", std::max<std::uint32_t>(c.copies_max, 1)));
    d.parameter_defs.push_back(std::move(copies));
    const std::vector<MediaSizeEntry> papers = papers_of(c);
    const MediaSizeEntry* m = paper_named(papers, paper);
    // An absent or unknown paper falls back to the printer's default. If there is none either, the
    // document carries no imageable area.
    if (!m && c.default_media) m = paper_named(papers, c.default_media->name);
    if (m) d.properties.push_back(imageable_size(*m));
    return d;
}

// Asks the spooler once. The provider then works from that snapshot, so later changes to the
// printer show up after opening it again.
std::optional<PrintTicketProvider> PrintTicketProvider::open(Spooler& spooler,
                                                             const std::string& printer) {
    auto caps = spooler.capabilities(printer);
    if (!caps) return std::nullopt;
    return PrintTicketProvider(std::move(*caps));
}

// features_ is computed from the member, not from the moved-from parameter, so capabilities_ must
// be declared before features_ in the class.
PrintTicketProvider::PrintTicketProvider(PrinterCapabilities capabilities)
    : capabilities_(std::move(capabilities)), features_(printer_features(capabilities_)) {}

// The ticket affects nothing but the paper whose imageable area is reported. A ticket that cannot
// be read is an error, whereas one that names no known paper gets the default.
calvix::Expected<std::string, std::string> PrintTicketProvider::print_capabilities(
    const std::optional<std::string_view>& ticket) const {
    std::optional<std::string> paper;
    if (ticket) {
        auto t = schema::read_schema_document(*ticket, schema::DocumentKind::PrintTicket);
        if (!t) return std::unexpected(t.error());
        for (const PrinterFeature& pf : features_)
            if (pf.name.local == "PageMediaSize")
                if (const auto i = chosen(pf, t->features)) paper = pf.choices[*i].first;
    }
    return schema::write_schema_document(capabilities_document(capabilities_, paper));
}

// Both tickets are read before anything is merged, and the first one that fails ends the call. The
// result is then built from the printer's side, not by pruning the merged ticket.
calvix::Expected<std::string, std::string> PrintTicketProvider::merge_and_validate(
    std::string_view base, std::string_view delta) const {
    auto merged = schema::read_schema_document(base, schema::DocumentKind::PrintTicket);
    if (!merged) return std::unexpected(merged.error());
    auto change = schema::read_schema_document(delta, schema::DocumentKind::PrintTicket);
    if (!change) return std::unexpected(change.error());
    merge_named(merged->features, std::move(change->features));
    merge_named(merged->parameter_inits, std::move(change->parameter_inits));

    schema::SchemaDocument valid;
    valid.kind = schema::DocumentKind::PrintTicket;
    // Gives each of the printer's features exactly one option: the merged choice if the printer
    // offers it, otherwise the default. Features the printer lacks are never visited and so drop
    // out.
    for (const PrinterFeature& pf : features_) {
        const std::size_t i = chosen(pf, merged->features).value_or(pf.default_choice);
        valid.features.push_back({pf.name, {}, {pf.choices[i].second}, {}});
    }
    std::uint32_t copies = 1;
    // A count outside the range is ignored, not clamped: with a maximum of 99, a request for 100
    // yields 1 copy.
    for (const schema::ParameterInit& init : merged->parameter_inits)
        if (init.name.same_name(copies_name()) && init.value)
            if (const auto n = init.value->integer();
                n && *n >= 1 && *n <= std::max<std::uint32_t>(capabilities_.copies_max, 1))
                copies = *n;
    valid.parameter_inits.push_back({copies_name(), SchemaValue::of_integer(copies)});
    return schema::write_schema_document(valid);
}

calvix::Expected<SpoolTicket, std::string> PrintTicketProvider::spool_ticket(
    std::string_view ticket) const {
    auto t = schema::read_schema_document(ticket, schema::DocumentKind::PrintTicket);
    if (!t) return std::unexpected(t.error());
    SpoolTicket s;
    // Collation is set only when the ticket names the collated choice; a ticket that says nothing
    // about it gives uncollated copies.
    s.collated = false;
    for (const schema::ParameterInit& init : t->parameter_inits)
        if (init.name.same_name(copies_name()) && init.value)
            s.copies = init.value->integer().value_or(1);
    const std::vector<MediaSizeEntry> papers = papers_of(capabilities_);
    for (const PrinterFeature& pf : features_) {
        const auto i = chosen(pf, t->features);
        // A setting the ticket does not name keeps its initial value in the spool ticket; no
        // printer default is filled in here, unlike in merge_and_validate.
        if (!i) continue;
        // The print system's own keyword, not the schema name, because this text is what goes out
        // as a job option.
        const std::string& value = pf.choices[*i].first;
        const std::string_view feature = pf.name.local;
        if (feature == "PageMediaSize") {
            if (const MediaSizeEntry* m = paper_named(papers, value)) s.media = *m;
        } else if (feature == "JobDuplexAllDocumentsContiguously") {
            s.sides = value;
        } else if (feature == "PageOutputColor") {
            s.color_mode = value;
        } else if (feature == "DocumentCollate") {
            s.collated = value == kCollated;
        } else if (feature == "PageOrientation") {
            // Turns the text back into the number it was made from in printer_features, so "4"
            // gives 4.
            std::from_chars(value.data(), value.data() + value.size(), s.orientation);
        } else if (feature == "PageScaling") {
            s.scaling = value;
        }
    }
    return s;
}

}  // namespace ostrel::print
