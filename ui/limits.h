// ui/limits.h — the interface's limits, each with its reason: what the
// settings and log files, the control channel, the screenshots, the picture
// caches and the paper view may take. Every layer of ui/ takes these numbers
// from here; each stands in the namespace of the layer that uses it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "core/limits.h"

namespace calvix::ui {

// ---- Host: settings files and the log ----

// A settings file larger than this is not one the program wrote; it is
// treated as invalid rather than read into memory. Its JSON nests at most
// this many levels (the reader recurses).
inline constexpr std::uintmax_t kMaxSettingsBytes = 16u << 20;
inline constexpr int kMaxSettingsDepth = static_cast<int>(kMaxJsonDepth);
// Years 0..9999 print as four digits; the format wants at least four, and a
// clock outside 0000..9999 is not a time this program meets, so it counts as
// unreadable rather than printing a sign.
inline constexpr std::int64_t kMaxLogMillis = 253402300799999;  // 9999-12-31T23:59:59.999Z
// Log lines held until the log file opens (later ones are counted as
// dropped), and the bytes one run writes to the log file unless told
// otherwise: a chatty session must not fill the disk or the memory.
inline constexpr std::size_t kMaxPendingLogLines = 512;
inline constexpr std::uint64_t kDefaultLogLimitBytes = 16'777'216;
// The recent-files list of the settings keeps this many paths.
inline constexpr std::size_t kMaxRecentFiles = 20;
// The interface scale, in percent, stays within these bounds; 100 (the
// automatic size) lies between them.
inline constexpr std::uint16_t kMinInterfaceScale = 75;
inline constexpr std::uint16_t kMaxInterfaceScale = 200;
static_assert(kMinInterfaceScale <= 100 && 100 <= kMaxInterfaceScale);

// ---- Editing ----

// Most function names offered for the word before the caret.
inline constexpr std::size_t kCandidatesMax = 12;
// Rows AutoComplete examines above and below the edited cell.
inline constexpr std::uint32_t kAutocompleteRowsMax = 5000;
static_assert(kAutocompleteRowsMax < kMaxRows);
// Texts up to this many bytes are laid out whole; a longer one only in a
// window of kLayoutWindowBytes around the caret while it is edited, and by
// its first kWholeLayoutBytes while it is only shown: far more than a field
// shows at once, and laid out in well under a millisecond.
inline constexpr std::size_t kWholeLayoutBytes = 128 * 1024;
inline constexpr std::size_t kLayoutWindowBytes = 64 * 1024;
static_assert(kLayoutWindowBytes <= kWholeLayoutBytes);
// Most snapshots an edit field keeps for undo.
inline constexpr std::size_t kFieldUndoMax = 100;
// Most bytes of text those snapshots hold together: a text of megabytes
// keeps only its last states (at least one), never a hundred copies of
// itself.
inline constexpr std::size_t kFieldUndoBytesMax = 64 * 1024 * 1024;
// Deepest node (levels below a formula's root) the language conversions of
// a formula walk; they recurse.
inline constexpr std::size_t kLocalizeDepthMax = 256;

// ---- Macro editor ----

// Deepest nesting of a JSON value typed into the macro editor (a new
// parameter's value, a parameter's JSON field). Deeper text is kept as a
// string: the macro's reader and the commands that take the value recurse.
inline constexpr std::size_t kTypedJsonDepthMax = kMaxJsonDepth;

}  // namespace calvix::ui

namespace calvix::ui::theme {

// Fonts larger than this are not font files the interface can use.
inline constexpr std::uintmax_t kMaxFontFileBytes = 256u << 20;

}  // namespace calvix::ui::theme

namespace calvix::ui::toolkit {

// The interface zoom factor is held within these bounds.
inline constexpr float kMinZoom = 0.2f, kMaxZoom = 5.0f;

}  // namespace calvix::ui::toolkit

namespace calvix::ui::printing {

// The copies one print job asks for at most; a larger request is held here.
inline constexpr std::uint32_t kMaxPrintCopies = 999;

}  // namespace calvix::ui::printing

namespace calvix::ui::paper_view {

// Margin handles are looked for on at most this many pages past the first
// visible one; rulers draw at most this many pages past the first visible
// one, and never more ticks than this per page.
inline constexpr std::uint32_t kMaxHandlePages = 200;
inline constexpr std::uint32_t kMaxRulerPages = 200;
inline constexpr int kMaxRulerTicks = 4000;

}  // namespace calvix::ui::paper_view

