// bench/xlsx_import_bench.cpp — the importers of other files: XLSB, ODS and
// .xls workbooks of 100,000 × 10 cells, an ODS package with a 40 MB comment,
// .xls formulas and their token decoding, delimited text of a million fields, a
// 256 MiB compound file read and sniffed, the password key derivations and
// the decryption of a 64 MiB Agile package. Every input is built here; one
// thread. Items are cells, bytes or spin rounds as each benchmark says.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "bench/live_heap.h"
#include "core/base64.h"
#include "formats/cfb/cfb_builder.h"
#include "formats/cfb/compound_file.h"
#include "formats/csv/delimited_text.h"
#include "formats/encrypted/decrypt_package.h"
#include "formats/encrypted/package_crypto.h"
#include "formats/ods/ods_import.h"
#include "formats/ods/ods_package.h"
#include "formats/xls/formula/biff_formula.h"
#include "formats/xls/tests/xls_builder.h"
#include "formats/xls/xls_import.h"
#include "formats/xlsb/tests/xlsb_builder.h"
#include "formats/xlsb/xlsb_import.h"

namespace {

using namespace calvix::xlsx;

constexpr std::uint32_t kRows = 100000;
constexpr std::uint32_t kCols = 10;

std::string xlsb_workbook() {
    using namespace xlsb_test;
    std::vector<std::string> texts;
    for (int i = 0; i < 10000; ++i) texts.push_back("text " + std::to_string(i));
    std::string data;
    data.reserve(kRows * 140);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        data += row(r);
        for (std::uint32_t c = 0; c < 4; ++c) data += cell(2, c, u32(((r * 7 + c) << 2) | 2));
        for (std::uint32_t c = 4; c < 7; ++c) data += cell(5, c, f64(r * 0.25 + c));
        for (std::uint32_t c = 7; c < kCols; ++c) data += cell(7, c, u32((r * 3 + c) % 10000));
    }
    const std::string sst = sst_part(texts);
    return package(workbook_part({sheet_entry(0, 1, "rId1", "Data")}),
                   {{"worksheet", sheet_part(data)}}, &sst);
}

