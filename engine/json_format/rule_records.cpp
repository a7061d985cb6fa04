// engine/json_format/rule_records.cpp — conditional formats, their rules and
// thresholds, and data validations.
#include "engine/json_format/rule_records.h"

#include <string>
#include <utility>

#include "engine/json_format/json_enum.h"
#include "engine/json_format/json_value_writer.h"
#include "engine/json_format/key_tables.h"
#include "engine/json_format/record_reader.h"
#include "engine/json_format/style_records.h"
#include "engine/json_format/style_values.h"
#include "engine/json_format/theme_records.h"
#include "engine/json_format/value_records.h"

namespace calvix::engine {

namespace {

using Rule = model::CfRule;
using RuleKind = Rule::Kind;
using Threshold = model::CfValueKind;
using ThresholdKind = Threshold::Kind;

// Converts conditional formats, their rules and thresholds, and data validations between JSON and
// the model. A rule or threshold is a tagged value: read_variant_head finds the variant by name,
// its data is read next, and end_variant closes the object, in that order. The variant's index is
// cast straight to the model's Kind, and a rule's kind also picks its entry in
// keys::kCfRuleBodies, so names, enumerators and that table have to share one order. Record
// callbacks get a field position that must match the key table. The writers are templates, so text
// and in-memory output come from the same code.
constexpr auto kRuleNames = enum_names(RuleKind{});
constexpr EnumShape kRuleShape{"CfRule", kRuleNames};
constexpr auto kThresholdNames = enum_names(ThresholdKind{});
constexpr EnumShape kThresholdShape{"CfValueKind", kThresholdNames};

constexpr std::string_view kThresholdRecord = "a conditional format's threshold";

// An empty array is accepted and gives an empty vector; the first range that fails to read ends
// the list with its error.
JsonResult<std::vector<RangeRef>> read_ranges(JsonReader& reader) {
    return read_list<RangeRef>(reader, [&] { return read_range_ref(reader); });
}

// --- reading the rule bodies ---------------------------------------------------

class RuleBodyReader {
  public:
    // Keeps a reference to the caller's reader, so it must not outlive it; read_cf_rule uses it as
    // a temporary for a single body. The kind has to be a real variant index, because read_body
    // uses it as a table index with no range check of its own.
    RuleBodyReader(JsonReader& reader, RuleKind kind) : reader_(reader), kind_(kind) {}

