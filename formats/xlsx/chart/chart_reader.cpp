// formats/xlsx/chart/chart_reader.cpp — chart parts into the model's Chart.
#include "formats/xlsx/chart/chart_reader.h"

#include "core/unicode.h"
#include "formats/xlsx/drawing/drawing_elements.h"
#include "formats/xlsx/drawing/drawing_reader.h"

namespace calvix::xlsx {

namespace {

using model::ChartKind;

// A missing element is false, but an element that is there counts as true unless its `val` reads
// as false.
bool val_not_false(const XmlElement* element) {
    return element && element->attr_bool("val") != false;
}

// Tells whether the character before "[0]!" could belong to a name or reference, in which case the
// prefix is not a separate token. Takes an unsigned char because the test for bytes from 0x80 up
// would fail on a negative char.
bool is_name_char(unsigned char c) {
    if (c >= 0x80) return true;  // a byte of a letter or digit of another script
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '_':
        case '.':
        case '\\':
        case '[':
        case ']':
        case '\'':
        case '"':
        case '!':
        case '$':
        case '#':
            return true;
        default:
            return false;
    }
}

// Narrower than is_name_char: digits, dots and quotes can continue a name but not begin one here.
bool starts_name(unsigned char c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '\\';
}

// Tries the series' own solid fill, then its outline, then the marker's fill, and takes the first
// that yields a colour. An spPr without a readable colour does not end the search, so a series
// coloured only through its markers still gets one.
std::optional<model::Color> series_color(const XmlElement& ser) {
    const auto fill_of = [](const XmlElement* parent) -> std::optional<model::Color> {
        if (!parent) return std::nullopt;
        const XmlElement* fill = parent->child("solidFill");
        return fill ? read_drawing_color(*fill) : std::nullopt;
    };
    if (const XmlElement* sp_pr = ser.child("spPr")) {
        if (auto c = fill_of(sp_pr)) return c;
        if (auto c = fill_of(sp_pr->child("ln"))) return c;
    }
    return fill_of(ser.child_at_path({"marker", "spPr"}));
}

// A reference wins over a literal and is returned as formula text, not as the cached name.
std::optional<std::string> series_name(const XmlElement& ser) {
    const XmlElement* tx = ser.child("tx");
    if (!tx) return std::nullopt;
    if (const XmlElement* f = tx->child_at_path({"strRef", "f"})) {
        return normalize_chart_ref_text(f->text);
    }
    if (const XmlElement* v = tx->child("v")) return v->text;
    return std::nullopt;
}

// Category and value charts use `cat` and `val`, scatter and bubble charts `xVal` and `yVal`; both
// pairs fill the same two model fields. `secondary` and `kind` depend on the other plots, so
// read_chart_part sets them afterwards.
model::Series read_series(const XmlElement& ser) {
    model::Series out;
    out.name = series_name(ser);
    out.categories = read_data_source(ser.child("cat"));
    if (!out.categories) out.categories = read_data_source(ser.child("xVal"));
    auto values = read_data_source(ser.child("val"));
    if (!values) values = read_data_source(ser.child("yVal"));
    // The values field is not optional, so a series without values is kept with an empty text.
    out.values = values.value_or("");
    out.bubble_sizes = read_data_source(ser.child("bubbleSize"));
    out.color = series_color(ser);
    out.smooth = val_not_false(ser.child("smooth"));
    out.trendlines = read_series_trendlines(ser.children);
    return out;
}

bool shows_values(const XmlElement& parent) {
    return val_not_false(parent.child_at_path({"dLbls", "showVal"}));
}

// True when the axis position is one of the two given; an axis without a position matches neither.
bool one_char(const XmlElement& axis, std::string_view a, std::string_view b) {
    const XmlElement* pos = axis.child("axPos");
    const auto val = pos ? pos->attr("val") : std::nullopt;
    return val && (*val == a || *val == b);
}

std::optional<std::string> title_of(const XmlElement* owner) {
    const XmlElement* title = owner ? owner->child("title") : nullptr;
    return title ? read_chart_text(title->children) : std::nullopt;
}

// Style 2 stands in whenever the element, its `val` or a readable number is missing. A plus sign
// is allowed, so "+10" gives 10.
std::uint32_t chart_style(const XmlElement& root) {
    const XmlElement* style = root.child("style");
    const auto val = style ? style->attr("val") : std::nullopt;
    if (!val) return 2;
    std::string_view digits = *val;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const auto number = parse_decimal_digits(digits, 0xFFFFFFFFu);
    return number ? static_cast<std::uint32_t>(*number) : 2;
}

std::optional<std::string> pivot_name(const XmlElement& root) {
    const XmlElement* name = root.child_at_path({"pivotSource", "name"});
    if (!name) return std::nullopt;
    std::string_view text = trim_white_space(name->text);
    // Drops a leading workbook name in brackets: "[Book1.xlsx]Sheet1!Pivot1" becomes
    // "Sheet1!Pivot1". Without a closing bracket the text stays whole, and if nothing follows the
    // bracket the result is none.
    if (!text.empty() && text.front() == '[') {
        if (const std::size_t close = text.find(']'); close != std::string_view::npos) {
            text.remove_prefix(close + 1);
        }
    }
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

}  // namespace

// Removes one leading equals sign and each "[0]!" that stands directly before a name, so
// "=[0]!Sales" becomes "Sales". Everything else is copied unchanged.
std::string normalize_chart_ref_text(std::string_view text) {
    text = trim_white_space(text);
    if (!text.empty() && text.front() == '=') text.remove_prefix(1);
    std::string out;
    out.reserve(text.size());
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Quoted text is copied as is, so a "[0]!" inside a sheet name or string survives. A
        // doubled quote needs no special case: the first closes the quoted run and the second
        // opens it again.
        if (quote) {
            out += c;
            if (c == quote) quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            out += c;
            continue;
        }
        // In "SUM([0]!Sales)" the bracket follows "(" and an S comes after the mark, so the prefix
        // goes. In "A[0]!B" it follows a name character and stays, as does a "[0]!" at the end of
        // the text.
        if (text.substr(i, 4) == "[0]!" &&
            (i == 0 || !is_name_char(static_cast<unsigned char>(text[i - 1]))) &&
            i + 4 < text.size() && starts_name(static_cast<unsigned char>(text[i + 4]))) {
            // Skips three characters; the loop's own step skips the fourth.
            i += 3;
            continue;
        }
        out += c;
    }
    return out;
}