void BM_XlsbImport(benchmark::State& state) {
    const std::string bytes = xlsb_workbook();
    for (auto _ : state) {
        auto imported = import_xlsb_workbook(bytes);
        if (!imported) state.SkipWithError(imported.error().message.c_str());
        benchmark::DoNotOptimize(imported);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_XlsbImport)->Unit(benchmark::kMillisecond);

// 100,000 rows of four RK values in one MULRK, three NUMBERs and three
// LABELSSTs naming 10,000 shared strings, on two sheets of 50,000 rows (a
// BIFF8 sheet holds 65,536 rows).
std::string xls_values_workbook() {
    using namespace xls_builder;
    // The SST in records of about 8,000 bytes, joined by CONTINUE records
    // cut between strings.
    std::string sst = record(0x00FC, Data().u32(kRows * 3).u32(10000).s);
    std::string piece;
    for (int i = 0; i < 10000; ++i) {
        piece += Data().str16("text " + std::to_string(i)).s;
        if (piece.size() > 8000 || i == 9999) {
            sst += record(0x003C, piece);
            piece.clear();
        }
    }
    Book book;
    book.globals = {sst};
    constexpr std::uint32_t kSheetRows = kRows / 2;
    for (const char* name : {"Data", "More"}) {
        std::vector<std::string> records;
        records.reserve(kSheetRows * 7);
        for (std::uint32_t r = 0; r < kSheetRows; ++r) {
            Data mulrk;
            mulrk.u16(r).u16(0);
            for (std::uint32_t c = 0; c < 4; ++c) mulrk.u16(0).u32(((r * 7 + c) << 2) | 2);
            mulrk.u16(3);
            records.push_back(record(0x00BD, mulrk.s));
            for (std::uint32_t c = 4; c < 7; ++c) records.push_back(number(r, c, r * 0.25 + c));
            for (std::uint32_t c = 7; c < kCols; ++c)
                records.push_back(
                    record(0x00FD, Data().u16(r).u16(c).u16(0).u32((r * 3 + c) % 10000).s));
        }
        book.sheets.push_back({name, std::move(records)});
    }
    return book.file();
}

void BM_XlsImportValues(benchmark::State& state) {
    const std::string bytes = xls_values_workbook();
    double peak_per_cell = 0;
    for (auto _ : state) {
        const std::int64_t before = calvix::bench::live_heap_bytes();
        calvix::bench::reset_peak_heap_bytes();
        auto imported = import_xls_workbook(bytes);
        if (!imported) state.SkipWithError(imported.error().message.c_str());
        if (imported && imported->workbook.stored_cell_count() != kRows * kCols)
            state.SkipWithError("the workbook does not hold every cell");
        peak_per_cell =
            static_cast<double>(calvix::bench::peak_heap_bytes() - before) / (kRows * kCols);
        benchmark::DoNotOptimize(imported);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
    state.counters["xls_peak_bytes_per_cell"] = peak_per_cell;
}
BENCHMARK(BM_XlsImportValues)->Unit(benchmark::kMillisecond);

// 200,000 FORMULA records (=An*2+Bn over four columns of 50,000 rows) and
// 200,000 cells of four shared formulas (=An+Bn-1, one per column).
std::string xls_formulas_workbook() {
    using namespace xls_builder;
    constexpr std::uint32_t kFormulaRows = 50000;
    const auto rel = [](unsigned back) {
        return Data().u8(0x2C).u16(0).u16(0xC000 | (256 - back)).s;
    };
    const std::string own = rel(4) + tok_int(2) + "\x05" + rel(3) + "\x03";
    const std::string shared = rel(8) + rel(7) + "\x03" + tok_int(1) + "\x04";
    std::vector<std::string> records;
    records.reserve(kFormulaRows * 8 + 4);
    for (std::uint32_t r = 0; r < kFormulaRows; ++r) {
        for (std::uint32_t c = 4; c < 8; ++c) records.push_back(formula(r, c, 1, own));
        for (std::uint32_t c = 8; c < 12; ++c) {
            records.push_back(formula(r, c, 1, shared_ref(0, c)));
            if (r == 0) records.push_back(shrfmla(shared));
        }
    }
    Book book;
    book.sheets.push_back({"Data", std::move(records)});
    return book.file();
}

void BM_XlsImportFormulas(benchmark::State& state) {
    const std::string bytes = xls_formulas_workbook();
    for (auto _ : state) {
        auto imported = import_xls_workbook(bytes);
        if (!imported) state.SkipWithError(imported.error().message.c_str());
        benchmark::DoNotOptimize(imported);
    }
    state.SetItemsProcessed(state.iterations() * 400000);
}
BENCHMARK(BM_XlsImportFormulas)->Unit(benchmark::kMillisecond);

// Token streams of cell formulas: references and areas, numbers, text,
// operators, a 3-D area, functions with fixed and variable counts.
void BM_BiffFormulaDecode(benchmark::State& state) {
    using namespace xls_builder;
    XlsLinkTables links;
    links.sheet_names = {"Data", "Other"};
    links.supbooks.resize(1);
    links.supbooks[0].internal = true;
    links.sheet_links = {{0, 1, 1}};
    const std::vector<std::string> streams{
        tok_ref(0, 0) + tok_int(2) + "\x05",
        Data().u8(0x25).u16(0).u16(99).u16(0).u16(0).s + Data().bytes({0x19, 0x10, 0, 0}).s,
        tok_ref(1, 1) + Data().bytes({0x17, 3, 0, 'a', 'b', 'c'}).s + "\x08",
        tok_area3d(0, 0, 9, 0, 2) + tok_int(2) + Data().bytes({0x22, 2, 6, 0}).s,
        tok_ref(0, 0) + tok_int(0) + "\x0D" + tok_int(1) + tok_int(2) +
            Data().bytes({0x22, 3, 1, 0}).s,
        Data().u8(0x1F).f64(3.25).s + Data().bytes({0x21, 20, 0}).s + tok_ref(5, 5) + "\x06",
    };
    std::size_t i = 0;
    for (auto _ : state) {
        auto tree = decode_biff_formula(streams[i], {}, 10, 3, BiffFormulaMode::Cell, links);
        benchmark::DoNotOptimize(tree);
        i = i + 1 == streams.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BiffFormulaDecode);

// content.xml as Calc writes it: typed cells with their displayed text.
std::string ods_content() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:body><office:spreadsheet><table:table "
        "table:name=\"Data\" table:style-name=\"ta1\"><table:table-column "
        "table:style-name=\"co1\" table:number-columns-repeated=\"10\" "
        "table:default-cell-style-name=\"Default\"/>";
    xml.reserve(kRows * kCols * 115);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        xml += "<table:table-row table:style-name=\"ro1\">";
        for (std::uint32_t c = 0; c < kCols; ++c) {
            if (c % 3 == 2) {
                const std::string t = "text " + std::to_string((r + c) % 1000);
                xml +=
                    "<table:table-cell office:value-type=\"string\" "
                    "calcext:value-type=\"string\"><text:p>" +
                    t + "</text:p></table:table-cell>";
            } else {
                const std::string v = std::to_string(r * 10 + c);
                xml += "<table:table-cell office:value-type=\"float\" office:value=\"" + v +
                       "\" calcext:value-type=\"float\"><text:p>" + v +
                       "</text:p></table:table-cell>";
            }
        }
        xml += "</table:table-row>";
    }
    return xml + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

void BM_OdsImport(benchmark::State& state) {
    const std::string content = ods_content();
    const std::string bytes = testing::build_zip(
        {{"mimetype", std::string(kOdsMimeType), false}, {"content.xml", content}});
    double peak_per_cell = 0;
    for (auto _ : state) {
        const std::int64_t before = calvix::bench::live_heap_bytes();
        calvix::bench::reset_peak_heap_bytes();
        auto imported = import_ods_document(bytes);
        if (!imported) state.SkipWithError(imported.error().message.c_str());
        peak_per_cell =
            static_cast<double>(calvix::bench::peak_heap_bytes() - before) / (kRows * kCols);
        benchmark::DoNotOptimize(imported);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
    state.counters["ods_peak_bytes_per_cell"] = peak_per_cell;
    state.counters["xml_bytes_per_cell"] = static_cast<double>(content.size()) / (kRows * kCols);
}
BENCHMARK(BM_OdsImport)->Unit(benchmark::kMillisecond);

// One cell, a comment of 40 MB and one more cell, as a package inflates it
// piece by piece: the comment is read in one pass, not once per piece.
void BM_OdsLongComment(benchmark::State& state) {
    const std::string content =
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"T\"><table:table-row><table:table-cell>"
        "<text:p>a</text:p></table:table-cell><!--" +
        std::string(40'000'000, 'c') +
        "--><table:table-cell><text:p>b</text:p></table:table-cell></table:table-row>"
        "</table:table></office:spreadsheet></office:body></office:document-content>";
    const std::string bytes = testing::build_zip(
        {{"mimetype", std::string(kOdsMimeType), false}, {"content.xml", content}});
    for (auto _ : state) {
        auto imported = import_ods_document(bytes);
        if (!imported) state.SkipWithError(imported.error().message.c_str());
        benchmark::DoNotOptimize(imported);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(content.size()));
}
BENCHMARK(BM_OdsLongComment)->Unit(benchmark::kMillisecond);

std::string csv_text(bool typed) {
    std::string text;
    text.reserve(kRows * kCols * 10);
    for (std::uint32_t r = 0; r < kRows; ++r) {
        text += std::to_string(r) + ',' + std::to_string(r % 977) + '.' + std::to_string(r % 100) +
                ",abc" + std::to_string(r % 50) + ",2024-" + std::to_string(1 + r % 12) + '-' +
                std::to_string(1 + r % 28) + ',' + std::to_string(r * 3) + ",x,y" +
                std::to_string(r % 7) + ',' + std::to_string(r % 13) + ".5,zz," +
                (typed ? "7\n" : "q\n");
    }
    return text;
}

void csv_import(benchmark::State& state, bool typed) {
    const std::string text = csv_text(typed);
    DelimitedTextOptions options;
    options.convert_values = typed;
    options.delimiter = ',';
    for (auto _ : state) {
        auto imported = import_delimited_text(text, options);
        if (!imported) state.SkipWithError(imported.error().message.c_str());
        benchmark::DoNotOptimize(imported);
        // Releasing the imported workbook belongs to closing it, not to the
        // import.
        state.PauseTiming();
        { const auto released = std::move(imported); }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_CsvImport(benchmark::State& state) {
    csv_import(state, true);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond);

void BM_CsvImportText(benchmark::State& state) {
    csv_import(state, false);
}
BENCHMARK(BM_CsvImportText)->Unit(benchmark::kMillisecond);

const std::string& big_compound_file() {
    static const std::string bytes =
        cfb_builder::build({{"Workbook", std::string(256u << 20, 'w')}}).bytes;
    return bytes;
}

void BM_CfbReadStream(benchmark::State& state) {
    const std::string& bytes = big_compound_file();
    for (auto _ : state) {
        auto file = CompoundFile::open(bytes);
        auto stream = file->read_stream("Workbook");
        if (!stream || !*stream) state.SkipWithError("no stream");
        benchmark::DoNotOptimize(stream);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(256u << 20));
}
BENCHMARK(BM_CfbReadStream)->Unit(benchmark::kMillisecond);

void BM_SniffCompound(benchmark::State& state) {
    const std::string& bytes = big_compound_file();
    for (auto _ : state) {
        const bool encrypted = is_encrypted_package(bytes);
        const bool xls = is_xls_compound_file(bytes);
        if (encrypted || !xls) state.SkipWithError("wrong answer");
    }
}
BENCHMARK(BM_SniffCompound)->Unit(benchmark::kMillisecond);

void key_derivation(benchmark::State& state, HashAlgorithm hash) {
    Hasher hasher(hash);
    const SecretBytes password = utf16le_password("Tessary");
    constexpr std::uint32_t kSpin = 1000000;
    for (auto _ : state)
        benchmark::DoNotOptimize(hasher.hash_password("0123456789abcdef", password.view(), kSpin));
    state.SetItemsProcessed(state.iterations() * kSpin);
}

void BM_AgileKeyDerivation(benchmark::State& state) {
    key_derivation(state, HashAlgorithm::Sha512);
}
BENCHMARK(BM_AgileKeyDerivation)->Unit(benchmark::kMillisecond);

void BM_StandardKeyDerivation(benchmark::State& state) {
    key_derivation(state, HashAlgorithm::Sha1);
}
BENCHMARK(BM_StandardKeyDerivation)->Unit(benchmark::kMillisecond);

// An Agile writer for the benchmark's package: AES-256, SHA-512, spin 1.
std::string sha512(std::string_view a, std::string_view b = {}) {
    std::string out(64, '\0');
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_sha512(), nullptr);
    EVP_DigestUpdate(ctx, a.data(), a.size());
    EVP_DigestUpdate(ctx, b.data(), b.size());
    EVP_DigestFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()), nullptr);
    EVP_MD_CTX_free(ctx);
    return out;
}

std::string cbc_encrypt(std::string_view key, std::string_view iv, std::string data) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                       reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    EVP_EncryptUpdate(ctx, p, &n, p, static_cast<int>(data.size()));
    EVP_CIPHER_CTX_free(ctx);
    return data;
}

std::string b64(std::string_view s) {
    return calvix::base64_encode_bytes(
        std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

std::string le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

EncryptedStreams agile_package(std::size_t size) {
    const std::string key(32, 'K'), key_salt(16, 's'), salt(16, 't'), password_utf16 = "T\0",
                                                                      hmac_key(64, 'h');
    const auto block_iv = [&](std::string_view block) {
        return sha512(key_salt, block).substr(0, 16);
    };
    std::string plain(size, '\0');
    for (std::size_t i = 0; i < size; ++i) plain[i] = static_cast<char>(i * 31 + i / 4096);
    std::string package;
    for (int i = 0; i < 8; ++i)
        package += static_cast<char>(static_cast<std::uint64_t>(size) >> (8 * i));
    for (std::size_t at = 0, i = 0; at < size; at += 4096, ++i)
        package +=
            cbc_encrypt(key, block_iv(le32(static_cast<std::uint32_t>(i))), plain.substr(at, 4096));
    const std::string hmac_value(hmac(HashAlgorithm::Sha512, hmac_key, package).view());
    std::string h = sha512(salt, std::string_view("T\0", 2));
    h = sha512(le32(0), h);
    const auto encrypt = [&](std::string_view block, std::string data) {
        return cbc_encrypt(sha512(h, block).substr(0, 32), salt, std::move(data));
    };
    const std::string verifier(16, 'v');
    const std::string attrs = "blockSize=\"16\" keyBits=\"256\" hashAlgorithm=\"SHA512\" ";
    const std::string xml =
        "<encryption><keyData " + attrs + "saltValue=\"" + b64(key_salt) +
        "\"/><dataIntegrity encryptedHmacKey=\"" +
        b64(cbc_encrypt(key, block_iv("\x5F\xB2\xAD\x01\x0C\xB9\xE1\xF6"), hmac_key)) +
        "\" encryptedHmacValue=\"" +
        b64(cbc_encrypt(key, block_iv("\xA0\x67\x7F\x02\xB2\x2C\x84\x33"), hmac_value)) +
        "\"/><keyEncryptors><keyEncryptor "
        "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><encryptedKey "
        "spinCount=\"1\" " +
        attrs + "saltValue=\"" + b64(salt) + "\" encryptedVerifierHashInput=\"" +
        b64(encrypt("\xFE\xA7\xD2\x76\x3B\x4B\x9E\x79", verifier)) +
        "\" encryptedVerifierHashValue=\"" +
        b64(encrypt("\xD7\xAA\x0F\x6D\x30\x61\x34\x4E", sha512(verifier))) +
        "\" encryptedKeyValue=\"" + b64(encrypt("\x14\x6E\x0B\xE7\xAB\xAC\xD0\xD6", key)) +
        "\"/></keyEncryptor></keyEncryptors></encryption>";
    (void)password_utf16;
    return {std::string("\x04\x00\x04\x00\x40\x00\x00\x00", 8) + xml, std::move(package)};
}

void BM_DecryptAgile(benchmark::State& state) {
    constexpr std::size_t kSize = 64u << 20;
    const EncryptedStreams streams = agile_package(kSize);
    for (auto _ : state) {
        auto plain = decrypt_streams(streams, "T");
        if (!plain || plain->size() != kSize)
            state.SkipWithError(plain ? "wrong size" : plain.error().text.c_str());
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kSize));
}
BENCHMARK(BM_DecryptAgile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
