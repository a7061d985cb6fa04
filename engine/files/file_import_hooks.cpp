// engine/files/file_import_hooks.cpp — the registered package tests and
// delimited-text importer.
#include "engine/files/file_import_hooks.h"

#include <atomic>

namespace calvix::engine {

namespace {

// Constant-initialised: no constructor runs before main.
std::atomic<PackageTest> ods_test{nullptr};
// Null until registered. The initialiser is a constant, so a registration made from another file's
// static constructor is not wiped out later by this file's own start-up.
std::atomic<PackageTest> xlsb_test{nullptr};
std::atomic<PackageTest> encrypted_test{nullptr};
std::atomic<PackageTest> xls_test{nullptr};
std::atomic<DelimitedTextImporter> registered_delimited{nullptr};
using Inspect = decltype(EncryptedPackageReader::inspect);
using Decrypt = decltype(EncryptedPackageReader::decrypt);
// The two halves of the reader are held apart, with their types taken from the struct's members,
// so a changed signature in the header carries over here.
std::atomic<Inspect> registered_inspect{nullptr};
std::atomic<Decrypt> registered_decrypt{nullptr};
std::atomic<DataImporter> registered_xlsb{nullptr};
std::atomic<DataImporter> registered_ods{nullptr};
std::atomic<DataImporter> registered_xls{nullptr};

}  // namespace

// Replaces all four tests: a member left null clears the test registered before. The stores are
// separate, so a thread reading meanwhile may get some new and some old pointers; register before
// files are opened.
void set_package_tests(const PackageTests& tests) noexcept {
    ods_test.store(tests.is_ods_package, std::memory_order_release);
    xlsb_test.store(tests.is_xlsb_package, std::memory_order_release);
    encrypted_test.store(tests.is_encrypted_package, std::memory_order_release);
    xls_test.store(tests.is_xls_compound_file, std::memory_order_release);
}

// Gives a copy, which later registrations do not change. Each acquire load pairs with the release
// store of the same pointer, so what the registering thread wrote before is visible to whoever
// sees it.
PackageTests package_tests() noexcept {
    return PackageTests{
        ods_test.load(std::memory_order_acquire), xlsb_test.load(std::memory_order_acquire),
        encrypted_test.load(std::memory_order_acquire), xls_test.load(std::memory_order_acquire)};
}

void set_delimited_text_importer(DelimitedTextImporter importer) noexcept {
    registered_delimited.store(importer, std::memory_order_release);
}

// Null while nothing is registered, so the caller tests the pointer before calling through it.
DelimitedTextImporter delimited_text_importer() noexcept {
    return registered_delimited.load(std::memory_order_acquire);
}

void set_encrypted_package_reader(const EncryptedPackageReader& reader) noexcept {
    registered_inspect.store(reader.inspect, std::memory_order_release);
    registered_decrypt.store(reader.decrypt, std::memory_order_release);
}

// The pair is not read as one step, so during a registration one pointer can be set and the other
// still null; test each before its call.
EncryptedPackageReader encrypted_package_reader() noexcept {
    return EncryptedPackageReader{registered_inspect.load(std::memory_order_acquire),
                                  registered_decrypt.load(std::memory_order_acquire)};
}

void set_data_importers(const DataImporters& importers) noexcept {
    registered_xlsb.store(importers.xlsb, std::memory_order_release);
    registered_ods.store(importers.ods, std::memory_order_release);
    registered_xls.store(importers.xls, std::memory_order_release);
}

DataImporters data_importers() noexcept {
    return DataImporters{registered_xlsb.load(std::memory_order_acquire),
                         registered_ods.load(std::memory_order_acquire),
                         registered_xls.load(std::memory_order_acquire)};
}

std::string encryption_failure_text(std::string_view file_name, const EncryptionFailure& failure) {
    switch (failure.kind) {
        case EncryptionFailure::Kind::WrongPassword:
            return "The password is incorrect. Check that Caps Lock is off and try again.";
        case EncryptionFailure::Kind::Unsupported:
            return "'" + std::string(file_name) + "' uses " + failure.detail +
                   " encryption, which Tessary can't open yet. Remove the password in the "
                   "program that set it and try again.";
        // Leaves the switch for the return below, which also gives any value outside the
        // enumerators a message.
        case EncryptionFailure::Kind::Damaged:
            break;
    }
    return "We can't open '" + std::string(file_name) + "': the encrypted file is damaged (" +
           failure.detail + ").";
}

}  // namespace calvix::engine