    // Expects the reader at the variant's data, just past its name, and leaves the enclosing
    // object open for end_variant. Each case pairs a body type with a callback that fills the
    // field at position f. The key table comes from kind_ and not from the body type, so a case
    // that names the wrong type would read one kind's keys into another's fields.
    JsonResult<Rule> read() {
        switch (kind_) {
            case RuleKind::CellIs:
                return read_body<Rule::CellIs>([&](auto& r, std::size_t f) -> JsonStatus {
                    switch (f) {
                        case 0:
                            return assign(r.op, read_enum<model::CfOperator>(reader_));
                        case 1:
                            return assign(r.a, reader_.read_text());
                        case 2:
                            // A null gives an empty b, which is the form the writer uses for a
                            // rule without one. An empty string is different: it is kept as a
                            // present but empty text.
                            return read_optional(reader_, r.b, [&] { return reader_.read_text(); });
                        default:
                            return assign(r.style, read_style(reader_));
                    }
                });
            case RuleKind::Expression:
                return read_body<Rule::Expression>([&](auto& r, std::size_t f) {
                    return f == 0 ? assign(r.formula, reader_.read_text())
                                  : assign(r.style, read_style(reader_));
                });
            case RuleKind::ContainsText:
                return read_text_rule<Rule::ContainsText>();
            case RuleKind::NotContainsText:
                return read_text_rule<Rule::NotContainsText>();
            case RuleKind::BeginsWith:
                return read_text_rule<Rule::BeginsWith>();
            case RuleKind::EndsWith:
                return read_text_rule<Rule::EndsWith>();
            case RuleKind::Blanks:
                return read_style_rule<Rule::Blanks>();
            case RuleKind::NoBlanks:
                return read_style_rule<Rule::NoBlanks>();
            case RuleKind::Errors:
                return read_style_rule<Rule::Errors>();
            case RuleKind::NoErrors:
                return read_style_rule<Rule::NoErrors>();
            case RuleKind::Duplicate:
                return read_style_rule<Rule::Duplicate>();
            case RuleKind::Unique:
                return read_style_rule<Rule::Unique>();
            case RuleKind::Top10:
                return read_body<Rule::Top10>([&](auto& r, std::size_t f) -> JsonStatus {
                    switch (f) {
                        case 0:
                            return assign(r.bottom, reader_.read_bool());
                        case 1:
                            return assign(r.percent, reader_.read_bool());
                        case 2:
                            return assign(r.rank, reader_.read_u32());
                        default:
                            return assign(r.style, read_style(reader_));
                    }
                });
            case RuleKind::AboveAverage:
                return read_body<Rule::AboveAverage>([&](auto& r, std::size_t f) -> JsonStatus {
                    switch (f) {
                        case 0:
                            return assign(r.below, reader_.read_bool());
                        case 1:
                            return assign(r.equal, reader_.read_bool());
                        case 2:
                            return assign(r.std_dev, reader_.read_u8());
                        default:
                            return assign(r.style, read_style(reader_));
                    }
                });
            case RuleKind::TimePeriod:
                return read_body<Rule::TimePeriod>([&](auto& r, std::size_t f) {
                    return f == 0 ? assign(r.period, reader_.read_text())
                                  : assign(r.style, read_style(reader_));
                });
            case RuleKind::ColorScale:
                // The body has the single field stops, so the position is not looked at. A second
                // key in this table would need a switch here, or its value would be read as
                // another list of stops.
                return read_body<Rule::ColorScale>([&](auto& r, std::size_t) {
                    return assign(r.stops, read_list<std::pair<Threshold, model::Color>>(
                                               reader_, [&] { return read_stop(); }));
                });
            case RuleKind::DataBar:
                return read_body<Rule::DataBar>([&](auto& r, std::size_t f) -> JsonStatus {
                    switch (f) {
                        case 0:
                            return assign(r.min, read_cf_value_kind(reader_));
                        case 1:
                            return assign(r.max, read_cf_value_kind(reader_));
                        case 2:
                            return assign(r.color, read_color(reader_));
                        case 3:
                            return assign(r.gradient, reader_.read_bool());
                        default:
                            return assign(r.show_value, reader_.read_bool());
                    }
                });
            // IconSet leaves the switch so that the function ends in a return on every path. There
            // is no default label, so a compiler that checks enum switches can report a newly
            // added kind; if that goes unnoticed, the new kind is read into an IconSet body.
            case RuleKind::IconSet:
                break;
        }
        return read_body<Rule::IconSet>([&](auto& r, std::size_t f) -> JsonStatus {
            switch (f) {
                case 0:
                    return assign(r.set, reader_.read_text());
                case 1:
                    return assign(r.thresholds, read_list<Threshold>(reader_, [&] {
                                      return read_cf_value_kind(reader_);
                                  }));
                case 2:
                    return assign(r.reverse, reader_.read_bool());
                default:
                    return assign(r.show_value, reader_.read_bool());
            }
        });
    }

  private:
    // Body{} supplies the values that fields keep when a key with the Default rule is absent, so
    // those defaults live in the model type. The body becomes a Rule only after the whole record
    // has been read, so an error never hands back a half-filled rule.
    template <class Body, class ReadField>
    JsonResult<Rule> read_body(ReadField read_field) {
        Body body{};
        auto status = read_record(reader_, keys::kCfRuleBodies[static_cast<std::size_t>(kind_)],
                                  [&](std::size_t field) { return read_field(body, field); });
        if (!status) return std::unexpected(std::move(status.error()));
        return Rule{std::move(body)};
    }

