// formats/shared/limits.h — the limits of reading and writing a package, each with its
// reason. A package comes from anywhere: every count and size a file names
// is bounded here, so that a damaged or hostile file fails with a message
// instead of exhausting the memory or the time. Every reader of formats/ takes
// these numbers from here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/cell_text_limit.h"
#include "core/limits.h"
#include "model/limits.h"

namespace calvix::xlsx {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

// ---- The package ----

// One part unpacks to at most 512 MiB (worksheets past it as below), and the whole
// package to at most 1 GiB; at most this many entries are read. The message
// that refuses an oversized part names this limit.
inline constexpr std::uint64_t kMaxPartBytes = 512 * kMiB;
inline constexpr std::uint64_t kMaxPackageBytes = 1024 * kMiB;
inline constexpr std::size_t kMaxPackageEntries = 200000;
static_assert(kMaxPartBytes <= kMaxPackageBytes, "a part is a piece of its package");
static_assert(kMaxPartBytes % kMiB == 0, "the refusal message speaks in whole MB");
// A compressed entry of at most this many bytes decompressed is inflated
// whole when it is first read (held until it is read through); a larger one
// is inflated piece by piece as it is read.
inline constexpr std::uint64_t kMaxWholeInflateBytes = 32 * kMiB;
// A worksheet part is the one part allowed past kMaxPartBytes (real files
// of ten million cells reach it): past it, the part may inflate to at most
// this many times its packed size, within the package's budget.
inline constexpr std::uint64_t kMaxSheetInflateRatio = 100;
// The most reserved ahead of one part's read, whatever size it declares.
inline constexpr std::uint64_t kPartReserveCap = 16 * kMiB;
// The limit of the package-level parts the pass-through reads.
inline constexpr std::uint64_t kSmallPartLimit = 16 * kMiB;
// A zip archive's comment is at most this long (its length is 16 bits), so
// the end record is looked for no further back than this.
inline constexpr std::size_t kMaxZipCommentBytes = 65535;
// The most notes one read keeps; later ones are dropped.
inline constexpr std::size_t kMaxImportNotes = 1000;
// The characters of a name a note repeats (a name's own length is the file's).
inline constexpr std::size_t kMaxNotedNameChars = 255;

// ---- XML ----

// The deepest element any parse or walk of a part's markup looks into: the
// tree parser refuses deeper markup, and the scans of VML, relationship ids
// and sheet children stop there. One depth for all, so that a part the tree
// parser takes is never refused by a scan.
inline constexpr std::size_t kMaxXmlDepth = 256;
// The elements attached below one root or streamed element.
inline constexpr std::size_t kMaxXmlElements = 1000000;
// The longest reference body looked at; anything longer is a stray '&'. Keeps
// the look-ahead of one '&' bounded so a text of ampersands stays linear.
inline constexpr std::size_t kMaxReferenceLength = 64;

// ---- Sheets ----

// Column assignments one sheet may expand to: a col element may span all
// columns of a sheet, so its expansion is what bounds the work.
inline constexpr std::uint64_t kMaxColumnAssignments = 1000000;
static_assert(kMaxColumnAssignments >= kMaxCols, "one col element over every column reads");
// The most cells the ranges of a sheet's conditional formats may cover
// together, each format's ranges counted; formats past it are dropped.
inline constexpr std::uint64_t kMaxCondFormatRangeCells = 4000000;
// The most cells of one sheet that receive a hyperlink, and the most bytes
// of target and tooltip text stored for them (counted once per cell).
inline constexpr std::size_t kMaxHyperlinkCells = 10000;
inline constexpr std::uint64_t kMaxHyperlinkBytes = 8388608;
// Header and footer texts keep their first 255 characters.
inline constexpr std::size_t kMaxHeaderFooterChars = 255;
// A fit-to-pages count above this is read as this (the largest the format
// allows).
inline constexpr std::uint32_t kMaxFitPages = 32767;
// The most complement entries one package is read for.
inline constexpr std::size_t kMaxCheckboxFlags = 100000;
// At most this many cells of spill ranges are visited for the values they
// show in one save, eight whole columns: a spill over a whole sheet must
// not stall the save nor make a package past kMaxPackageBytes (a written
// cell takes 30 to 60 bytes). The values past it are not written, and the
// save says so and asks readers to recalculate on load.
inline constexpr std::uint64_t kMaxSpillCellsSaved = 8 * std::uint64_t{kMaxRows};
static_assert(kMaxSpillCellsSaved * 64 < kMaxPackageBytes, "the values fit a package");

// ---- Pictures in cells ----

// The most pictures in cells a package is read or written with, the most
// bytes one picture may take and all of them together. Reading and writing
// share them, so that every package written opens again.
inline constexpr std::size_t kMaxCellPictures = 100000;
inline constexpr std::uint64_t kMaxCellPictureBytes = 16 * kMiB;
inline constexpr std::uint64_t kMaxCellPictureTotalBytes = 128 * kMiB;
static_assert(kMaxCellPictureBytes <= kMaxCellPictureTotalBytes);
// A picture in a cell has at most these sides and this many pixels; a larger
// one is not read as a picture.
inline constexpr unsigned kMaxCellImageSide = 8192;
inline constexpr unsigned long long kMaxCellImagePixels = 16000000;
static_assert(kMaxCellImagePixels <= 1ull * kMaxCellImageSide * kMaxCellImageSide);

// ---- Drawings and charts ----

// The largest picture a drawing reads from one media part.
inline constexpr std::uint64_t kMaxPictureBytes = 512 * kMiB;
static_assert(kMaxPictureBytes <= kMaxPartBytes);
// A chart reference over more cells than this is written without its cached
// values: the cache is a convenience for other readers, and its size must not
// follow a whole-sheet reference.
inline constexpr std::uint64_t kMaxChartRefCells = 100000;

// ---- Parts kept for the next save ----

// The most relationships the pass-through takes from one .rels part.
inline constexpr std::size_t kMaxKeptRelationships = 10000;
// The most bytes and parts of unmodelled parts kept, all together.
inline constexpr std::uint64_t kMaxKeptBytes = 256 * kMiB;
inline constexpr std::uint32_t kMaxKeptParts = 4096;
// The most one kept part may take, and how far below a start part the
// parts it refers to are followed.
inline constexpr std::uint64_t kMaxKeptPartBytes = 64 * kMiB;
inline constexpr std::size_t kMaxKeptNesting = 16;
static_assert(kMaxKeptPartBytes <= kMaxKeptBytes);
// The largest worksheet element kept as markup.
inline constexpr std::size_t kMaxKeptElementBytes = 4 * 1024 * 1024;
// The most a VML drawing kept with a sheet may take; a number in its markup
// is read from at most this many digits (it fits 64 bits).
inline constexpr std::uint64_t kMaxKeptVmlBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxVmlDigits = 18;

// ---- Legacy .xls workbooks ----

// The records, sheets, cells, text and shared strings of one .xls import:
// the file's own counts are never trusted, so each is bounded here, and a
// file past any of them is refused as too large.
inline constexpr std::uint64_t kMaxXlsRecords = 40000000;
inline constexpr std::size_t kMaxXlsSheets = 4096;
inline constexpr std::uint64_t kMaxXlsCells = 4000000;
inline constexpr std::uint64_t kMaxXlsTextBytes = 256 * kMiB;
inline constexpr std::uint32_t kMaxXlsSharedStrings = 4000000;
inline constexpr std::size_t kMaxXlsMergesPerSheet = 100000;
// Tables that stop growing silently past these sizes (a well-formed file
// never comes near them).
inline constexpr std::size_t kMaxXlsXfRecords = 65536;
inline constexpr std::size_t kMaxXlsNameRecords = 65536;
inline constexpr std::size_t kMaxXlsExternalNames = 65536;
// The characters of one string: far beyond any record's capacity, so that a
// count alone never allocates.
inline constexpr std::uint32_t kMaxBiffStringChars = 1048576;
// Records joined by CONTINUE records: one record and at most this many
// fragments in all.
inline constexpr std::size_t kMaxBiffFragments = 65536;
// Shared-formula instances decoded per sheet, and the printed length at
// which a shared formula is not tried again.
inline constexpr std::uint64_t kMaxXlsSharedInstances = 262144;
inline constexpr std::size_t kMaxXlsSharedFormulaChars = 8192;
// The printed text of every formula one import attaches: one long shared
// formula pointed at from a whole sheet would otherwise turn a few MB of
// file into tens of GB of formulas.
inline constexpr std::uint64_t kMaxXlsFormulaTextBytes = 256 * kMiB;

// ---- BIFF8 formula tokens ----

// The token bytes of one formula, the depth of its tree, the entries of the
// decoder's explicit stack and the elements of one array constant.
inline constexpr std::size_t kMaxBiffTokenBytes = 16384;
inline constexpr std::uint64_t kMaxBiffFormulaDepth = 256;
inline constexpr std::size_t kMaxBiffStackEntries = 16384;
inline constexpr std::uint64_t kMaxBiffArrayElements = 65536;

// ---- Reading: XML, threads and shapes ----

// The largest element a scanner reads (4 MiB); a longer one goes to the tree, so the input held
// stays bounded.
inline constexpr std::size_t kMaxScannedElementBytes = std::size_t{4} << 20;
// The most threads one sheet's implicit-intersection scan takes.
inline constexpr unsigned kMaxImplicitScanThreads = 8;
// Threads that make the plain formulas of the batches, beside the parsing and reading ones.
inline constexpr unsigned kMaxFormulaMakers = 3;
// Threads that scan a worksheet's rows side by side, at most.
inline constexpr unsigned kMaxRowScanThreads = 3;
// A shared formula shape that keeps printing differently is given up after this many tries.
inline constexpr std::uint32_t kMaxShapeMisses = 8;
// Distinct formula shapes remembered per sheet; past this every formula is parsed.
inline constexpr std::size_t kMaxShapeModels = 1 << 16;
// The most script fonts read from one majorFont or minorFont.
inline constexpr std::size_t kMaxThemeScriptFonts = 64;
// Ink coordinates past this many units are no drawing; both directions refuse them.
inline constexpr double kMaxInkLength = 10'000'000.0;
// One ink stroke keeps at most this many points, as the engine's stroke does.
inline constexpr std::size_t kMaxInkPoints = 20000;
// An ink pen is at most this many points wide.
inline constexpr std::uint32_t kMaxInkPenWidth = 40;
// One delimited field held while splitting: the longest cell text and a character more, at any
// width.
inline constexpr std::size_t kMaxDelimitedFieldBytes = 4 * (kMaxCellTextChars + 1);
// The most of a manifest read when a package has no "mimetype" entry; a larger one is no
// spreadsheet.
inline constexpr std::uint64_t kMaxOdsManifestSniffBytes = 1024 * 1024;

// ---- Encrypted packages ----

// A descriptor asks for at most as many password-hash rounds as a stored
// protection hash may: one opened file must not make a key take hours.
inline constexpr std::uint32_t kMaxSpinCount = model::kMaxSpinCount;

// ---- Compound files ----

// The largest stream read from a compound file: 1 GiB, as a package.
inline constexpr std::uint64_t kMaxCompoundStreamBytes = 1024ull * 1024 * 1024;
// The most DIFAT sectors an open follows, besides the file's own bound.
inline constexpr std::uint64_t kMaxDifatSectors = 65536;
// The most DIFAT and directory sectors that recognising an encrypted package walks.
inline constexpr std::size_t kMaxRecognitionSectors = 1024;

// ---- XLSB ----

// An XLSB workbook has at most this many sheets.
inline constexpr std::size_t kMaxXlsbSheets = 1024;
// An XLSB shared string table has at most this many entries.
inline constexpr std::uint32_t kMaxXlsbSharedStrings = 1000000;
// The texts of an XLSB workbook decode to at most 64 MiB in all.
inline constexpr std::uint64_t kMaxXlsbTextBytes = 64 * 1024 * 1024;
// An XLSB workbook has at most this many stored cells.
inline constexpr std::uint64_t kMaxXlsbCells = 1000000;
// An XLSB sheet has at most this many merged ranges.
inline constexpr std::size_t kMaxXlsbMerges = 100000;
// An XLSB formula has at most this many bytes of tokens.
inline constexpr std::uint32_t kMaxXlsbFormulaTokens = 16384;
// An XLSB metadata part is at most 1 MiB.
inline constexpr std::uint64_t kMaxXlsbMetadataBytes = 1024 * 1024;
// XLSB metadata blocks nest at most this deep.
inline constexpr std::size_t kMaxXlsbMetadataDepth = 256;
// An XLSB part has at most this many records.
inline constexpr std::uint64_t kMaxXlsbRecords = 5000000;
// XLSB begin and end records nest at most this deep.
inline constexpr std::size_t kMaxXlsbBlockDepth = 64;
// An XLSB rich text has at most this many characters, as a cell.
inline constexpr std::uint32_t kMaxXlsbRichText = 32767;

// ---- Writing ----

// The most data points of a series that get a fill of their own.
inline constexpr std::size_t kMaxPointFills = 10000;
// The most compression workers a save uses: each holds a deflate state and a slice's output, a few
// MiB.
inline constexpr unsigned kMaxCompressThreads = 32;
// A chart's categories are written with at most this many levels.
inline constexpr std::size_t kMaxCategoryLevels = 4;

// ---- Pivot caches ----

// Cells of one pivot's source rectangle; a larger source is not saved.
inline constexpr std::uint64_t kMaxPivotSourceCells = 10'000'000;
// Record rows times source fields of one cache; past it the cache is saved without records.
inline constexpr std::uint64_t kMaxPivotRecordValues = 2'000'000;
// Shared items of one cache field, as many as a sheet has rows; later distinct values go inline.
inline constexpr std::uint32_t kMaxPivotFieldItems = kMaxRows;
// Years of one date-group level past the first.
inline constexpr std::int32_t kMaxPivotYearSpan = 10'000;
// Cache fields read from one cache definition, as many as a sheet has columns.
inline constexpr std::uint32_t kMaxPivotCacheFields = kMaxCols;
// Levels of defined names a pivot source may go through.
inline constexpr int kMaxPivotSourceDepth = 4;

// ---- Array formulas in files ----

// Formula trees are walked at most this deep when array use is decided: the walk recurses.
inline constexpr std::uint64_t kArrayUseDepthLimit = 64;
// Nodes one array-use decision visits at most; past it, as past the depth, it gives up as unknown.
inline constexpr std::uint64_t kArrayUseVisitBudget = 16384;

}  // namespace calvix::xlsx