namespace calvix::ui::grid {

// The top-left cell of the scrolling pane never goes past row 1,048,536 and
// column 16,364: the last rows and columns of the sheet stay a full pane.
inline constexpr std::uint32_t kLastTopRow = kMaxRows - 40;
inline constexpr std::uint32_t kLastLeftCol = kMaxCols - 20;
static_assert(kLastTopRow == 1048536 && kLastLeftCol == 16364);
// The cell records of one quadrant reserved ahead at most; past it the list
// grows as the walk goes.
inline constexpr std::uint32_t kMaxRecordsReserved = 20000;
// Data rows a filter dropdown reads at most.
inline constexpr std::uint32_t kFilterRowsMax = 1'000'000;
static_assert(kFilterRowsMax < kMaxRows);

// Textures of floating pictures: entries and bytes kept, the largest side and
// pixels decoded, the memory a decoder may use, and the largest size class.
inline constexpr std::size_t kPictureTextureMaxEntries = 4096;
inline constexpr std::uint64_t kPictureTextureMaxBytes = 128ull << 20;
inline constexpr std::uint32_t kPictureMaxSide = 16384;
inline constexpr std::uint64_t kPictureMaxPixels = 64'000'000;
inline constexpr std::uint64_t kPictureDecoderMemory = 512ull << 20;
inline constexpr std::uint32_t kPictureMaxClass = 4096;
static_assert(kPictureMaxClass <= kPictureMaxSide);

// Pictures in cells: entries kept and decoded bytes of all entries (the
// limits of one picture are those of engine/files/cell_picture_limits.h).
inline constexpr std::size_t kCellPictureMaxEntries = 4096;
inline constexpr std::uint64_t kCellPictureMaxBytes = 64ull << 20;

}  // namespace calvix::ui::grid

namespace calvix::ui::control {

// The longest request line, line feed not counted, and the longest
// authentication line, line feed included.
inline constexpr std::size_t kMaxRequestLine = 67'108'864;
inline constexpr std::size_t kMaxAuthLine = 4'096;
static_assert(kMaxAuthLine < kMaxRequestLine);

// The time one frame spends serving control requests before it stops taking
// more, so the frame draws: half of a 60 Hz frame, the rest left for drawing.
// A request is never cut short; the ones behind it wait for the next frame.
inline constexpr std::chrono::microseconds kRequestFrameBudget{8'000};

// Synthetic input: events queued at once, their bytes, and the text of one
// event.
inline constexpr std::uint64_t kMaxQueuedEvents = 10'000;
inline constexpr std::uint64_t kMaxQueuedBytes = 8'388'608;
inline constexpr std::uint64_t kMaxTextEvent = 1'048'576;
static_assert(kMaxTextEvent <= kMaxQueuedBytes);

// Screenshots. (w + 1) × (h + 1) × 4 of one capture.
inline constexpr std::uint64_t kPerImageLimit = 134'217'728;
// The reservations of all queued screenshots together.
inline constexpr std::uint64_t kAggregateLimit = 268'435'456;
// The transient working memory of encoding one capture.
inline constexpr std::uint64_t kEncodingLimit = 268'435'456;
// Reservations plus the encoding working memory of one capture.
inline constexpr std::uint64_t kPeakLimit = 536'870'912;
static_assert(kAggregateLimit + kEncodingLimit <= kPeakLimit);
// The Base64 text of one reply, and the PNG that fits it.
inline constexpr std::uint64_t kBase64Limit = 67'108'864;
inline constexpr std::uint64_t kMaxBase64Png = kBase64Limit / 4 * 3;
static_assert(kMaxBase64Png == 50'331'648);
// Screenshots queued at once.
inline constexpr std::size_t kMaxQueuedScreenshots = 4;
// What a capture whose window has not reported a size reserves.
inline constexpr std::uint64_t kUnknownSizeReservation = kPerImageLimit;
static_assert(2 * kUnknownSizeReservation == kAggregateLimit);
// The pixel count a capture's size is checked against before multiplying.
inline constexpr std::uint64_t kPixelCountLimit = std::uint64_t{1} << 62;
// How many times a request whose capture came too early is armed again.
inline constexpr std::uint32_t kMaxRearms = 2;
// Distinct cell styles whose JSON texts the channel remembers; more start
// the memory afresh, so a sheet of many styles costs no more than this.
inline constexpr std::size_t kMaxStyleTexts = 512;

}  // namespace calvix::ui::control