// Rich text is preferred, then the first cached string, then the reference itself as text. A rich
// element without paragraphs gives an empty text rather than none, so a caller can tell it from a
// title without text.
std::optional<std::string> read_chart_text(const std::vector<XmlElement>& title_children) {
    const XmlElement* tx = nullptr;
    for (const XmlElement& e : title_children) {
        if (e.name == "tx") {
            tx = &e;
            break;
        }
    }
    if (!tx) return std::nullopt;
    if (const XmlElement* rich = tx->child("rich")) {
        std::string text;
        const std::vector<std::string> paragraphs = paragraph_texts(rich->children, "p");
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (i) text += '\n';
            text += paragraphs[i];
        }
        return text;
    }
    if (const XmlElement* ref = tx->child("strRef")) {
        if (const XmlElement* v = ref->child_at_path({"strCache", "pt", "v"})) return v->text;
        if (const XmlElement* f = ref->child("f")) return std::string(trim_white_space(f->text));
    }
    return std::nullopt;
}

// Makes the items of an array constant. Numbers are trimmed and left bare; strings are quoted with
// inner quotes doubled, so a"b becomes "a""b".
std::vector<std::string> literal_point_texts(const XmlElement& literal) {
    std::vector<std::string> out;
    const bool numeric = literal.name == "numLit";
    for (const XmlElement& pt : literal.children) {
        if (pt.name != "pt") continue;
        const XmlElement* v = pt.child("v");
        if (!v) continue;
        if (numeric) {
            out.emplace_back(trim_white_space(v->text));
            continue;
        }
        std::string quoted = "\"";
        for (const char c : v->text) {
            quoted += c;
            if (c == '"') quoted += '"';
        }
        quoted += '"';
        out.push_back(std::move(quoted));
    }
    return out;
}

// A reference without a formula is passed over, so a later kind or a literal can still supply the
// data. Literals become an array constant such as {1,2,3}; one without points gives {} and not
// none.
std::optional<std::string> read_data_source(const XmlElement* source) {
    if (!source) return std::nullopt;
    for (const std::string_view kind : {"numRef", "strRef", "multiLvlStrRef"}) {
        const XmlElement* ref = source->child(kind);
        if (!ref) continue;
        if (const XmlElement* f = ref->child("f")) return normalize_chart_ref_text(f->text);
    }
    const XmlElement* literal = source->child("numLit");
    if (!literal) literal = source->child("strLit");
    if (!literal) return std::nullopt;
    std::string out = "{";
    const std::vector<std::string> points = literal_point_texts(*literal);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) out += ',';
        out += points[i];
    }
    out += '}';
    return out;
}

// Ids stay as text in document order, and a missing `val` keeps its place as an empty text,
// because the lists are compared whole.
std::vector<std::string> plot_axis_ids(const XmlElement& plot) {
    std::vector<std::string> out;
    for (const XmlElement& e : plot.children) {
        if (e.name == "axId") out.emplace_back(e.attr("val").value_or(""));
    }
    return out;
}

