// formats/xlsx/shared_strings_ahead.cpp — the shared-strings thread and the joining
// of what it read with the rest of the reading.
#include "formats/xlsx/shared_strings_ahead.h"

#include <system_error>

#include "core/usable_processors.h"
#include "formats/xlsx/import_ops.h"
#include "formats/xlsx/shared_strings.h"

namespace calvix::xlsx {

// Reads the shared-strings part on a second thread, then merges its notes, phonetics and byte
// count into the reading's context. A successful start is followed by finish, or by the
// destructor, which raises the stop flag and drops what was read. The thread works on its own
// package copy, this object's members and the table, and the other side looks at those members
// only after the join.
SharedStringsAhead::~SharedStringsAhead() {
    if (!thread_.joinable()) return;
    stop_.store(true, std::memory_order_relaxed);
    thread_.join();
}

bool SharedStringsAhead::start(XlsxReadContext& ctx,
                               std::span<const PartRelationship> workbook_rels) {
    const PartRelationship* rel = find_relationship(workbook_rels, "sharedStrings");
    if (!rel) return false;
    const auto declared = ctx.package.declared_size(rel->target);
    if (!declared || *declared < ctx.package.limits().parse_ahead_bytes ||
        usable_processors() < 2) {
        return false;
    }
    package_.emplace(ctx.package);
    notes_at_ = ctx.notes.size();
    used_at_ = ctx.package.used();
    // Comes before the thread exists, so a lookup made right after start waits for its text
    // instead of reporting it missing.
    ctx.shared_strings.begin_filling();
    try {
        thread_ = std::thread([this, &table = ctx.shared_strings, name = rel->target] {
            try {
                read_ = read_shared_strings_part(*package_, name, table, notes_, phonetics_, stop_);
            } catch (...) {
                failure_ = std::current_exception();
            }
            // Reached after an exception too; otherwise a cell waiting for an unread text would
            // sleep for good.
            table.end_filling();
        });
    } catch (const std::system_error&) {
        ctx.shared_strings.end_filling();
        package_.reset();
        return false;
    }
    return true;
}

calvix::Expected<bool, XlsxError> SharedStringsAhead::finish(XlsxReadContext& ctx) {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
    if (!read_) return std::unexpected(std::move(read_.error()));
    // Both counts began at used_at_, so the difference is the part's own bytes. With a limit of
    // 100, 30 used at the start, 50 now in the copy and 85 in the context, part is 20 and room 15,
    // so the answer is false.
    const std::uint64_t part = package_->used() - used_at_;
    const std::uint64_t room = ctx.package.limits().max_package_bytes - ctx.package.used();
    if (part > room) return false;
    // The part's notes at its place: before those of what was read after it,
    // which are pushed again after them by the same rule.
    ImportNotes after(std::make_move_iterator(ctx.notes.begin() + notes_at_),
                      std::make_move_iterator(ctx.notes.end()));
    ctx.notes.resize(notes_at_);
    for (std::string& note : notes_) push_import_note_owned(ctx.notes, std::move(note));
    for (std::string& note : after) push_import_note_owned(ctx.notes, std::move(note));
    ctx.phonetics = std::move(phonetics_);
    return true;
}

}  // namespace calvix::xlsx