    // Serves the four text kinds, whose bodies have the same two fields. Position 0 is the text
    // and any other position is taken as the style, so a third key in one of their tables would be
    // read as a style.
    template <class Body>
    JsonResult<Rule> read_text_rule() {
        return read_body<Body>([&](Body& r, std::size_t f) {
            return f == 0 ? assign(r.text, reader_.read_text())
                          : assign(r.style, read_style(reader_));
        });
    }

    // Serves the six kinds whose body is a style alone, which is why the position is ignored.
    template <class Body>
    JsonResult<Rule> read_style_rule() {
        return read_body<Body>(
            [&](Body& r, std::size_t) { return assign(r.style, read_style(reader_)); });
    }

    // Reads one color scale stop, a two-value array with the threshold first and the color second.
    // The optional lets the threshold start out as "not read yet" without building a placeholder
    // of some kind.
    JsonResult<std::pair<Threshold, model::Color>> read_stop() {
        std::optional<Threshold> threshold;
        model::Color color;
        auto status = read_pair(
            reader_, [&] { return assign(threshold, read_cf_value_kind(reader_)); },
            [&] { return assign(color, read_color(reader_)); });
        if (!status) return std::unexpected(std::move(status.error()));
        // read_pair succeeds only for exactly two values, so both callbacks have run by now and
        // threshold holds a value.
        return std::pair{std::move(*threshold), color};
    }

    JsonReader& reader_;
    RuleKind kind_;
};

// --- writing -------------------------------------------------------------------

void write_rule_style(JsonWriter& writer, const model::Style& style) {
    write_style(writer, style);
}
// The in-memory writer takes the style as a finished JSON value instead of a run of writer calls.
// Both overloads have to be declared before RuleBodyWriter, which picks one by its writer type:
// argument-dependent lookup in the engine namespace does not reach into the unnamed one, so a
// later overload would not be found.
void write_rule_style(JsonValueWriter& writer, const model::Style& style) {
    writer.value(style_to_json_value(style));
}

// Min and Max are written as a bare name; the other kinds become an object with the kind's name as
// its one key. A Percent of 50, for example, fails the first test, is not a Formula, and ends up
// as that name with the number 50. read_cf_value_kind takes both forms back.
template <class Writer>
void write_threshold(Writer& writer, const Threshold& threshold) {
    const auto kind = threshold.kind();
    if (kind == ThresholdKind::Min || kind == ThresholdKind::Max) {
        writer.string(model::enum_text(kind));
        return;
    }
    writer.begin_object();
    writer.key(model::enum_text(kind));
    if (const auto* formula = std::get_if<Threshold::Formula>(&threshold.data)) {
        writer.string(formula->text);
    } else {
        std::visit(
            [&](const auto& data) {
                // The visitor is compiled for every alternative of the data, so the requires test
                // leaves the call out for one that has no value member. At run time Min, Max and
                // Formula have been handled before this point. A new alternative without value
                // would still compile, but its key would be written with nothing after it.
                if constexpr (requires { data.value; }) writer.number(data.value, kThresholdRecord);
            },
            threshold.data);
    }
    writer.end_object();
}

// The visitor that writes the keys inside a rule's body; write_rule_to opens and closes the object
// around them. There is no catch-all overload, so a new body type that matches none of these stops
// the build at std::visit. The text and flag helpers also serve write_validation_to.
template <class Writer>
struct RuleBodyWriter {
    Writer& writer;

    void style(const model::Style& style) const {
        writer.key("style");
        write_rule_style(writer, style);
    }
    void text(std::string_view key, std::string_view value) const {
        writer.key(key);
        writer.string(value);
    }
    void flag(std::string_view key, bool value) const {
        writer.key(key);
        writer.boolean(value);
    }

