// engine/limits.h — the engine's limits, each with its reason: how much undo,
// journal and recording history is kept, how large a read, write, paste or
// fill may be, and how many threads the parallel readers and writers use.
// Every file of the engine takes these numbers from here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/limits.h"
#include "model/limits.h"

namespace calvix::engine {

// ---- History: undo, journal, change log, recording ----

// An undo list holds at most this many entries, and at most this many bytes
// of byte cost (at least one entry is kept): undo must not grow without end
// through a long session of large edits.
inline constexpr std::size_t kMaxUndoEntries = 100;
inline constexpr std::uint64_t kMaxUndoBytes = 134'217'728;

// The journal keeps at most this many entries; a longer one is cut to the
// newest kJournalKeepEntries, so that cutting happens once in a while and not
// at every command.
inline constexpr std::size_t kJournalMaxEntries = 10'000;
inline constexpr std::size_t kJournalKeepEntries = 5'000;
static_assert(kJournalKeepEntries < kJournalMaxEntries, "a cut journal must have room to grow");
// Once the byte total passes kJournalMaxBytes it is cut to at most
// kJournalKeepBytes (the newest entry always stays).
inline constexpr std::uint64_t kJournalMaxBytes = 67'108'864;
inline constexpr std::uint64_t kJournalKeepBytes = 33'554'432;
static_assert(kJournalKeepBytes < kJournalMaxBytes, "a cut journal must have room to grow");
// A recording keeps at most this many steps and this many bytes of steps and
// attached values together: a recorder left on must not eat the memory.
inline constexpr std::size_t kRecorderMaxSteps = 100'000;
inline constexpr std::uint64_t kRecorderMaxBytes = 67'108'864;
// A recorder keeps at most this many steps before the context steps; they
// become steps of the recording, so they stay within its own bound.
inline constexpr std::size_t kRecorderPendingMax = 10'000;
static_assert(kRecorderPendingMax <= kRecorderMaxSteps, "pending steps must fit a recording");

// The change log holds at most this many entries.
inline constexpr std::size_t kChangeLogMax = 1'000'000;

// Above this many changed cells their rows are not measured again (rows the
// edit pushed itself still are).
inline constexpr std::size_t kMeasureChangedRowsMax = 200'000;

// ---- Macros and scripts ----

// A workbook holds at most this many macros and kept macros together.
inline constexpr std::size_t kWorkbookMacrosMax = 1000;
// Above this many cells the column types of a recorded input are not read.
inline constexpr std::uint64_t kRecordedInputCellsMax = 100'000;
// A step token's call takes at most this many arguments, and a number in it
// at most this many digits (so reading it never overflows).
inline constexpr std::size_t kMaxMacroTokenArgs = 4;
inline constexpr std::size_t kMaxMacroTokenDigits = 9;
// Step parameters may nest this many levels below the top; the walk over
// them recurses.
inline constexpr std::size_t kStepParamsDepth = 64;
// A run takes at most this many steps of a script, so a looping script ends.
inline constexpr std::size_t kScriptStepsMax = 100'000;

// ---- The JSON workbook format ----

// The largest piece of input one worker of the cell-band reader takes at a
// time, and the most threads the band reader, the cell encoder and the
// formula-tree reader use.
inline constexpr std::size_t kMaxCellBandPieceBytes = std::size_t{2} << 20;
inline constexpr unsigned kMaxCellBandThreads = 16;
inline constexpr unsigned kMaxCellEncodeThreads = 8;
inline constexpr unsigned kMaxFormulaTreeThreads = 16;
// The widest record of the format, and the widest record read from a value,
// have well under this many keys (a bit set of this size marks those seen).
inline constexpr std::size_t kMaxRecordKeys = 64;
inline constexpr std::size_t kMaxValueKeys = 64;

// ---- Files ----

// The largest file read: 2 GiB; and the most threads that read its pieces.
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{1} << 31;
inline constexpr unsigned kMaxReadThreads = 8;
// The largest CSV or TSV text a save writes: 512 MiB; and the most threads
// that format its rows.
inline constexpr std::size_t kDelimitedLimit = std::size_t{512} << 20;
inline constexpr unsigned kMaxDelimitedThreads = 8;
static_assert(kDelimitedLimit < kMaxReadFileBytes, "a saved text must open again");
// Charts are drawn at most this many pixels wide and high.
inline constexpr float kChartSvgMaxSide = 16'384.0f;
// Web pages refuse used ranges taller than this, or larger in cells than the
// next limit.
inline constexpr std::uint64_t kHtmlMaxRows = 100'001;
inline constexpr std::uint64_t kHtmlMaxCells = 4'000'000;
// The clipboard table's limits: plain text and output bytes, and cells.
inline constexpr std::size_t kHtmlTableMaxBytes = 4'194'304;
inline constexpr std::uint64_t kHtmlTableMaxCells = 10'000;
static_assert(kHtmlTableMaxCells <= kHtmlMaxCells, "a clipboard table is a small page");

// ---- Clipboard, paste and HTML tables ----

// Above this many cells a range is cut for the clipboard texts.
inline constexpr std::uint64_t kClipboardCellsMax = 2'000'000;
// The HTML flavour of a copy is left out above this many cells or this many
// bytes of text.
inline constexpr std::uint64_t kHtmlFlavourCellsMax = 10'000;
inline constexpr std::size_t kHtmlFlavourBytesMax = 4u * 1024 * 1024;
// A pasted HTML table is read from at most this many bytes and gives at most
// this many cells.
inline constexpr std::size_t kHtmlBytesMax = 16u * 1024 * 1024;
inline constexpr std::uint64_t kHtmlCellsMax = 1'000'000;
// Decimals written into a number format inferred from pasted HTML at most.
inline constexpr std::size_t kInferredDecimalsMax = 30;
// Above this many selected cells a pasted block is not repeated over them.
inline constexpr std::uint64_t kTileCellsMax = 4'000'000;
// Room made ahead in a paste's changed list at most: past it the list grows
// as the walk goes.
inline constexpr std::uint64_t kPasteReserveCellsMax = 1u << 22;
// An apply of the format painter onto cells writes at most this many of them.
inline constexpr std::uint64_t kPaintCellsMax = 2'000'000;

// ---- Fill, entry and selection ----

// No fill may write more cells than this; no direction fill or AutoFill takes
// a range of more cells than this; a series writes at most this many cells (a
// range of whole rows or columns with a number at the start of each line
// would otherwise ask for billions).
inline constexpr std::uint64_t kFillCellsMax = 5'000'000;
inline constexpr std::uint64_t kFillRangeCellsMax = 5'000'000;
inline constexpr std::size_t kSeriesCellsMax = 5'000'000;
static_assert(kFillRangeCellsMax <= kFillCellsMax && kSeriesCellsMax <= kFillCellsMax,
              "every fill stays within the fill engine's bound");
// Ranges of range.fill hold at most this many cells; an array entry clears
// at most this many cells of its block.
inline constexpr std::uint64_t kRangeFillCellsMax = 2'000'000;
inline constexpr std::uint64_t kArrayClearMax = 1'000'000;
// A flash-fill program has at most this many steps, and the block scan looks
// no further than this many rows below its top.
inline constexpr std::size_t kFlashStepsMax = 64;
inline constexpr std::uint32_t kFlashRowsMax = 1'000'000;
static_assert(kFlashRowsMax <= kMaxRows);
// A formula that does not parse is tried again with up to this many closing
// parentheses added.
inline constexpr int kAddedParenthesesMax = 8;
// A function call takes fewer arguments than this.
inline constexpr std::uint32_t kCallArgumentsMax = 256;
// Extra steps over hidden lines, and steps in search of a selectable cell:
// a sheet of hidden or locked lines must not stall a key press.
inline constexpr int kHiddenStepsMax = 100'000;
inline constexpr int kSelectableStepsMax = 10'000;
// Go To remembers this many references; its special-cell search looks at
// most at this many cells.
inline constexpr std::size_t kGoToRecentMax = 10;
inline constexpr std::uint64_t kSpecialCellsMax = 4'000'000;
// A chain of names referring to names gives up at this depth (also ends
// cycles), and one name yields at most this many areas.
inline constexpr std::uint32_t kGotoMaxDepth = 9;
inline constexpr std::size_t kGotoMaxAreas = 2000;

// ---- Reading a sheet, display, hidden names ----

// sheet.read reads at most this many cells at once; its message says so.
inline constexpr std::uint64_t kMaxSheetReadCells = 1'000'000;
// The most of an array value one cell.get record shows: whole rows in order
// while both the element count and the bytes its elements take stay within
// these, so one reply stays small whatever the array.
inline constexpr std::size_t kMaxShownArrayElements = 100'000;
inline constexpr std::size_t kMaxShownArrayBytes = 16 * 1024 * 1024;
// Evaluate Formula shows each step's value, and the Name Manager each
// name's, as a preview of at most this many array elements whose texts take
// at most this many bytes (value_preview): a step or name reading a block
// of columns would otherwise hold a 256 MB array for a cell-wide label.
inline constexpr std::size_t kMaxStepPreviewElements = 4'096;
inline constexpr std::size_t kMaxStepPreviewTextBytes = 65'536;
inline constexpr std::size_t kMaxNamePreviewElements = 100;
inline constexpr std::size_t kMaxNamePreviewTextBytes = 4'096;
// The values the steps of one evaluation keep for later steps to read
// instead of evaluating again hold at most this many array elements
// together (128 MB); a larger one is evaluated again where it is read.
inline constexpr std::size_t kMaxKeptStepElements = 8'388'608;
// A sheet.read reply holds each text of at most kMaxCellTextChars characters
// (the longest a cell takes from a file) and all its texts together within
// this many bytes: cell.set can still put in a text of any length, and a
// million cells could each hold the longest file text. The reply counts what
// it cut.
inline constexpr std::size_t kMaxSheetReadTextBytes = 8 * 1024 * 1024;
// The most sheet summaries a document.inspect reply lists; it gives the whole
// count when there are more, so a workbook of a hundred thousand sheets still
// answers in a small reply.
inline constexpr std::size_t kMaxInspectedSheets = 1000;
// The tallest row height the automatic measure gives (409.5 points).
inline constexpr float kMaxAutoRowHeight = 546.0f;
// A text to store in hidden names may hold at most this many characters
// ("4 MB"); chunks being joined on reading may grow to at most this many
// bytes (the most a text of that many characters takes in UTF-8, with room
// for its chunk names).
inline constexpr std::size_t kHiddenTextMaxChars = 4'194'304;
inline constexpr std::size_t kHiddenTextMaxJoinedBytes = 29'360'128;
static_assert(kHiddenTextMaxJoinedBytes >= 4 * kHiddenTextMaxChars);
static_assert(kHiddenTextMaxJoinedBytes <= model::kMaxHiddenNameFormulaBytes,
              "every hidden name the store reads back survives the file readers");
// Units of one string literal's value, and UTF-16 units of one formula.
inline constexpr std::size_t kLiteralMaxUnits = 255;
inline constexpr std::size_t kFormulaMaxUnits = 8'192;
// Keys are 1 to this many characters.
inline constexpr std::size_t kDataKeyMaxChars = 200;

// ---- Macros and scripts ----

// A debugger pause lists at most this many changed cells: the summary is read by a person, not
// walked.
inline constexpr std::size_t kMaxDebugChangeEntries = 500;
// A debug session holds at most this many breakpoints: more than a macro has steps is a caller's
// mistake.
inline constexpr std::size_t kMaxBreakpoints = 10'000;
// A run executes at most this many steps, loops included, so that a runaway macro ends.
inline constexpr std::uint64_t kMaxMacroSteps = 100'000;
// A repeat step loops at most this many times; beyond it the run stops with a message.
inline constexpr std::uint32_t kMaxRepeat = 100'000;
// A step's parameters, inputs substituted, take at most 256 MiB: a substitution must not multiply
// memory.
inline constexpr std::uint64_t kMaxParameterBytes = 268'435'456;
// A dry run lists at most this many ranges it would touch: the list is shown, not replayed.
inline constexpr std::size_t kMaxDryRunRangeTexts = 500;
// A macro input that is a range reads at most this many cells into the run's values.
inline constexpr std::uint64_t kMaxMacroInputCells = 1'000'000;

// ---- Pivot tables ----

// A calculated field's formula is at most this many bytes, the length a cell formula may have.
inline constexpr std::size_t kMaxCalcFieldFormulaBytes = 8192;
// Calculated fields refer to each other at most this deep: resolving them recurses.
inline constexpr unsigned kMaxCalcFieldDepth = 64;
// At most this many plotted rows go into a pivot chart's series: more is unreadable and slow to lay
// out.
inline constexpr std::size_t kMaxPivotChartPoints = 10'000;
// At most this many calculated fields of a pivot take part, as many as value fields.
inline constexpr std::size_t kMaxCalcFields = 256;
// One computation has at most this many row and column fields: each adds a nesting level.
inline constexpr std::size_t kMaxPivotAxisFields = 32;
// One computation has at most this many value fields.
inline constexpr std::size_t kMaxPivotValueFields = 256;
// A report is at most as wide as a sheet.
inline constexpr std::size_t kMaxPivotDataColumns = kMaxCols;
// At most this many row-by-column cells are aggregated: the map of cells lives in memory.
inline constexpr std::size_t kMaxPivotAggregationCells = 5'000'000;
// Cells times accumulators per cell: bounds the map's memory whatever the number of value fields.
inline constexpr std::size_t kMaxPivotAccumulators = 10'000'000;
// A report writes at most this many cells into the sheet in one refresh.
inline constexpr std::size_t kMaxPivotGridCells = 2'000'000;
// A report is at most as tall as a sheet.
inline constexpr std::size_t kMaxPivotGridRows = kMaxRows;
// Sources larger than this many cells are refused before anything is read.
inline constexpr std::uint64_t kMaxPivotSourceCells = 10'000'000;
// A report column estimated from its texts is at most this many pixels wide, so one long label does
// not push the rest away.
inline constexpr float kMaxPivotColumnWidth = 320.0f;
// The create dialog lists at most this many source fields.
inline constexpr std::size_t kMaxListedPivotFields = 512;
// Item lists longer than this are refused (filter) or cut (collapse).
inline constexpr std::size_t kMaxPivotItemLabels = 100'000;
// A pivot style's name is at most this many characters; longer is no style name.
inline constexpr std::size_t kMaxPivotStyleNameChars = 64;
// At most this many pivot suggestions are offered: a short list a person can choose from.
inline constexpr std::size_t kMaxPivotSuggestions = 5;
// A field of more distinct items than this is no category to suggest a pivot by.
inline constexpr std::size_t kMaxCategoryItems = 1'000;

// ---- Commands: sizes of a request ----

// One ink stroke keeps at most this many points, as the file formats store them.
inline constexpr std::size_t kMaxStrokePoints = 20'000;
// The zoom goes up to 400 percent, as the view can draw it.
inline constexpr double kMaxZoom = 400.0;
// A trendline is projected at most this many periods forward or backward.
inline constexpr double kMaxTrendlinePeriods = 100'000;
// A row is at most 546 pixels (409.5 points) tall, the most the file formats store.
inline constexpr float kMostRowHeight = 546;
// The same height in points.
inline constexpr double kMostRowPoints = 409.5;
// A column is at most 1800 pixels wide.
inline constexpr float kMostColumnWidth = 1800;
// A column is at most 255 characters wide, the most the file formats store.
inline constexpr double kMostColumnChars = 255;
// An indent is at most 250 levels, the most the file formats store.
inline constexpr int kMostIndent = 250;
// A Solver model has at most this many variable cells.
inline constexpr std::size_t kMaxVariableCells = 200;
// Consolidate takes at most this many source ranges.
inline constexpr std::size_t kMaxConsolidateSources = 255;
// Consolidate reads at most this many source cells in all.
inline constexpr std::uint64_t kMaxConsolidateSourceCells = 5'000'000;
// A data table computes at most this many body cells, each a recalculation.
inline constexpr std::uint64_t kMaxDataTableCells = 100'000;
// A scenario changes at most this many cells.
inline constexpr std::size_t kMaxChangingCells = 32;
// A scenario summary reports at most this many result cells.
inline constexpr std::size_t kMaxScenarioResultCells = 255;
// A formula longer than this does not survive a file: a longer list goes into the chunked store.
inline constexpr std::size_t kMaxStoredFormulaUnits = 8'192;
// A sheet keeps at most this many scenarios.
inline constexpr std::size_t kMaxScenarios = 1'000;
// A scenario's name is at most 255 characters, as a defined name's.
inline constexpr std::size_t kMaxScenarioNameChars = 255;
// History length times forecast periods is at most this much work for one forecast sheet.
inline constexpr std::size_t kMaxForecastProduct = 500'000;
// A forecast sheet projects at most this many periods.
inline constexpr std::size_t kMaxForecastPeriods = 10'000;
// A sort has at most 64 keys, as the sort dialog offers.
inline constexpr std::size_t kMaxSortKeys = 64;
// A defined name is at most 255 characters, the most the file formats store.
inline constexpr std::size_t kMaxNameChars = 255;
// A table covers at most this many cells: its header and styles are written cell by cell.
inline constexpr std::uint64_t kMaxTableCells = 50'000'000;
// An object's side is at most this many points: larger is no drawing.
inline constexpr double kMaxObjectSide = 10'000;
// An object's offset is at most this many points, well past a sheet's far corner.
inline constexpr double kMaxObjectOffset = 1'000'000;
// The most cells a chart command lays out in one go.
inline constexpr std::uint64_t kMaxChartCells = 1'000'000;
// A picture file is at most 64 MiB: it is decoded whole.
inline constexpr std::uint64_t kMaxPictureBytes = 64ull << 20;
// A picture placed at its natural size is at most this many points wide.
inline constexpr float kMaxPictureDefaultWidth = 640;
// A text box holds at most this many characters, as a cell does.
inline constexpr std::size_t kMaxTextBoxChars = 32'767;
// A regression takes at most 16 X columns, as the Analysis ToolPak does.
inline constexpr std::size_t kMaxRegressionColumns = 16;
// A forecast's history line has at most 10,000 cells; the bound is one past it.
inline constexpr std::uint64_t kMaxForecastHistoryCells = 10'001;

// ---- Page setup and printing ----

// A sheet keeps at most this many manual page breaks, the most the file formats store.
inline constexpr std::size_t kMaxPageBreaks = 1'026;
// A header or footer is at most 255 characters, the most the file formats store.
inline constexpr std::size_t kMaxHeaderFooterChars = 255;
// A margin is at most 20 inches.
inline constexpr double kMaxMarginInches = 20.0;
// Fit to at most this many pages across or down, the most the file formats store.
inline constexpr std::int64_t kMaxFitPages = 32'767;
// At most this many pages a job, and row or column pages a sheet.
inline constexpr std::size_t kMaxPrintPages = 2'000;
// Repeated title bands hold at most this many rows or columns.
inline constexpr std::uint32_t kMaxTitleLines = 500;
// Fitting to pages tries at most this many scales before it takes the last.
inline constexpr int kMaxFitPasses = 40;
// A printed cell text is laid out in at most this many lines: no page holds more.
inline constexpr std::size_t kMaxPrintTextLines = 2'000;
// A header or footer section is read up to this many characters, past the 255 a file stores.
inline constexpr std::size_t kMaxHeaderFooterTextChars = 10'000;
// A header or footer section prints at most this many lines.
inline constexpr std::size_t kMaxHeaderFooterLines = 20;
// A printed text run is measured at most this many points wide.
inline constexpr float kMaxPrintTextRun = 20'000;
// Floating pictures printed on one page decode to at most this many pixels in all.
inline constexpr std::uint64_t kMaxFloatingPixels = 60'000'000;
// A picture in a cell is at most 16 MiB to be printed.
inline constexpr std::size_t kMaxCellPictureBytes = 16'777'216;
// A picture in a cell is at most this many pixels a side to be printed.
inline constexpr std::uint32_t kMaxCellPictureSide = 8'192;
// A picture in a cell has at most this many pixels to be printed.
inline constexpr std::uint64_t kMaxCellPicturePixels = 16'000'000;
// A printed picture is scaled to at most this many pixels a side.
inline constexpr std::uint32_t kMaxPrintedPictureSide = 4'000;
// A shape's text prints at most this many lines.
inline constexpr std::size_t kMaxShapeLines = 500;
// A printed sparkline draws at most this many points.
inline constexpr std::size_t kMaxPrintedSparklinePoints = 10'000;

// ---- Threads ----

// Formula rewrites use at most this many threads: past it, memory bandwidth is the bound.
inline constexpr unsigned kMaxFormulaEditThreads = 8;

// ---- Commands: cells one request may touch ----

// Insert Checkbox sets at most this many cells in one request.
inline constexpr std::uint64_t kCheckboxCellsMax = 100'000;
// A merge clears at most this many cells besides its top-left one.
inline constexpr std::uint64_t kMergeClearCellsMax = 1'000'000;
// A border command restyles at most this many cells in one request.
inline constexpr std::uint64_t kBorderCellsMax = 2'000'000;
// Cells one cell-by-cell restyle may visit.
inline constexpr std::uint64_t kRestyleCellsMax = 4'000'000;
// The tallest restyled range whose rows are queued for re-measuring.
inline constexpr std::uint32_t kRestyleMeasureRowsMax = 100'000;
// An advanced filter's list range holds at most this many cells.
inline constexpr std::uint64_t kAdvancedFilterCellsMax = 50'000'000;
// An advanced filter's criteria range has at most this many rows, each an alternative.
inline constexpr std::uint32_t kAdvancedFilterCriteriaRowsMax = 10'000;
// An advanced filter's criteria range has at most this many columns.
inline constexpr std::uint32_t kAdvancedFilterCriteriaColsMax = 1'024;
// The largest span one sort takes, in cells.
inline constexpr std::uint64_t kSortCellsMax = 20'000'000;
// Circle Invalid Data reports at most this many cells.
inline constexpr std::uint64_t kInvalidCirclesMax = 100'000;
// The error report stops here: enough to step through, and a bound for a sheet of a million errors.
inline constexpr std::size_t kErrorReportMax = 10'000;
// Evaluate Formula reports at most this many sub-expressions: the dialog shows no more.
inline constexpr std::size_t kEvalStepsMax = 200;
// A histogram makes at most this many bins of its own.
inline constexpr std::size_t kHistogramAutoBinLimit = 1000;
// A histogram takes at most this many bin edges from a bin range.
inline constexpr std::size_t kHistogramEdgeLimit = 100'000;
// The largest input range of an Analysis ToolPak tool, in cells.
inline constexpr std::size_t kInputCellLimit = 1'000'000;
// The most variables of an Analysis ToolPak variable set.
inline constexpr std::size_t kVariableLimit = 256;
// An Analysis ToolPak report writes at most this many cells.
inline constexpr std::uint64_t kToolPakReportCellLimit = 4'000'000;
// A printed area of fewer cells than this is visited cell by cell; a larger one by its stored
// cells.
inline constexpr std::uint64_t kPrintCellByCellLimit = 60'001;

// ---- Spelling ----

// Lines read from a word list at most; later ones are ignored.
inline constexpr std::size_t kWordListLinesMax = 2'000'000;
// A word-list file larger than 64 MiB is not read: a stray huge file must not take the memory.
inline constexpr std::size_t kWordListBytesMax = 64u << 20;
// Words longer than this get no suggestions: candidates grow with the length, and nothing that long
// is a slip.
inline constexpr std::size_t kSuggestLengthMax = 64;
// A misspelt word gets at most this many suggestions.
inline constexpr std::size_t kSuggestionsMax = 6;
// The thesaurus answers at most this many words.
inline constexpr std::size_t kRelatedWordsMax = 20;
// A related word is at most this many bytes longer than the word asked for.
inline constexpr std::size_t kRelatedExtraBytesMax = 4;
// A spelling scan stops after the cell that brings the issues to this many.
inline constexpr std::size_t kSpellingIssuesMax = 500;

}  // namespace calvix::engine
