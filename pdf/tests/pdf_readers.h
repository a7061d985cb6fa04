// pdf/tests/pdf_readers.h — running the system's PDF readers (qpdf and the
// poppler tools) over bytes a test wrote, for the tests of the writer and
// of printing. Header-only; a test whose reader is missing is skipped.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace calvix::pdf::test {

// A PDF written to a file of its own, removed at the end of the scope.
class PdfFile {
  public:
    explicit PdfFile(const std::string& bytes) {
        static int counter = 0;
        path_ = (std::filesystem::temp_directory_path() /
                 ("tessary_pdf_test_" + std::to_string(::getpid()) + "_" +
                  std::to_string(counter++) + ".pdf"))
                    .string();
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~PdfFile() { std::filesystem::remove(path_); }
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline bool have_tool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error
};

inline ToolRun run_tool(const std::string& command) {
    ToolRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
    run.status = ::pclose(pipe);
    return run;
}

}  // namespace calvix::pdf::test

// Skips the running test unless the reader `tool` is installed.
#define TESSARY_NEED_TOOL(tool) \
    if (!::calvix::pdf::test::have_tool(tool)) GTEST_SKIP() << tool << " is not installed"