// Children that are not a known plot, such as axes, drop out here. The pointers lead into
// `plot_area_children`, which must outlive the result.
std::vector<std::pair<const XmlElement*, model::ChartKind>> recognise_plots(
    const std::vector<XmlElement>& plot_area_children) {
    std::vector<std::pair<const XmlElement*, model::ChartKind>> out;
    for (const XmlElement& e : plot_area_children) {
        if (const auto kind = plot_chart_kind(e)) out.emplace_back(&e, *kind);
    }
    return out;
}

std::vector<model::Trendline> read_series_trendlines(const std::vector<XmlElement>& ser_children) {
    std::vector<model::Trendline> out;
    for (const XmlElement& e : ser_children) {
        if (e.name != "trendline") continue;
        if (auto trendline = read_trendline(e)) out.push_back(std::move(*trendline));
    }
    return out;
}

std::optional<model::Chart> read_chart_part(const XmlElement& root) {
    const XmlElement* chart = root.child("chart");
    const XmlElement* plot_area = chart ? chart->child("plotArea") : nullptr;
    if (!plot_area) return std::nullopt;
    const auto plots = recognise_plots(plot_area->children);
    if (plots.empty()) return std::nullopt;
    model::Chart out;
    // The number of plots decides, not their kinds: two plots of the same kind also make a combo,
    // and then each series carries its own plot's kind.
    out.kind = plots.size() == 1 ? plots.front().second : ChartKind::Combo;
    const std::vector<std::string> reference_axes = plot_axis_ids(*plots.front().first);
    for (std::size_t p = 0; p < plots.size(); ++p) {
        const auto& [plot, kind] = plots[p];
        // The first plot's axes are the primary ones. If it names 10 and 20, another plot with 10
        // and 20 is primary as well, and one with 30 and 40 is secondary.
        const bool secondary = p > 0 && plot_axis_ids(*plot) != reference_axes;
        for (const XmlElement& ser : plot->children) {
            if (ser.name != "ser") continue;
            model::Series series = read_series(ser);
            series.secondary = secondary;
            if (plots.size() > 1) series.kind = kind;
            out.series.push_back(std::move(series));
        }
    }
    // The model has one label switch for the whole chart, so a single plot or series that shows
    // values turns it on and ends the search.
    for (const auto& [plot, kind] : plots) {
        bool shown = shows_values(*plot);
        for (const XmlElement& ser : plot->children) {
            if (shown) break;
            if (ser.name == "ser") shown = shows_values(ser);
        }
        if (shown) {
            out.data_labels = true;
            break;
        }
    }
    const std::vector<const XmlElement*> value_axes = plot_area->children_named("valAx");
    const XmlElement* category_axis = plot_area->child("catAx");
    if (!category_axis) category_axis = plot_area->child("dateAx");
    const XmlElement* x_axis = category_axis;
    const XmlElement* y_axis = value_axes.empty() ? nullptr : value_axes.front();
    const ChartKind first = plots.front().second;
    if (first == ChartKind::Scatter || first == ChartKind::ScatterLines ||
        first == ChartKind::Bubble) {
        // In these kinds both axes are valAx elements, so the category default does not apply and
        // position decides: the first at the bottom or top is x, the first at the left or right is
        // y. Either may stay null, which title_of accepts.
        x_axis = y_axis = nullptr;
        for (const XmlElement* axis : value_axes) {
            if (!x_axis && one_char(*axis, "b", "t")) x_axis = axis;
            if (!y_axis && one_char(*axis, "l", "r")) y_axis = axis;
        }
    }
    if (const XmlElement* legend = chart->child("legend")) {
        const XmlElement* pos = legend->child("legendPos");
        const std::string_view val = pos ? pos->attr("val").value_or("") : std::string_view();
        // A legend without a position, or with one not listed, goes to the right. Without a legend
        // element the field keeps the model's default.
        out.legend = val == "b"   ? model::LegendPos::Bottom
                     : val == "t" ? model::LegendPos::Top
                     : val == "l" ? model::LegendPos::Left
                                  : model::LegendPos::Right;
    }
    out.title = title_of(chart);
    for (const XmlElement* axis : value_axes) {
        if (axis->child("majorGridlines")) out.gridlines = true;
    }
    // Style and pivot source are children of the root, beside the chart element, so they are read
    // from `root`.
    out.style = chart_style(root);
    out.x_title = title_of(x_axis);
    out.y_title = title_of(y_axis);
    out.pivot = pivot_name(root);
    return out;
}

}  // namespace calvix::xlsx
