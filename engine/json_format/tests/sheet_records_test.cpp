#include "engine/json_format/sheet_records.h"

#include <gtest/gtest.h>
#include <iostream>

namespace calvix::engine {
namespace {
TEST(SheetRecords, Scratch) {
    model::Sheet sheet("S");
    (void)sheet.set_value(2, 1, Value::number(1));
    JsonWriter w;
    auto ok = write_sheet(w, sheet);
    ASSERT_TRUE(ok);
    std::cout << w.text() << "\n";
    JsonReader r(w.text());
    auto back = read_sheet(r, {});
    ASSERT_TRUE(back) << back.error().text();
}
}
}
