// Function names in the Spanish spelling, giving way to the workbook's own
// names.
#include "ui/formula_text/local_function_names.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/defined_name.h"
#include "model/workbook.h"

namespace calvix::ui {
namespace {

using Names = std::vector<std::string>;

TEST(LocalFunctionNames, SpanishNamesGiveWayToDefinedNames) {
    engine::Engine engine;
    const Names names = {"IF", "SUM", "ABS"};
    // Without a document every name stays English.
    EXPECT_EQ(local_function_names(names, true, engine, 0), names);
    engine::new_blank_workbook(engine);
    EXPECT_EQ(local_function_names(names, true, engine, 0), (Names{"SI", "SUMA", "ABS"}));
    EXPECT_EQ(local_function_names(names, false, engine, 0), names);
    model::DefinedName suma;
    suma.name = "Suma";
    suma.formula = "=1";
    suma.scope = 0;
    (*engine.active_document())->workbook_mut().names.write().push_back(suma);
    EXPECT_EQ(local_function_names(names, true, engine, 0), (Names{"SI", "SUM", "ABS"}));
}

}  // namespace
}  // namespace calvix::ui
