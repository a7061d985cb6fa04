// The journal's sizes and cut rules, password redaction, and the macro
// recorder's limits and roll-back.
#include "engine/journal.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

namespace calvix::engine {
namespace {

using Json = nlohmann::json;

// Checks the journal, which keeps entries, their sizes, a running total and a mark in step while
// old entries are cut, and the macro recorder, which does the same for steps, sequence numbers and
// attached commands. Sizes are those of the compact JSON text, so the tests compare them with real
// dumps or with counts worked out by hand. Between the two stand the tests of password redaction,
// which is applied to parameters as a copy or taken over.
TEST(JournalTest, EntrySizeIsTheCompactText) {
    // The text is ["edit.copy",{}]: 11 characters for the quoted id, 2 for the object, and 3 for
    // the brackets and comma.
    EXPECT_EQ(journal_entry_size("edit.copy", Json::object()), 16u);
    // The quote and the newline grow when escaped, while the accented letter counts as its two
    // UTF-8 bytes.
    const Json params = {{"text", "a\"b\n\u00e9"}, {"n", {1, -2, 2.5}}};
    const std::string text = "[" + Json("x.y").dump() + "," + params.dump() + "]";
    EXPECT_EQ(journal_entry_size("x.y", params), text.size());
}

TEST(JournalTest, TheCountRuleCutsToTheNewestFiveThousand) {
    // 10,001 entries lose the oldest 5,001: the entry a mark pointed at moves
    // down by as many places.
    for (const auto& [mark, after] : {std::pair{6000u, 999u}, std::pair{4000u, 0u}}) {
        Journal journal;
        // Exactly 10,000 entries are still allowed; the next one sets off the cut.
        for (int i = 0; i < 10'000; ++i) journal.add("edit.copy", JsonValue(Json::object()), 0);
        journal.mark = mark;
        EXPECT_EQ(journal.entries.size(), 10'000u);
        journal.add("edit.last", JsonValue(Json::object()), 0);
        EXPECT_EQ(journal.entries.size(), 5'000u);
        EXPECT_EQ(journal.sizes.size(), 5'000u);
        EXPECT_EQ(journal.entries.back().id, "edit.last");
        // "edit.last" is as long as "edit.copy", so the new entry also takes 16 bytes.
        EXPECT_EQ(journal.total, 4'999u * 16 + 16);
        EXPECT_EQ(journal.mark, after);
    }
}

TEST(JournalTest, AHugeEntryStaysAloneAfterTheSizeRule) {
    Journal journal;
    journal.add("a.b", JsonValue(Json::object()), 0);
    // At 70 MiB the entry is over the size limit by itself. The older one is cut, but the newest
    // stays, so the total may exceed the limit.
    journal.add("c.d", JsonValue(Json{{"blob", std::string(70u << 20, 'x')}}), 0);
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0].id, "c.d");
    EXPECT_GT(journal.total, kJournalKeepBytes);
}

TEST(JournalTest, DeeplyNestedParametersAreMeasuredAndRedacted) {
    // Far deeper than a recursive walk could go on the call stack.
    Json deep = Json::object();
    Json* at = &deep;
    constexpr int kDepth = 200'000;
    // Each round adds a password beside a one-element list and steps into the object in that list,
    // so the next level is built inside it.
    for (int i = 0; i < kDepth; ++i) {
        (*at)["password"] = "secret";
        at = &(*at)["next"];
        *at = Json::array({Json::object()});
        at = &(*at)[0];
    }
    const Json redacted = redact_passwords(deep);
    // Each level keeps {"next":[…]}: 9 bytes of object and 2 of list.
    EXPECT_EQ(journal_entry_size("x", redacted), 3 + 3 + 11u * kDepth + 2);
    const Json* walk = &redacted;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(walk->contains("password"));
        walk = &(*walk)["next"][0];
    }
}

TEST(JournalTest, RedactionKeepsWhatIsNotAPassword) {
    // Keys are matched by case and by their ending: "newPassword" goes, also inside "options",
    // while "PASSWORD" and "passwords" stay.
    const Json params = {
        {"password", 1}, {"newPassword", 2}, {"options", {{"password", 3}, {"x", 4}}},
        {"user", "me"},  {"PASSWORD", 5},    {"passwords", 6}};
    EXPECT_EQ(redact_passwords(params),
              (Json{{"options", {{"x", 4}}}, {"user", "me"}, {"PASSWORD", 5}, {"passwords", 6}}));
    // Only keys count: the bare string "password" is a value and is kept. Objects inside a list
    // are searched too.
    for (const Json& other : {Json("password"), Json(3), Json::array({{{"password", 1}}, 2})}) {
        const Json out = redact_passwords(other);
        if (other.is_array())
            EXPECT_EQ(out, Json::array({Json::object(), 2}));
        else
            EXPECT_EQ(out, other);
    }
}

TEST(JournalTest, RedactingTakenParametersMatchesRedactingACopy) {
    // Taken over, parameters without a password come back as they were and
    // with one (however deep) as the copy makes them.
    const std::vector<Json> cases = {
        Json{{"row", 3}, {"x", 1.5}},
        Json{{"a", {{"b", Json::array({1, {{"c", {{"oldPassword", "p"}}}}})}}}},
        Json::array({{{"x", 1}}, {{"password", "p"}}}),
        Json("password"),
        Json(),
    };
    for (const Json& params : cases) {
        // The copy is the one given away, since params must stay whole for the second call and the
        // message.
        Json taken = params;
        EXPECT_EQ(redact_passwords(std::move(taken)), redact_passwords(params)) << params.dump();
    }
    EXPECT_EQ(redact_passwords(Json(cases[0])), cases[0]);
}

TEST(JournalTest, TruncateKeepsSizesAndMarkValid) {
    Journal journal;
    for (int i = 0; i < 5; ++i) journal.add("edit.copy", JsonValue(Json::object()), 0);
    journal.mark = 4;
    // Returns the number of entries left. The mark pointed past the new end and is pulled back to
    // it, and the total falls to 2 x 16 = 32.
    EXPECT_EQ(journal.truncate(2), 2u);
    EXPECT_EQ(journal.entries.size(), 2u);
    EXPECT_EQ(journal.total, 32u);
    EXPECT_EQ(journal.mark, 2u);
    // A length beyond the end changes nothing.
    EXPECT_EQ(journal.truncate(9), 2u);
}

TEST(SelectionJson, KeysInByteOrder) {
    const Selection s{{RangeRef{{1, 1}, {2, 2}}}, CellRef{1, 1}, CellRef{1, 1}};
    EXPECT_EQ(
        selection_json(s).dump(),
        R"({"active":{"col":1,"row":1},"anchor":{"col":1,"row":1},"ranges":[{"end":{"col":2,"row":2},"start":{"col":1,"row":1}}]})");
}

// A step whose size depends only on the document number and the id, so tests can tell steps apart
// by id.
RecordedCommand step(std::uint64_t doc, const char* id = "cell.set") {
    return RecordedCommand{doc, 0, "Sheet1", Selection::fresh(), id, JsonValue(Json{{"value", 1}})};
}

TEST(RecorderTest, StepCostIsItsText) {
    const RecordedCommand s = step(3);
    // The recorder's byte total is checked further down as a sum of these costs, so they must
    // match the written text.
    EXPECT_EQ(s.byte_cost(), s.to_json().size());
    EXPECT_TRUE(s.to_json().starts_with(R"({"doc":3,"sheet":0,"sheetName":"Sheet1","selection":)"));
}

TEST(RecorderTest, OnceRefusedEveryLaterStepIsRefused) {
    EXPECT_EQ(MacroRecorder().max_steps, kRecorderMaxSteps);
    EXPECT_EQ(kRecorderMaxSteps, 100'000u);
    MacroRecorder rec;
    rec.max_steps = 100;  // reached as the recorder's own limit is, in fewer steps
    for (std::size_t i = 0; i < rec.max_steps; ++i) ASSERT_TRUE(recorder_push(rec, step(1)));
    EXPECT_FALSE(recorder_push(rec, step(1)));
    // Rolling back from sequence 0 empties the list, but the room it makes does not reopen the
    // recorder; accepting steps again would leave a gap in the recording.
    recorder_rollback(rec, rec.recording_number, 0, 1);
    EXPECT_TRUE(rec.steps.empty());
    EXPECT_FALSE(recorder_push(rec, step(1)));
    EXPECT_EQ(rec.refused, 2u);
}

TEST(RecorderTest, RollbackRemovesTheDocumentsStepsInsideTheGroup) {
    MacroRecorder rec;
    rec.recording_number = 7;
    // The steps get sequence numbers 0 to 3. Each attach goes to the step recorded last, so
    // "inner" belongs to "c" and "inner2" to "d".
    recorder_push(rec, step(1, "a"));
    recorder_push(rec, step(2, "b"));
    recorder_push(rec, step(1, "c"));
    recorder_attach(rec, {{"inner", JsonValue(Json::object())}});
    recorder_push(rec, step(2, "d"));
    recorder_attach(rec, {{"inner2", JsonValue(Json::object())}});

    MacroRecorder same = rec;
    recorder_rollback(same, 7, 2, 1);  // from sequence 2 on: only "c"
    ASSERT_EQ(same.steps.size(), 3u);
    EXPECT_EQ(same.steps[2].id, "d");
    // The numbers that stay are not renumbered, but attachments are keyed by position: "c" takes
    // its own along, and that of "d" moves from 3 to 2.
    EXPECT_EQ(same.sequence, (std::vector<std::uint64_t>{0, 1, 3}));
    ASSERT_EQ(same.attached.size(), 1u);
    EXPECT_EQ(same.attached.at(2)[0].first, "inner2");

    recorder_rollback(rec, 6, 99, 1);  // an earlier recording: every step of document 1
    ASSERT_EQ(rec.steps.size(), 2u);
    EXPECT_EQ(rec.steps[0].id, "b");
    // The total counts the attached commands as well as the steps, so what was attached to "c"
    // must be subtracted with it.
    EXPECT_EQ(rec.bytes, rec.steps[0].byte_cost() + rec.steps[1].byte_cost() +
                             std::string(R"([["inner2",{}]])").size());
    // Numbers of removed steps are not given out again, so a start number taken earlier keeps its
    // meaning.
    EXPECT_EQ(rec.next_sequence, 4u);
}

}  // namespace
}  // namespace calvix::engine
