// core/releasable_bytes.h — ReleasableBytes: the memory holding a file's bytes
// while a reader goes through them, whose pages the reader may hand back to
// the system once it has read them, and have read in again from the file if
// it needs them once more.
//
// A file opened is read whole into memory first, and a reader that inflates
// a large part from it reads each byte once: handed back behind the reading,
// the file's bytes stop counting twice (once as the file, once as the
// workbook made from it) at the opening's peak. The owner of the bytes
// decides whether its pages may go; a reader given none keeps them all.
#pragma once

namespace calvix {

class ReleasableBytes {
  public:
    virtual ~ReleasableBytes() = default;

    // [begin, end) lies inside the bytes and has been read: the whole pages
    // inside it may be handed back. Only advice; never fails.
    virtual void release(const char* begin, const char* end) noexcept = 0;
    // Makes [begin, end) hold the file's bytes again wherever its pages were
    // handed back; false when they cannot be read again (the file is gone or
    // changed since), and the range is then not to be read.
    [[nodiscard]] virtual bool restore(const char* begin, const char* end) noexcept = 0;
};

}  // namespace calvix
