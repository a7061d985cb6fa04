// The bands map read on worker threads: the same store, the same first
// error and the same end position as one pass, whatever the layout.
#include "engine/json_format/cell_bands.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace calvix::engine {
namespace {

// A cell in the compact form, on one line.
std::string cell_text(std::uint32_t row, std::uint32_t col) {
    switch ((row + col) % 4) {
        case 0:
            return R"({"value": {"t": "Number", "v": )" + std::to_string(row * 10 + col) +
                   R"(.5}, "formula": null, "style": 0})";
        case 1:
            return R"({"value": {"t": "Text", "v": "r\u00e9)" + std::to_string(row) +
                   R"("}, "formula": null, "style": 1})";
        case 2:
            return R"({"value": {"t": "Number", "v": 2}, "formula": {"text": "A)" +
                   std::to_string(row + 1) + R"(*2", "array": null}, "style": 0})";
        default:
            return R"({"value": {"t": "Empty"}, "formula": {"text": "SUM(", "array": null},)"
                   R"( "style": 0})";
    }
}

// One band: its key on a line of its own at the map's indentation, its rows
// (two per band, three cells each) after it.
std::string band_text(std::uint32_t band) {
    std::string text = "\n  \"" + std::to_string(band) + "\": {\n    \"rows\": {";
    for (std::uint32_t r = 0; r < 2; ++r) {
        const std::uint32_t row = band * 64 + r * 5;
        text += std::string(r ? "," : "") + "\n      \"" + std::to_string(row) + "\": {";
        for (std::uint32_t col = 0; col < 3; ++col)
            text += std::string(col ? ", " : "") + "\"" + std::to_string(col) +
                    "\": " + cell_text(row, col);
        text += "}";
    }
    return text + "\n    }\n  }";
}

std::string map_text(const std::vector<std::string>& bands) {
    std::string text = "{";
    for (std::size_t i = 0; i < bands.size(); ++i) text += (i ? "," : "") + bands[i];
    return text + "\n}";
}

std::vector<std::string> numbered_bands(std::uint32_t count) {
    std::vector<std::string> bands;
    for (std::uint32_t b = 0; b < count; ++b) bands.push_back(band_text(b * 3 + 1));
    return bands;
}

struct Outcome {
    std::string result;  // the cells or the error
    std::size_t end = 0;
    bool in_parallel = false;
    bool trees = true;  // every parseable formula has its tree
};

Outcome read_bands(std::string_view text, SheetReadContext context) {
    JsonReader reader(text);
    model::CellStore store;
    Outcome out;
    auto status = read_cell_bands(reader, context, store, out.in_parallel);
    out.end = reader.position();
    if (!status) {
        out.result = status.error().text();
        return out;
    }
    out.result = "len=" + std::to_string(store.len());
    if (auto extent = store.extent()) {
        for (const auto& c : store.range_iter(*extent)) {
            out.result += " " + std::to_string(c.row) + "," + std::to_string(c.col) + "=" +
                          c.cell.input_text() + "/" + std::to_string(c.cell.style);
            if (c.cell.formula && c.cell.formula->text() != "SUM(" &&
                !c.cell.formula->parsed_tree())
                out.trees = false;
        }
    }
    return out;
}

SheetReadContext one_pass() {
    SheetReadContext context;
    context.style_count = 2;
    context.parallel_from_bytes = std::numeric_limits<std::size_t>::max();
    return context;
}

SheetReadContext on_threads(std::size_t piece_bytes) {
    SheetReadContext context;
    context.style_count = 2;
    context.parallel_from_bytes = 0;
    context.first_piece_bytes = piece_bytes;
    context.threads = 4;
    return context;
}

// Reads `text` in one pass and on threads with pieces of several sizes;
// answers whether any threaded read took the threaded path.
bool expect_same_as_one_pass(std::string_view text, const std::string& label) {
    const Outcome serial = read_bands(text, one_pass());
    EXPECT_FALSE(serial.in_parallel);
    bool any_parallel = false;
    for (std::size_t piece : {1, 37, 300, 4096, 1 << 20}) {
        const Outcome threaded = read_bands(text, on_threads(piece));
        EXPECT_EQ(threaded.result, serial.result) << label << " piece " << piece;
        if (serial.result.starts_with("len=")) {
            EXPECT_EQ(threaded.end, serial.end) << label;
        }
        if (threaded.in_parallel) {
            EXPECT_TRUE(threaded.trees) << label << " piece " << piece;
        }
        any_parallel = any_parallel || threaded.in_parallel;
    }
    return any_parallel;
}

TEST(CellBands, ManyBandsReadOnThreadsAsInOnePass) {
    const std::string text = map_text(numbered_bands(40));
    EXPECT_TRUE(expect_same_as_one_pass(text, "many bands"));
    EXPECT_EQ(read_bands(text, on_threads(300)).result.substr(0, 8), "len=240 ");
}

