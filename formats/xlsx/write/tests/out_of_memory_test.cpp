// formats/xlsx/write/tests/out_of_memory_test.cpp — opening and saving a
// macro-enabled workbook the program wrote, under address-space limits from
// too little to enough: each open and save either succeeds or fails with
// its memory message, and the process goes on (it used to end now and then,
// the formula printer throwing while the stack unwound). The limits mean
// nothing under the sanitizers, so this runs in builds without them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/sanitizer_build.h"
#include "core/tests/address_space_cap.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "engine/files/tests/temp_folder.h"
#include "formats/xlsx/write/tests/files_registered.h"
#include "model/macros/macro.h"

namespace calvix::xlsx {
namespace {

// A workbook of 100 macros of 100 steps, each step a 4,000-letter message
// (40 MB of macro text, a small file), saved as `path`.
void save_large_macros(const std::string& path) {
    std::vector<model::Macro> macros;
    for (int m = 0; m < 100; ++m) {
        model::Macro macro = model::Macro::named("M" + std::to_string(m));
        for (int s = 0; s < 100; ++s)
            macro.steps.emplace_back(model::StepKind::Stop{std::string(4000, 'a' + s % 26)});
        macros.push_back(std::move(macro));
    }
    model::Workbook book;
    book.macros.set(std::move(macros));
    engine::Engine engine;
    engine.add_document(engine::Document(std::move(book), "Book1", std::nullopt, false));
    const auto saved = engine::run_command(engine, "file.save", {{"path", path}});
    ASSERT_TRUE(saved) << saved.error().text();
}

// In a child process: opens `path` and saves it as JSON with `headroom` MiB
// of address space to spare, and says how each went.
[[noreturn]] void open_and_save_within(const std::string& path, const std::string& copy,
                                       std::uint64_t headroom) {
    if (!memory_limit::cap_address_space(headroom << 20)) std::exit(2);
    engine::Engine engine;
    const auto opened = engine::run_command(engine, "file.open", {{"path", path}});
    std::fprintf(stderr, "open: %s\n", opened ? "done" : opened.error().text().c_str());
    if (opened) {
        const auto saved = engine::run_command(engine, "file.saveAs", {{"path", copy}});
        std::fprintf(stderr, "save: %s\n", saved ? "done" : saved.error().text().c_str());
    }
    std::exit(0);
}

TEST(OutOfMemoryTest, MacroWorkbookOpensAndSavesOrSaysThereIsNotEnoughMemory) {
#if defined(CALVIX_ADDRESS_SANITIZER) || defined(CALVIX_THREAD_SANITIZER)
    GTEST_SKIP() << "an address-space limit means nothing under the sanitizers";
#endif
    // The children fork from this process as it stands: the workbook is
    // made and saved in a process of its own, so that none of the memory it
    // took lies free here for the children to use past their limits.
    GTEST_FLAG_SET(death_test_style, "fast");
    testing::XlsxFilesRegistered registered;
    engine::TempFolder dir;
    const std::string path = dir.file("macros.xlsm");
    const pid_t maker = ::fork();
    ASSERT_GE(maker, 0);
    if (maker == 0) {
        save_large_macros(path);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(maker, &status, 0), maker);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string outcome =
        "(done|.*there is not enough memory to (read|write) it.*|There is not enough memory to "
        "finish `file\\.(open|saveAs)`.*)\n";
    for (const std::uint64_t headroom : {40, 200, 400})
        EXPECT_EXIT(open_and_save_within(path, dir.file("copy.json"), headroom),
                    ::testing::ExitedWithCode(0), "open: " + outcome + "(save: " + outcome + ")?$")
            << headroom << " MiB";
}

}  // namespace
}  // namespace calvix::xlsx