    void operator()(const Rule::CellIs& r) const {
        writer.key("op");
        write_enum(writer, r.op);
        text("a", r.a);
        writer.key("b");
        // The key is written even when b is empty, so the record has the same four keys for every
        // CellIs rule.
        if (r.b) {
            writer.string(*r.b);
        } else {
            writer.null();
        }
        style(r.style);
    }
    void operator()(const Rule::Expression& r) const {
        text("formula", r.formula);
        style(r.style);
    }
    // One overload covers the body types that are a TextMatch, with K deduced from the alternative
    // held. The body does not need K, because write_rule_to has already written the kind's name as
    // the enclosing key.
    template <RuleKind K>
    void operator()(const Rule::TextMatch<K>& r) const {
        text("text", r.text);
        style(r.style);
    }
    template <RuleKind K>
    void operator()(const Rule::StyleOnly<K>& r) const {
        style(r.style);
    }
    void operator()(const Rule::Top10& r) const {
        flag("bottom", r.bottom);
        flag("percent", r.percent);
        writer.key("rank");
        writer.u64(r.rank);
        style(r.style);
    }
    void operator()(const Rule::AboveAverage& r) const {
        flag("below", r.below);
        flag("equal", r.equal);
        writer.key("std_dev");
        writer.u64(r.std_dev);
        style(r.style);
    }
    void operator()(const Rule::TimePeriod& r) const {
        text("period", r.period);
        style(r.style);
    }
    void operator()(const Rule::ColorScale& r) const {
        writer.key("stops");
        writer.begin_array();
        for (const auto& [threshold, color] : r.stops) {
            // Each stop is its own two-value array, threshold first, because read_stop goes by
            // position and has no keys to tell the values apart. Two stops give the shape
            // [[threshold, color], [threshold, color]].
            writer.begin_array();
            write_threshold(writer, threshold);
            write_color(writer, color);
            writer.end_array();
        }
        writer.end_array();
    }
    // The fields go out in the order the reader numbers them: min 0, max 1, color 2, gradient 3,
    // show_value 4.
    void operator()(const Rule::DataBar& r) const {
        writer.key("min");
        write_threshold(writer, r.min);
        writer.key("max");
        write_threshold(writer, r.max);
        writer.key("color");
        write_color(writer, r.color);
        flag("gradient", r.gradient);
        flag("show_value", r.show_value);
    }
    void operator()(const Rule::IconSet& r) const {
        text("set", r.set);
        writer.key("thresholds");
        writer.begin_array();
        for (const Threshold& threshold : r.thresholds) write_threshold(writer, threshold);
        writer.end_array();
        flag("reverse", r.reverse);
        flag("show_value", r.show_value);
    }
};

// Writes two nested objects: the outer one has the kind's name as its only key, the inner one
// holds the body's fields. On the way back read_variant_head enters the outer object, read_record
// takes the inner one, and end_variant closes the outer.
template <class Writer>
void write_rule_to(Writer& writer, const Rule& rule) {
    writer.begin_object();
    writer.key(model::enum_text(rule.kind()));
    writer.begin_object();
    std::visit(RuleBodyWriter<Writer>{writer}, rule.data);
    writer.end_object();
    writer.end_object();
}

template <class Writer>
void write_ranges(Writer& writer, const std::vector<RangeRef>& ranges) {
    writer.begin_array();
    for (const RangeRef& range : ranges) write_range_ref(writer, range);
    writer.end_array();
}

template <class Writer>
void write_cond_format_to(Writer& writer, const model::CondFormat& format) {
    writer.begin_object();
    writer.key("ranges");
    write_ranges(writer, format.ranges);
    writer.key("rule");
    write_rule_to(writer, format.rule);
    writer.key("priority");
    writer.u64(format.priority);
    writer.key("stop_if_true");
    writer.boolean(format.stop_if_true);
    writer.end_object();
}

template <class Writer>
void write_validation_to(Writer& writer, const model::Validation& v) {
    // Used here only for its key-and-value helpers, not as a visitor. It refers to the same
    // writer, so its output and the direct writer calls follow each other in the order of the
    // statements.
    const RuleBodyWriter<Writer> out{writer};
    writer.begin_object();
    writer.key("ranges");
    write_ranges(writer, v.ranges);
    writer.key("kind");
    write_enum(writer, v.kind);
    writer.key("op");
    write_enum(writer, v.op);
    out.text("f1", v.f1);
    writer.key("f2");
    if (v.f2) {
        writer.string(*v.f2);
    } else {
        writer.null();
    }
    out.flag("allow_blank", v.allow_blank);
    out.flag("in_cell_dropdown", v.in_cell_dropdown);
    out.text("input_title", v.input_title);
    out.text("input_message", v.input_message);
    out.flag("show_input", v.show_input);
    out.text("error_title", v.error_title);
    out.text("error_message", v.error_message);
    writer.key("error_style");
    write_enum(writer, v.error_style);
    out.flag("show_error", v.show_error);
    writer.end_object();
}

}  // namespace

// Min and Max may come as a bare name or as an object holding null; the other kinds carry a number
// or text and need the object form. A Percentile of 90 is neither a unit kind nor a Formula, so
// read_f64 takes the 90 and the last branch builds the threshold.
JsonResult<model::CfValueKind> read_cf_value_kind(JsonReader& reader) {
    auto head = read_variant_head(reader, kThresholdShape);
    if (!head) return std::unexpected(std::move(head.error()));
    const auto kind = static_cast<ThresholdKind>(head->index);
    const bool unit = kind == ThresholdKind::Min || kind == ThresholdKind::Max;
    if (!head->in_object) {
        if (unit)
            return kind == ThresholdKind::Min ? Threshold{Threshold::Min{}}
                                              : Threshold{Threshold::Max{}};
        return std::unexpected(reader.error(invalid_type("unit variant", "newtype variant")));
    }
    std::optional<Threshold> threshold;
    if (unit) {
        // The first character decides which error is given: a 5 here is reported as a wrong type,
        // while a word such as nope passes this test and fails in literal.
        if (reader.peek() != 'n') return std::unexpected(reader.wrong_type("unit variant"));
        if (auto ok = reader.literal("null"); !ok) return std::unexpected(std::move(ok.error()));
        threshold =
            kind == ThresholdKind::Min ? Threshold{Threshold::Min{}} : Threshold{Threshold::Max{}};
    } else if (kind == ThresholdKind::Formula) {
        auto text = reader.read_text();
        if (!text) return std::unexpected(std::move(text.error()));
        threshold = Threshold{Threshold::Formula{std::move(*text)}};
    } else {
        // The remaining kinds all hold one number and share this read. The final else stands for
        // Percentile, so another numeric kind needs its own branch above it, or it would be stored
        // as a Percentile.
        auto number = reader.read_f64();
        if (!number) return std::unexpected(std::move(number.error()));
        if (kind == ThresholdKind::Number) {
            threshold = Threshold{Threshold::Number{*number}};
        } else if (kind == ThresholdKind::Percent) {
            threshold = Threshold{Threshold::Percent{*number}};
        } else {
            threshold = Threshold{Threshold::Percentile{*number}};
        }
    }
    // A second key after the data is refused here, so an object cannot name two kinds at once. By
    // this point each branch has either set threshold or returned, which the dereference below
    // relies on.
    if (auto ok = end_variant(reader); !ok) return std::unexpected(std::move(ok.error()));
    return std::move(*threshold);
}

JsonResult<model::CfRule> read_cf_rule(JsonReader& reader) {
    auto head = read_variant_head(reader, kRuleShape);
    if (!head) return std::unexpected(std::move(head.error()));
    if (!head->in_object) {
        // Every variant carries fields: a bare name lacks them.
        return std::unexpected(reader.error(invalid_type("unit variant", "struct variant")));
    }
    auto rule = RuleBodyReader(reader, static_cast<RuleKind>(head->index)).read();
    if (!rule) return rule;
    // read_record has consumed the body's own closing brace; this takes the one that closes the
    // object around the kind's name.
    if (auto ok = end_variant(reader); !ok) return std::unexpected(std::move(ok.error()));
    return rule;
}

// Collects the fields in locals and builds the CondFormat at the end, with the optional marking a
// rule that has not been read. The starting values 0 and false are what priority and stop_if_true
// keep if the key table lets them be absent.
JsonResult<model::CondFormat> read_cond_format(JsonReader& reader) {
    std::vector<RangeRef> ranges;
    std::optional<Rule> rule;
    std::uint32_t priority = 0;
    bool stop_if_true = false;
    auto status = read_record(reader, keys::kCondFormat, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(ranges, read_ranges(reader));
            case 1:
                return assign(rule, read_cf_rule(reader));
            case 2:
                return assign(priority, reader.read_u32());
            default:
                return assign(stop_if_true, reader.read_bool());
        }
    });
    if (!status) return std::unexpected(std::move(status.error()));
    // The dereference needs "rule" to be a Required key in keys::kCondFormat, so that read_record
    // fails when it is missing. Under another KeyRule a record without it would get here with an
    // empty optional.
    return model::CondFormat{std::move(ranges), std::move(*rule), priority, stop_if_true};
}

