// Records and enumerations by the common reading rules.
#include "engine/json_format/record_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace calvix::engine {
namespace {

// A small record: "id" required, "scale" with a default of 1, "label"
// optional, "hidden" with a default of false.
struct Item {
    std::uint32_t id = 0;
    double scale = 1;
    std::optional<std::string> label;
    bool hidden = false;
};

// Position in this table is the field number that read_item switches on, and also the order of the
// array form: in [5, 2.5, "y", true] element 2 is "label" and lands in case 2. Moving a row means
// renumbering the cases.
constexpr std::array<RecordKey, 4> kItemKeys{{
    {"id", KeyRule::Required},
    {"scale", KeyRule::Default},
    {"label", KeyRule::Optional},
    {"hidden", KeyRule::Default},
}};
// The name and the number of keys both reach the messages, as in "expected struct Item with 4
// elements".
constexpr RecordShape kItem{"Item", kItemKeys};

// Each case reads one value from the shared reader and stores it in `item`. Fields whose key is
// absent keep the initial values of Item, so the defaults live in the struct and not in this
// function. A failure halfway leaves the fields read so far changed.
JsonStatus read_item(JsonReader& reader, Item& item) {
    return read_record(reader, kItem, [&](std::size_t field) -> JsonStatus {
        switch (field) {
            case 0: {
                auto v = reader.read_u32();
                // The error is moved into a new unexpected because the read returns a different
                // expected type from JsonStatus.
                if (!v) return std::unexpected(std::move(v.error()));
                item.id = *v;
                return {};
            }
            case 1: {
                auto v = reader.read_f64();
                if (!v) return std::unexpected(std::move(v.error()));
                item.scale = *v;
                return {};
            }
            case 2: {
                // The null test comes before read_text, which would refuse null as a wrong type.
                // It can fail by itself, so its own error is passed on before its answer is used.
                auto null = reader.take_null();
                if (!null) return std::unexpected(std::move(null.error()));
                // A null leaves `label` empty, so it gives the same item as an absent key.
                if (*null) return {};
                auto v = reader.read_text();
                if (!v) return std::unexpected(std::move(v.error()));
                item.label = std::move(*v);
                return {};
            }
            // Field 3, "hidden", is the one key of the table without a case of its own.
            default: {
                auto v = reader.read_bool();
                if (!v) return std::unexpected(std::move(v.error()));
                item.hidden = *v;
                return {};
            }
        }
    });
}

// The item read from a whole document, or the error text.
std::string item_text(std::string_view text) {
    JsonReader reader(text);
    Item item;
    if (auto ok = read_item(reader, item); !ok) return ok.error().text();
    // The record ends at its closing bracket, so text after it, such as the x in {"id": 3} x, is
    // noticed here and not by read_item.
    if (auto ok = reader.end_of_document(); !ok) return ok.error().text();
    // std::to_string prints six decimals, so a scale of 2.5 shows as 2.500000. A missing label
    // shows as "-", and the last letter is h for hidden, v otherwise.
    return std::to_string(item.id) + "|" + std::to_string(item.scale) + "|" +
           item.label.value_or("-") + "|" + (item.hidden ? "h" : "v");
}

TEST(RecordReader, ObjectAndArrayForms) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {R"({"id": 3})", "3|1.000000|-|v"},
        {R"({"label": "x", "id": 3, "scale": 2})", "3|2.000000|x|v"},
        {R"({"id": 3, "label": null})", "3|1.000000|-|v"},
        {R"({"id": 3, "Label": "x", "extra": [{"deep": [1, 2]}], "extra": 1})", "3|1.000000|-|v"},
        {R"({"\u0069d": 4})", "4|1.000000|-|v"},
        {R"([5, 2.5, "y", true])", "5|2.500000|y|h"},
        {R"([5, 2.5, null])", "5|2.500000|-|v"},
        // Missing keys: the first required one, at the closing brace.
        {R"({"scale": 2})", "missing field `id` at line 1 column 12"},
        {R"({"id": 1, "id": 1})", "duplicate field `id` at line 1 column 14"},
        {R"({"id": 1.5})", "invalid type: floating point `1.5`, expected u32 at line 1 column 10"},
        {R"({"id": 1, "label": 7})",
         "invalid type: integer `7`, expected a string at line 1 column 20"},
        {R"("abc")", "invalid type: string \"abc\", expected struct Item at line 1 column 5"},
        {"5", "invalid type: integer `5`, expected struct Item at line 1 column 1"},
        {"null", "invalid type: null, expected struct Item at line 1 column 4"},
        // The array form: too short where a key without default remains, too long.
        {"[]", "invalid length 0, expected struct Item with 4 elements at line 1 column 2"},
        {"[5, 2.5]", "invalid length 2, expected struct Item with 4 elements at line 1 column 8"},
        {"[5, 2.5, null, true, 1]", "trailing characters at line 1 column 22"},
        {"[5, 2.5, null, true,]", "trailing comma at line 1 column 21"},
        {R"({"id": 3} x)", "trailing characters at line 1 column 11"},
    };
    for (const auto& c : cases) EXPECT_EQ(item_text(c.text), c.result) << c.text;
}