TEST(CellBands, EveryLayoutAndFaultGivesWhatOnePassGives) {
    std::vector<std::string> bands = numbered_bands(30);
    struct Case {
        std::string label;
        std::string text;
        bool threaded;  // whether the threaded path keeps a store read
    };
    std::vector<Case> cases;
    // Bands out of order are fine.
    {
        std::vector<std::string> shuffled = bands;
        std::swap(shuffled[3], shuffled[25]);
        cases.push_back({"out of order", map_text(shuffled), true});
    }
    // A band given twice: the later one replaces the earlier.
    {
        std::vector<std::string> twice = bands;
        twice[27] = band_text(4);
        cases.push_back({"band twice", map_text(twice), false});
    }
    // Two faults: the earlier one in the document is the one reported.
    {
        std::vector<std::string> faulty = bands;
        faulty[12].replace(faulty[12].find("\"Number\""), 8, "\"Numbr\"");
        faulty[26].replace(faulty[26].find("\"style\": 0"), 10, "\"style\": 9");
        cases.push_back({"two faults", map_text(faulty), false});
    }
    // A row filed under another band.
    {
        std::vector<std::string> faulty = bands;
        faulty[20] = "\n  \"61\": {\"rows\": {\"5\": {}}}";
        cases.push_back({"row of another band", map_text(faulty), false});
    }
    // A style past the table, late in the map.
    {
        std::vector<std::string> faulty = bands;
        faulty[29].replace(faulty[29].find("\"style\": 1"), 10, "\"style\": 2");
        cases.push_back({"style past the table", map_text(faulty), false});
    }
    // Hand-made layouts: everything on one line; a row key standing where
    // band keys stand; a band key that is not on a line of its own.
    {
        std::string one_line;
        for (char c : map_text(bands))
            if (c != '\n') one_line.push_back(c);
        cases.push_back({"one line", one_line, false});
        std::vector<std::string> odd = bands;
        odd[9].replace(odd[9].find("\n      \""), 7, "\n  ");
        cases.push_back({"row key at the band indentation", map_text(odd), false});
        odd = bands;
        odd[15].replace(0, 3, " ");
        cases.push_back({"band key after the comma", map_text(odd), false});
    }
    // Lines that look like band keys after the map has closed.
    cases.push_back({"band-like lines after the map",
                     map_text(bands) + ",\n  \"7\": {\n  \"8\": [}\n  \"9\": 1", true});
    // Not a map at all, or an empty one.
    cases.push_back({"a list", "[\n  \"1\": {}\n]", false});
    cases.push_back({"empty map", "{\n}", false});

    for (const Case& c : cases) {
        const bool threaded = expect_same_as_one_pass(c.text, c.label);
        if (c.threaded) {
            EXPECT_TRUE(threaded) << c.label;
        }
    }
}

TEST(CellBands, CutAnywhereFailsAsInOnePass) {
    const std::string text = map_text(numbered_bands(6));
    for (std::size_t cut = 0; cut < text.size(); cut += 11) {
        const std::string_view part(text.data(), cut);
        const Outcome serial = read_bands(part, one_pass());
        const Outcome threaded = read_bands(part, on_threads(16));
        ASSERT_EQ(threaded.result, serial.result) << "cut at " << cut;
    }
}

TEST(CellBands, StyleIndexesNotedBeforeTheTableMatchOnePass) {
    std::vector<std::string> bands = numbered_bands(30);
    bands[8].replace(bands[8].find("\"style\": 1"), 10, "\"style\": 6");
    bands[4].replace(bands[4].find("\"style\": 1"), 10, "\"style\": 3");
    bands[22].replace(bands[22].find("\"style\": 1"), 10, "\"style\": 9");
    const std::string text = map_text(bands);
    const auto check = [&](SheetReadContext context, std::uint64_t count) {
        PendingStyleIndexes pending;
        context.pending_styles = &pending;
        JsonReader reader(text);
        model::CellStore store;
        bool trees = false;
        EXPECT_TRUE(read_cell_bands(reader, context, store, trees));
        auto status = pending.check(reader, count);
        return status ? std::string("ok") : status.error().text();
    };
    for (const std::uint64_t count : {2u, 4u, 7u, 10u}) {
        const std::string serial = check(one_pass(), count);
        EXPECT_EQ(check(on_threads(200), count), serial) << count;
        if (count == 2) {
            EXPECT_NE(serial.find("invalid value: integer `3`"), std::string::npos);
        }
        if (count == 10) {
            EXPECT_EQ(serial, "ok");
        }
    }
}

}  // namespace
}  // namespace calvix::engine