// The model's own initial values in v act as the defaults for keys that may be absent. On an error
// finish_record passes on the status and the partly filled v is dropped.
JsonResult<model::Validation> read_validation(JsonReader& reader) {
    model::Validation v;
    auto status = read_record(reader, keys::kValidation, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0:
                return assign(v.ranges, read_ranges(reader));
            case 1:
                return assign(v.kind, read_enum<model::ValidationKind>(reader));
            case 2:
                return assign(v.op, read_enum<model::CfOperator>(reader));
            case 3:
                return assign(v.f1, reader.read_text());
            case 4:
                return read_optional(reader, v.f2, [&] { return reader.read_text(); });
            case 5:
                return assign(v.allow_blank, reader.read_bool());
            case 6:
                return assign(v.in_cell_dropdown, reader.read_bool());
            case 7:
                return assign(v.input_title, reader.read_text());
            case 8:
                return assign(v.input_message, reader.read_text());
            case 9:
                return assign(v.show_input, reader.read_bool());
            case 10:
                return assign(v.error_title, reader.read_text());
            case 11:
                return assign(v.error_message, reader.read_text());
            case 12:
                return assign(v.error_style, read_enum<model::ErrorStyle>(reader));
            // The fields run from position 0 to 13, so this is show_error, the last one. A key
            // added to the table needs its own case, or its value would be read as this flag.
            default:
                return assign(v.show_error, reader.read_bool());
        }
    });
    return finish_record(std::move(status), std::move(v));
}

// Each pair of overloads below runs the shared template for its own writer type, so a change to a
// key or its order reaches both outputs together.
void write_cf_rule(JsonWriter& writer, const model::CfRule& rule) {
    write_rule_to(writer, rule);
}
void write_cf_rule(JsonValueWriter& writer, const model::CfRule& rule) {
    write_rule_to(writer, rule);
}
void write_cond_format(JsonWriter& writer, const model::CondFormat& format) {
    write_cond_format_to(writer, format);
}
void write_cond_format(JsonValueWriter& writer, const model::CondFormat& format) {
    write_cond_format_to(writer, format);
}
void write_validation(JsonWriter& writer, const model::Validation& validation) {
    write_validation_to(writer, validation);
}
void write_validation(JsonValueWriter& writer, const model::Validation& validation) {
    write_validation_to(writer, validation);
}

}  // namespace calvix::engine
