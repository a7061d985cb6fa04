// engine/json_format/cell_encoders.cpp — the cell bands as text.
#include "engine/json_format/cell_encoders.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/json_format/json_number.h"
#include "engine/json_format/value_records.h"
#include "model/enum_text.h"

namespace calvix::engine {

namespace {

constexpr std::string_view kCellRecord = "a cell value";

// Appends the cells of one store below a "bands" key whose value stands at
// `depth` (its members one level deeper).
class BandText {
  public:
    BandText(JsonWriter& writer, std::string& out, std::size_t depth)
        : writer_(writer), out_(out), depth_(depth), lines_(1 + 2 * (depth + kLevels), ' ') {
        lines_[0] = '\n';
        const std::string l4(indent(4)), l5(indent(5)), l6(indent(6));
        const std::string value_key = "\": {" + l5 + "\"value\": {" + l6 + "\"t\": ";
        empty_head_ = value_key + "\"Empty\"";
        number_head_ = value_key + "\"Number\"," + l6 + "\"v\": ";
        text_head_ = value_key + "\"Text\"," + l6 + "\"v\": ";
        bool_head_ = value_key + "\"Bool\"," + l6 + "\"v\": ";
        error_head_ = value_key + "\"Error\"," + l6 + "\"v\": \"";
        array_head_ = "\": {" + l5 + "\"value\": ";
        formula_key_ = "," + l5 + "\"formula\": ";
        value_end_ = l5 + "}" + formula_key_;
        no_formula_ = "null," + l5 + "\"style\": ";
        style_key_ = "," + l5 + "\"style\": ";
        cell_end_ = l4 + "}";
        formula_head_ = "{" + l6 + "\"text\": ";
        array_key_ = "," + l6 + "\"array\": ";
    }

    void write(const model::CellStore& store) {
        const auto extent = store.extent();
        if (!extent) {
            out_.append("{}");
            return;
        }
        out_.push_back('{');
        bool open = false;
        std::uint32_t band = 0;
        std::uint32_t row = 0;
        store.for_each_run(*extent, [&](const model::CellRun& run) {
            for (std::uint32_t i = 0; i < run.size(); ++i) {
                const std::uint32_t r = run.row(i);
                const std::uint32_t c = run.col(i);
                if (!open || model::Band::number_of(r) != band) {
                    if (open) {
                        close_row();
                        line(2);
                        out_.push_back('}');  // "rows"
                        line(1);
                        out_.append("},");  // the band
                        writer_.raw_flush_point();
                    }
                    band = model::Band::number_of(r);
                    open_key(1, band);
                    line(2);
                    out_.append("\"rows\": {");
                    open_key(3, r);
                    row = r;
                    open = true;
                } else if (r != row) {
                    close_row();
                    out_.push_back(',');
                    writer_.raw_flush_point();
                    open_key(3, r);
                    row = r;
                } else {
                    out_.push_back(',');
                }
                line(4);
                out_.push_back('"');
                append_json_u64(out_, c);
                cell(run.cell(i));
            }
        });
        close_row();
        line(2);
        out_.push_back('}');
        line(1);
        out_.push_back('}');
        line(0);
        out_.push_back('}');
    }

  private:
    // Levels below the "bands" value that the cell text reaches (a range in a
    // formula's "array" is the deepest, at 8); an array value is indented by
    // its own writer.
    static constexpr std::size_t kLevels = 9;

    // A line break and the indentation of `level` levels below the value.
    std::string_view indent(std::size_t level) const {
        return std::string_view(lines_.data(), 1 + 2 * (depth_ + level));
    }
    void line(std::size_t level) { out_.append(indent(level)); }
    void open_key(std::size_t level, std::uint32_t key) {
        line(level);
        out_.push_back('"');
        append_json_u64(out_, key);
        out_.append("\": {");
    }
    void close_row() {
        line(3);
        out_.push_back('}');
    }

    void cell(const model::Cell& cell) {
        const Value& v = cell.value;
        switch (v.kind()) {
            case ValueKind::Empty:
                out_.append(empty_head_);
                break;
            case ValueKind::Number: {
                out_.append(number_head_);
                const double x = v.as_number();
                if (!std::isfinite(x)) writer_.not_finite(kCellRecord);
                append_json_f64(out_, x);
                break;
            }
            case ValueKind::Text:
                out_.append(text_head_);
                append_json_string(out_, v.as_text());
                break;
            case ValueKind::Bool:
                out_.append(bool_head_);
                out_.append(v.as_bool() ? "true" : "false");
                break;
            case ValueKind::Error:
                out_.append(error_head_);
                out_.append(model::enum_text(v.as_error()));
                out_.push_back('"');
                break;
            case ValueKind::Array:
                out_.append(array_head_);
                nested(v);  // rare: the general writer formats it
                break;
        }
        out_.append(v.kind() == ValueKind::Array ? formula_key_ : value_end_);
        if (cell.formula) {
            formula(*cell.formula);
            out_.append(style_key_);
        } else {
            out_.append(no_formula_);
        }
        append_json_u64(out_, cell.style);
        out_.append(cell_end_);
    }

    // A value written by a writer of its own, each of its lines then indented
    // to stand at the cell's value level.
    void nested(const Value& value) {
        JsonWriter inner;
        write_cell_value(inner, value);
        if (inner.failure()) writer_.not_finite(kCellRecord);
        const std::string_view indent(lines_.data(), 1 + 2 * (depth_ + 5));
        for (char c : inner.text()) {
            if (c == '\n') {
                out_.append(indent);
            } else {
                out_.push_back(c);
            }
        }
    }

    void formula(const model::Formula& formula) {
        out_.append(formula_head_);
        append_json_string(out_, formula.text.view());
        out_.append(array_key_);
        if (formula.array) {
            const RangeRef& range = *formula.array;
            out_.push_back('{');
            corner("start", range.start);
            out_.push_back(',');
            corner("end", range.end);
            line(6);
            out_.push_back('}');
        } else {
            out_.append("null");
        }
        if (formula.dynamic) {
            out_.push_back(',');
            line(6);
            out_.append("\"dynamic\": true");
        }
        line(5);
        out_.push_back('}');
    }

    void corner(std::string_view name, const CellRef& ref) {
        line(7);
        out_.push_back('"');
        out_.append(name);
        out_.append("\": {");
        line(8);
        out_.append("\"row\": ");
        append_json_u64(out_, ref.row);
        out_.push_back(',');
        line(8);
        out_.append("\"col\": ");
        append_json_u64(out_, ref.col);
        line(7);
        out_.push_back('}');
    }

    JsonWriter& writer_;
    std::string& out_;
    std::size_t depth_;
    std::string lines_;
    // The fixed text between the variable parts of a cell, prebuilt for its
    // indentation: from the column key's closing quote to the value's
    // content for each kind, and so on to the cell's closing brace.
    std::string empty_head_, number_head_, text_head_, bool_head_, error_head_, array_head_;
    std::string formula_key_, value_end_, no_formula_, style_key_, cell_end_;
    std::string formula_head_, array_key_;
};

}  // namespace

void write_band_cells(JsonWriter& writer, const model::CellStore& store) {
    const std::size_t depth = writer.depth();
    std::string& out = writer.raw_value();
    BandText(writer, out, depth).write(store);
}

}  // namespace calvix::engine
