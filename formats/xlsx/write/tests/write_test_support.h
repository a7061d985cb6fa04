// formats/xlsx/write/tests/write_test_support.h — what the writer tests share: every
// part of a written package read back, a strict well-formedness check
// (expat), and Python's zipfile run over an archive when python3 is present.
#pragma once

#include <expat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "formats/shared/package.h"

namespace calvix::xlsx::testing {

// Every entry of the archive by name, read through the package reader (which
// checks each entry's CRC and size).
[[nodiscard]] inline calvix::Expected<std::map<std::string, std::string>, std::string>
read_all_parts(const std::string& bytes) {
    auto package = Package::open(bytes);
    if (!package) return std::unexpected(package.error().display());
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < package->archive().size(); ++i) {
        const std::string name = package->archive().entry(i).name;
        auto part = package->read_part(name, 1u << 30);
        if (!part) return std::unexpected(name + ": " + part.error().display());
        if (!*part) return std::unexpected(name + ": missing");
        out[name] = std::move(**part);
    }
    return out;
}

// None when expat accepts the text as a well-formed XML document, else its
// message with the line.
inline std::optional<std::string> xml_wellformedness_error(std::string_view text) {
    XML_Parser parser = XML_ParserCreateNS(nullptr, ' ');
    const XML_Status status =
        XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    std::optional<std::string> error;
    if (status != XML_STATUS_OK) {
        error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                std::to_string(XML_GetCurrentLineNumber(parser)) + " column " +
                std::to_string(XML_GetCurrentColumnNumber(parser));
    }
    XML_ParserFree(parser);
    return error;
}

// Python's zipfile over the archive: "ok N" when it opens, every CRC checks
// and every entry is dated 1980-01-01 00:00; none without python3.
inline std::optional<std::string> run_python(const std::string& bytes) {
    if (std::system("python3 -c 'import zipfile' >/dev/null 2>&1") != 0) return std::nullopt;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tessary_zip_" + std::to_string(::getpid()) + ".zip");
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command =
        "python3 -c \"import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "bad = z.testzip()\n"
        "dates = {i.date_time for i in z.infolist()}\n"
        "print('bad ' + bad if bad else 'dates ' + str(dates) if dates != {(1980, 1, 1, 0, 0, "
        "0)} else 'ok %d' % len(z.infolist()))\" " +
        file.string() + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    std::filesystem::remove(file);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// Sheet-like text with enough variety that compression slices differ.
inline std::string sheet_like_text(std::size_t size) {
    std::string text;
    std::uint32_t x = 12345;
    while (text.size() < size) {
        x = x * 1103515245u + 12345u;
        text += "<c r=\"B" + std::to_string(x % 100000) + "\"><v>" + std::to_string(x >> 7) +
                "</v></c>";
    }
    text.resize(size);
    return text;
}

}  // namespace calvix::xlsx::testing
