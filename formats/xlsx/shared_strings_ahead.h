// formats/xlsx/shared_strings_ahead.h — SharedStringsAhead: the shared-strings part
// read on a thread of its own while the rest of the package is read, its
// texts coming into the context's table as they are read, so that a cell
// waits only for a text not yet read.
//
// The thread reads a copy of the package whose budget starts where the
// reading's stood when it began, and the rest of the reading goes on without
// counting the part. What the part gives besides its texts (its notes and
// readings) is kept apart and comes in at the part's place when the thread
// is joined. The reading then stands when the part failed (its error is the
// reading's, as in turn) or when the bytes of both fit the package's budget:
// every check of the rest passed with room for the part too. Otherwise a
// reading in turn could have been refused elsewhere, and the caller reads
// the package again in turn.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/expected.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/read_context.h"
#include "model/phonetic.h"

namespace calvix::xlsx {

class SharedStringsAhead {
  public:
    SharedStringsAhead() = default;
    SharedStringsAhead(const SharedStringsAhead&) = delete;
    SharedStringsAhead& operator=(const SharedStringsAhead&) = delete;
    // Stops a thread still running and joins it.
    ~SharedStringsAhead();

    // Starts the thread for the part the workbook's relationships name when
    // it is declared to inflate to at least the package's
    // `parse_ahead_bytes`, the process may run more than one thread at once
    // and the thread can be started; false otherwise, with nothing read.
    bool start(XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels);
    bool started() const { return thread_.joinable(); }

    // Joins the started thread: true when the reading stands (the part's
    // notes and readings are then in `ctx`), false when the package must be
    // read again in turn, or the part's error.
    [[nodiscard]] calvix::Expected<bool, XlsxError> finish(XlsxReadContext& ctx);

  private:
    std::optional<Package> package_;
    std::size_t notes_at_ = 0;
    std::uint64_t used_at_ = 0;
    ImportNotes notes_;
    std::vector<model::PhoneticString> phonetics_;
    calvix::Expected<void, XlsxError> read_;
    std::exception_ptr failure_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace calvix::xlsx