// The order matters twice: read_unit_variant returns a position in this list, and the unknown
// variant message lists the names in the same order.
constexpr std::array<std::string_view, 3> kModes{"Single", "Double", "Accounting"};
constexpr EnumShape kMode{"Mode", kModes};

std::string mode_text(std::string_view text) {
    JsonReader reader(text);
    auto index = read_unit_variant(reader, kMode);
    if (!index) return index.error().text();
    if (auto ok = reader.end_of_document(); !ok) return ok.error().text();
    // The index is turned back into a name through the same array that the shape was built on, so
    // a wrong index shows up as a wrong name.
    return std::string(kModes[*index]);
}

// A unit variant is either a bare string or an object with one key whose value is null. After that
// null a closing brace must follow, so a second key fails at the comma, column 16. Names are case
// sensitive: "single" is unknown.
TEST(RecordReader, UnitVariants) {
    const struct {
        std::string_view text;
        std::string_view result;
    } cases[] = {
        {R"("Double")", "Double"},
        {R"({"Double": null})", "Double"},
        {R"("single")",
         "unknown variant `single`, expected one of `Single`, `Double`, `Accounting` at line 1 "
         "column 8"},
        {R"({"Single": 0})",
         "invalid type: integer `0`, expected unit variant at line 1 column 12"},
        {R"({"Single": null, "Double": null})", "expected value at line 1 column 16"},
        {"{}", "expected value at line 1 column 2"},
        {"1", "expected value at line 1 column 1"},
        {"true", "expected value at line 1 column 1"},
        {"null", "expected value at line 1 column 1"},
        {"[]", "expected value at line 1 column 1"},
        {R"({"Single": null)", "EOF while parsing an object at line 1 column 15"},
    };
    for (const auto& c : cases) EXPECT_EQ(mode_text(c.text), c.result) << c.text;
}

// The wording depends on the count: none, one, two joined by "or", and from three on "one of",
// which UnitVariants covers. The element count likewise picks "element" or "elements".
TEST(RecordReader, VariantListsInTheirOrder) {
    const std::string_view one[] = {"A"};
    const std::string_view two[] = {"A", "B"};
    EXPECT_EQ(unknown_variant("x", one, 1), "unknown variant `x`, expected `A`");
    EXPECT_EQ(unknown_variant("x", two, 2), "unknown variant `x`, expected `A` or `B`");
    EXPECT_EQ(unknown_variant("x", nullptr, 0), "unknown variant `x`, there are no variants");
    EXPECT_EQ(struct_with_elements("StyleTable", 1), "struct StyleTable with 1 element");
}

TEST(RecordReader, NestedRecordsShareTheBudget) {
    // Items nested in lists: 127 open containers read, 128 fail.
    auto nested = [](int lists) {
        // For 2 lists the text is [[{"id": 1}]], which makes three open containers with the record
        // itself.
        std::string text(static_cast<std::size_t>(lists), '[');
        text += R"({"id": 1})";
        text.append(static_cast<std::size_t>(lists), ']');
        return text;
    };
    // Opens the lists by hand on one reader and then reads the item with that same reader, so both
    // draw on one nesting count. Returns an empty string on success, or the message without its
    // position.
    auto read_nested = [](std::string_view text) -> std::string {
        JsonReader reader(text);
        int depth = 0;
        while (reader.peek() == '[') {
            if (auto ok = reader.open(); !ok) return ok.error().message;
            ++depth;
            // The argument true marks the first element of a list; the way out passes false, since
            // one element has been read by then.
            auto more = reader.next_element(true);
            if (!more) return more.error().message;
        }
        Item item;
        if (auto ok = read_item(reader, item); !ok) return ok.error().message;
        for (int i = 0; i < depth; ++i) {
            // Asking for another element moves the reader past the item to the closing bracket,
            // which has to happen before the list is closed.
            auto more = reader.next_element(false);
            if (!more) return more.error().message;
            reader.close();
        }
        return "";
    };
    // 126 lists and the record make 127 open containers. One more list makes the record the 128th,
    // so it is the record that fails.
    EXPECT_EQ(read_nested(nested(126)), "");
    EXPECT_EQ(read_nested(nested(127)), "recursion limit exceeded");
}

}  // namespace
}  // namespace calvix::engine
