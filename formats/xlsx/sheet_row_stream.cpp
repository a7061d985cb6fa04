// formats/xlsx/sheet_row_stream.cpp — a worksheet's rows read in turn, or parsed on a
// thread of their own and read in batches.
#include "formats/xlsx/sheet_row_stream.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/limits.h"
#include "core/side_by_side.h"
#include "core/usable_processors.h"
#include "formats/shared/limits.h"
#include "formats/shared/xml/xml_tree.h"
#include "formats/xlsx/cell_spans.h"
#include "formats/xlsx/sheet_row_scanner.h"

namespace calvix::xlsx {

namespace {

constexpr std::string_view kRowNames[] = {"row"};

// Batches parsed ahead at most, beyond the one being read: enough that the
// two threads seldom wait for each other on a busy machine, where a
// waiting thread may take long to be woken.
constexpr std::size_t kBatchesAhead = 8;
// What a batch holds, its bytes and its cell records together, before it is
// handed over (a row larger than this travels in a batch of its own).
constexpr std::size_t kBatchBytes = 1024 * 1024;
// A row the scanner declined travels as its element tree, whose size the
// batch does not count, so only a few of those go in one batch: the trees
// held at once stay a few dozen.
constexpr std::size_t kBatchTrees = 16;
// Input from which the rows are scanned side by side (BulkScan): the part
// arrives in pieces of 256 KiB, and the parse takes each as it comes.
constexpr std::size_t kBulkBytes = 128 * 1024;

// What is worked out from a scanned cell ahead of its reading, by a formula
// maker (or, without one, on the parsing thread), sparing the reading
// thread the work: the readings of its texts, and the formula of a plain f
// at the cell's r (the reading takes it from here). Apart from the spans:
// each thread writes memory of its own, and a line written on one
// processor is not taken over by another while the first still writes
// beside it (a batch's lines went back and forth between the three
// threads, and the parsing thread's writes waited on them).
struct CellMade {
    CellMade() noexcept {}  // as CellSpans: no zeroing before the initialisers

    CellTextReadings readings;
    bool formula_made = false;
    model::FormulaPtr formula;
};

// Parsed rows in document order: scanned rows as spans of `bytes`, declined
// rows as elements.
struct RowBatch {
    struct Row {
        Row() noexcept {}  // as CellSpans: no zeroing before the initialisers

        std::array<TextSpan, std::size(kRowFields)> fields;
        std::uint32_t begin = 0;  // its cells in `cells`, or its element in `trees`
        std::uint32_t end = 0;
        bool tree = false;
    };
    std::string bytes;
    std::vector<Row> rows;
    std::vector<CellSpans> cells;
    std::vector<CellMade> made;  // one a cell once worked out
    std::vector<XmlElement> trees;

    void clear() {
        bytes.clear();
        rows.clear();
        cells.clear();
        made.clear();
        trees.clear();
    }
    // What the batch's cells come to once worked out as well.
    std::size_t weight() const {
        return bytes.size() + cells.size() * (sizeof(CellSpans) + sizeof(CellMade));
    }
    bool full() const { return weight() >= kBatchBytes || trees.size() >= kBatchTrees; }
};

// A formula maker's work on a batch: the readings of its scanned cells'
// texts, and the plain formulas of those that carry their position, as the
// reading would make them there (plain_formula). The rest are made as they
// are read.
void make_batch_formulas(RowBatch& batch, FormulaShapes& shapes) {
    const char* bytes = batch.bytes.data();
    SheetCellFields fields;
    batch.made.clear();
    batch.made.reserve(batch.cells.size());
    for (const CellSpans& c : batch.cells) {
        set_texts(fields, kCellFields, bytes, c.fields);
        CellMade& m = batch.made.emplace_back();
        m.readings = read_cell_texts(fields);
        if (!c.f_text.present()) continue;
        if (m.readings.ref != CellTextReadings::Ref::At) continue;
        const CellRef at = m.readings.at;
        if (at.row >= kMaxRows || at.col >= kMaxCols) continue;
        if (!plain_formula_kind(text_at(bytes, c.f_fields[kFormulaTypeField]))) continue;
        const bool dynamic = c.fields[kCmField].present();
        m.formula = plain_formula(shapes, *text_at(bytes, c.f_text), dynamic, at);
        m.formula_made = true;
    }
}

// Reads a batch's rows into the sheet, as the rows would be read in turn.
void read_batch(XlsxReadContext& ctx, model::Sheet& sheet, SheetCellsState& state, RowBatch& batch,
                std::vector<SheetCellFields>& cells) {
    const char* bytes = batch.bytes.data();
    SheetRowFields fields;
    for (const RowBatch::Row& row : batch.rows) {
        if (row.tree) {
            read_sheet_cells(ctx, sheet, state, batch.trees[row.begin]);
            continue;
        }
        set_texts(fields, kRowFields, bytes, row.fields);
        cells.resize(row.end - row.begin);
        for (std::uint32_t i = row.begin; i < row.end; ++i) {
            const CellSpans& from = batch.cells[i];
            CellMade& made = batch.made[i];
            SheetCellFields& c = cells[i - row.begin];
            set_cell_texts(c, bytes, from);
            c.readings = &made.readings;
            c.made_formula = made.formula_made ? &made.formula : nullptr;
        }
        read_scanned_row(ctx, sheet, state, fields, cells);
    }
}

// The batches between the parsing thread, the formula makers and the
// reading thread. Batches are read in the order they were parsed, each once
// its formulas are made; the makers take them in that order, as many at
// once as there are makers.
class BatchQueue {
  public:
    using Batch = std::unique_ptr<RowBatch>;

    // Set before the first push: with none, batches are read as parsed.
    void set_makers(std::size_t makers) {
        const std::lock_guard lock(mutex_);
        makers_ = makers;
    }

    // An empty batch for the parser: one handed back, or a new one.
    Batch fresh() {
        {
            const std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                Batch b = std::move(spare_.back());
                spare_.pop_back();
                return b;
            }
        }
        return std::make_unique<RowBatch>();
    }
    // Hands a filled batch over, waiting while enough are ahead; false once
    // the reader has stopped or a maker has failed.
    bool push(Batch batch) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return halted() || ready_.size() < kBatchesAhead; });
        if (halted()) return false;
        ready_.push_back({std::move(batch), makers_ != 0, makers_ == 0});
        lock.unlock();
        changed_.notify_all();
        return true;
    }
    // The parse has ended (`failure` when it threw).
    void close(std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            if (!failure_) failure_ = std::move(failure);
        }
        changed_.notify_all();
    }
    // For a maker: the next batch no maker has taken; none once the parse
    // has ended and every batch is taken, or the reading has stopped.
    RowBatch* take() {
        std::unique_lock lock(mutex_);
        Entry* entry = nullptr;
        changed_.wait(lock, [&] {
            entry = untaken();
            return halted() || entry || closed_;
        });
        if (halted() || !entry) return nullptr;
        entry->untaken = false;
        return entry->batch.get();
    }
    // A maker has made the formulas of `batch`.
    void made(const RowBatch* batch) {
        {
            const std::lock_guard lock(mutex_);
            for (Entry& e : ready_) {
                if (e.batch.get() == batch) e.made = true;
            }
        }
        changed_.notify_all();
    }
    // A maker threw: everything stops, and the reading ends with `failure`.
    void fail(std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            failed_ = true;
            if (!failure_) failure_ = std::move(failure);
        }
        changed_.notify_all();
    }
    // The next batch, once its formulas are made; none once the parse has
    // ended and every batch is read, or a maker has failed. While the next
    // batch is not made, the reading makes the formulas of one no maker has
    // taken (with `shapes`, its own) instead of waiting: on a sheet of
    // formulas the makers are the slowest step, and the reading thread would
    // otherwise sit idle for half the time.
    Batch pop(FormulaShapes& shapes) {
        std::unique_lock lock(mutex_);
        for (;;) {
            Entry* help = nullptr;
            changed_.wait(lock, [&] {
                if (failed_ || (closed_ && ready_.empty())) return true;
                if (ready_.empty()) return false;
                if (ready_.front().made) return true;
                help = untaken();
                return help != nullptr;
            });
            if (failed_ || ready_.empty()) return nullptr;
            if (ready_.front().made) break;
            // Only this thread takes entries out of the queue, so the entry
            // stays where it is while its formulas are made.
            help->untaken = false;
            lock.unlock();
            make_batch_formulas(*help->batch, shapes);
            lock.lock();
            help->made = true;
        }
        Batch b = std::move(ready_.front().batch);
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return b;
    }
    void recycle(Batch batch) {
        batch->clear();
        const std::lock_guard lock(mutex_);
        spare_.push_back(std::move(batch));
    }
    // The reader stops early: the parser ends at its next batch, the makers
    // at theirs.
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }
    bool stopped() {
        const std::lock_guard lock(mutex_);
        return stopped_;
    }
    std::exception_ptr failure() {
        const std::lock_guard lock(mutex_);
        return failure_;
    }

  private:
    struct Entry {
        Batch batch;
        bool untaken = false;  // waiting for a maker
        bool made = false;     // its formulas made: ready to be read
    };
    bool halted() const { return stopped_ || failed_; }
    Entry* untaken() {
        for (Entry& e : ready_) {
            if (e.untaken) return &e;
        }
        return nullptr;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> ready_;
    std::vector<Batch> spare_;
    std::size_t makers_ = 0;
    bool closed_ = false;
    bool stopped_ = false;
    bool failed_ = false;
    std::exception_ptr failure_;
};

// A formula maker's work: the plain formulas of batch after batch, with
// shapes of its own (the formulas are the same whatever the shapes hold).
void make_formulas(BatchQueue& queue) {
    try {
        FormulaShapes shapes;
        while (RowBatch* batch = queue.take()) {
            make_batch_formulas(*batch, shapes);
            queue.made(batch);
        }
    } catch (...) {
        queue.fail(std::current_exception());
    }
}

// How many formula makers a part is read with: none on one processor, and
// on any other so many that the reading thread is seldom kept waiting, as
// far as the processors go beside the parsing and the reading threads.
std::size_t formula_makers() {
    const unsigned usable = usable_processors();
    if (usable <= 1) return 0;
    return std::clamp<unsigned>(usable - 2, 1, kMaxFormulaMakers);
}

// How many threads scan a bulk of rows, the parsing thread among them: the
// scan is most of the parsing thread's work, and the step every other waits
// for on a sheet of many small rows.
unsigned row_scan_threads(const PackageLimits& limits) {
    if (limits.row_scan_threads != 0) return limits.row_scan_threads;
    const unsigned usable = usable_processors();
    if (usable <= 2) return 1;
    return std::min<unsigned>(usable - 1, kMaxRowScanThreads);
}

// The parsing thread's side: rows into the current batch, full batches
// over to the queue.
class BatchFiller {
  public:
    // With `read_texts`, the readings of the cells' texts are worked out as
    // the cells are scanned; without, the formula makers work them out.
    // With `kept`, full batches go there instead of to the queue.
    BatchFiller(BatchQueue& queue, bool read_texts, std::vector<BatchQueue::Batch>* kept = nullptr)
        : queue_(queue), batch_(queue.fresh()), read_texts_(read_texts), kept_(kept) {}

    // False once the reader has stopped.
    bool add_tree(XmlElement&& row) {
        RowBatch& b = *batch_;
        RowBatch::Row& entry = b.rows.emplace_back();
        entry.begin = static_cast<std::uint32_t>(b.trees.size());
        entry.tree = true;
        b.trees.push_back(std::move(row));
        return !b.full() || hand_over();
    }

    // A scanned row: `in` the row's bytes, which its fields and the
    // scratch's cells view along with the scratch's texts.
    bool add_scanned(const SheetRowFields& fields, const SheetRowScratch& scratch,
                     std::string_view in) {
        RowBatch& b = *batch_;
        // The row's bytes and then its expanded texts, as the scan's spans
        // count them.
        const auto row_at = static_cast<std::uint32_t>(b.bytes.size());
        b.bytes.append(in);
        b.bytes.append(scratch.texts);
        RowBatch::Row& row = b.rows.emplace_back();
        const auto in_start = reinterpret_cast<std::uintptr_t>(in.data());
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            // The row's attributes lie in its bytes.
            const TextField& v = fields.*kRowFields[i];
            row.fields[i] =
                v ? TextSpan{static_cast<std::uint32_t>(
                                 row_at + (reinterpret_cast<std::uintptr_t>(v->data()) - in_start)),
                             static_cast<std::uint32_t>(v->size())}
                  : TextSpan{};
        }
        row.begin = static_cast<std::uint32_t>(b.cells.size());
        const char* bytes = b.bytes.data();
        for (const CellSpans& from : scratch.cells) {
            CellSpans& c = b.cells.emplace_back(from);
            c.shift(row_at);
            if (read_texts_) {
                set_cell_texts(read_fields_, bytes, c);
                b.made.emplace_back().readings = read_cell_texts(read_fields_);
            }
        }
        row.end = static_cast<std::uint32_t>(b.cells.size());
        return !b.full() || hand_over();
    }

    // Hands the last batch over. Once the reader has stopped, the batch
    // went with the refused hand-over and there is none.
    void finish() {
        if (!batch_) return;
        if (kept_) {
            if (batch_->rows.empty()) {
                queue_.recycle(std::move(batch_));
            } else {
                kept_->push_back(std::move(batch_));
            }
            return;
        }
        if (!batch_->rows.empty()) (void)hand_over();
    }

    // Hands over the batch begun and then `batches`, made apart, in order;
    // false once the reader has stopped.
    bool hand_over_after(std::vector<BatchQueue::Batch>& batches) {
        if (batch_ && !batch_->rows.empty() && !hand_over()) return false;
        for (BatchQueue::Batch& b : batches) {
            if (!queue_.push(std::move(b))) return false;
        }
        return true;
    }

  private:
    bool hand_over() {
        if (kept_) {
            kept_->push_back(std::move(batch_));
        } else if (!queue_.push(std::move(batch_))) {
            return false;
        }
        batch_ = queue_.fresh();
        return true;
    }

    BatchQueue& queue_;
    BatchQueue::Batch batch_;
    bool read_texts_;
    std::vector<BatchQueue::Batch>* kept_;
    SheetCellFields read_fields_;  // a cell whose texts are read here, as fields
};

// The rows at the start of `in` scanned one after another into `filler`'s
// batches, up to the first the scanner does not take: Taken with the bytes
// of the rows taken, or the first row's Declined or Short. One call scans a
// whole run of rows, so that a row costs no call through the parser.
// `going` turns false once the reader has stopped (the scan then ends).
RawScan scan_rows(SheetRowScratch& scratch, std::string_view in, const RawElementBounds& bounds,
                  BatchFiller& filler, bool& going) {
    std::size_t at = 0;
    SheetRowFields fields;
    while (going && at < in.size()) {
        const std::string_view rest = in.substr(at);
        const RawScan scan = scan_sheet_row_fields(scratch, rest, bounds, fields);
        if (scan.kind != RawScan::Taken) {
            if (at == 0) return scan;
            break;
        }
        going = filler.add_scanned(fields, scratch, rest.substr(0, scan.length));
        at += scan.length;
    }
    return {at == 0 ? RawScan::Short : RawScan::Taken, at};
}

// The rows at the start of `bytes` scanned side by side into batches.
//
// The bytes are cut into parts just after a "</row>" that "<row" follows.
// Such a cut is only a guess (a comment may hold those bytes), so a part's
// rows count only when the part before it was scanned row after row to
// exactly its end: from the first row on, every counted row then starts
// where the parse would offer the scanner its next row, and is taken as
// the parse would take it. The rows of the first part that ends otherwise
// (a row the scanner declines, one cut by the part's end, anything else
// between rows) count up to that place, and those of the parts after it
// not at all; the parse goes on from there.
class BulkScan {
  public:
    BulkScan(BatchQueue& queue, bool read_texts, unsigned threads)
        : queue_(queue), read_texts_(read_texts), threads_(threads), crew_(threads) {}

    // How many bytes of rows were taken, their batches handed over after
    // the one `filler` has begun (0: none, and nothing handed over); `going`
    // false once the reader has stopped.
    std::size_t scan(std::string_view bytes, const RawElementBounds& bounds, BatchFiller& filler,
                     bool& going);
    // False when the parsing thread scans alone: one thread was asked for,
    // or none could be started beside it.
    bool side_by_side() const { return threads_ > 1; }

  private:
    struct Part {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t taken = 0;  // bytes of whole rows from `begin`
        std::vector<BatchQueue::Batch> batches;
    };
    void scan_part(SheetRowScratch& scratch, std::string_view bytes, const RawElementBounds& bounds,
                   Part& part);

    BatchQueue& queue_;
    bool read_texts_;
    unsigned threads_;
    std::vector<Part> parts_;
    const char* refused_end_ = nullptr;
    // A sheet's scans come every few hundred kilobytes: the threads beside
    // the parsing one are kept from one to the next.
    SideBySideCrew<SheetRowScratch> crew_;
};

void BulkScan::scan_part(SheetRowScratch& scratch, std::string_view bytes,
                         const RawElementBounds& bounds, Part& part) {
    BatchFiller filler(queue_, read_texts_, &part.batches);
    const std::string_view in = bytes.substr(part.begin, part.end - part.begin);
    // A filler that keeps its batches never has one refused.
    bool going = true;
    part.taken = scan_rows(scratch, in, bounds, filler, going).length;
    filler.finish();
}

std::size_t BulkScan::scan(std::string_view bytes, const RawElementBounds& bounds,
                           BatchFiller& filler, bool& going) {
    constexpr std::string_view kCut = "</row><row";
    // A refused scan is not tried again over the same input: the input the
    // parse holds ends where it did then until more arrives.
    const char* const end = bytes.data() + bytes.size();
    if (end == refused_end_) return 0;
    parts_.clear();
    std::size_t begin = 0;
    // A part a thread: each part's rows make about one batch, so the
    // batches held apart until the scan ends stay as few as the threads.
    for (std::size_t k = 1; k < threads_; ++k) {
        const std::size_t from = std::max(begin, bytes.size() / threads_ * k);
        const std::size_t cut = bytes.find(kCut, from);
        if (cut == std::string_view::npos) break;
        const std::size_t next = cut + kCut.size() - 4;  // at the next "<row"
        parts_.emplace_back().begin = begin;
        parts_.back().end = next;
        begin = next;
    }
    parts_.emplace_back().begin = begin;
    parts_.back().end = bytes.size();
    bool scanned = true;
    try {
        crew_.run(parts_.size(), [&](SheetRowScratch& scratch, std::size_t k) {
            scan_part(scratch, bytes, bounds, parts_[k]);
        });
    } catch (const std::system_error&) {
        // No thread to scan beside this one: the rows are scanned in turn.
        scanned = false;
        threads_ = 1;
    }
    std::vector<BatchQueue::Batch> taken;
    std::size_t length = 0;
    for (Part& part : parts_) {
        if (!scanned) break;
        for (BatchQueue::Batch& b : part.batches) taken.push_back(std::move(b));
        length += part.taken;
        if (part.taken == part.end - part.begin) continue;
        // The parts after this one were scanned in vain: until the parse
        // has more input, its rows are scanned one at a time, so a sheet
        // whose rows the scanner often declines costs no more than twice.
        if (&part != &parts_.back()) refused_end_ = end;
        break;
    }
    // The parts after the first that ended early: their rows are not taken.
    for (Part& part : parts_) {
        for (BatchQueue::Batch& b : part.batches) {
            if (b) queue_.recycle(std::move(b));
        }
    }
    if (length > 0) going = going && filler.hand_over_after(taken);
    return length;
}

// The parsing thread's work: the whole part through the parser into
// batches. Nothing here reads the context beyond its package.
void parse_into_batches(Package& package, std::string_view part_name, BatchQueue& queue,
                        bool read_texts, unsigned scan_threads, SheetRowsEnd& end) {
    BatchFiller filler(queue, read_texts);
    bool going = true;
    auto sink = [&](XmlElement&& row) -> calvix::Expected<void, XlsxError> {
        going = going && filler.add_tree(std::move(row));
        return {};
    };
    SheetRowScratch scratch;
    BulkScan bulk(queue, read_texts, scan_threads);
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) {
        if (bulk.side_by_side() && bytes.size() >= kBulkBytes) {
            if (const std::size_t taken = bulk.scan(bytes, bounds, filler, going))
                return RawScan{RawScan::Taken, taken};
        }
        return scan_rows(scratch, bytes, bounds, filler, going);
    };
    XmlStreamParser parser(kRowNames, sink, scanner);
    end.read = package.stream_sheet_part(
        part_name, [&](std::string_view piece) { return parser.feed(piece) && going; });
    if (end.read) end.root = parser.finish();
    filler.finish();
}

// None when no thread could be started: nothing has been read then.
std::optional<SheetRowsEnd> stream_ahead(XlsxReadContext& ctx, std::string_view part_name,
                                         model::Sheet& sheet, SheetCellsState& state) {
    SheetRowsEnd end;
    BatchQueue queue;
    std::thread parser;
    std::vector<std::thread> makers;
    // Whatever ends the reading, the parser and the makers stop and are
    // joined before the state they write goes away.
    struct Join {
        BatchQueue& queue;
        std::thread& parser;
        std::vector<std::thread>& makers;
        ~Join() {
            queue.stop();
            if (parser.joinable()) parser.join();
            for (std::thread& maker : makers) maker.join();
        }
    } join{queue, parser, makers};
    const std::size_t wanted = formula_makers();
    makers.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        try {
            makers.emplace_back([&queue] { make_formulas(queue); });
        } catch (const std::system_error&) {
            break;  // the reading makes the formulas the makers do not
        }
    }
    queue.set_makers(makers.size());
    const bool read_texts = makers.empty();
    try {
        parser = std::thread([&] {
            std::exception_ptr failure;
            try {
                parse_into_batches(ctx.package, part_name, queue, read_texts,
                                   row_scan_threads(ctx.package.limits()), end);
            } catch (...) {
                failure = std::current_exception();
            }
            queue.close(std::move(failure));
        });
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::vector<SheetCellFields> cells;  // one row's, kept from row to row
    FormulaShapes shapes;                // for the formulas the reading makes
    while (BatchQueue::Batch batch = queue.pop(shapes)) {
        read_batch(ctx, sheet, state, *batch, cells);
        queue.recycle(std::move(batch));
    }
    if (const std::exception_ptr failure = queue.failure()) std::rethrow_exception(failure);
    return end;
}

SheetRowsEnd stream_in_turn(XlsxReadContext& ctx, std::string_view part_name, model::Sheet& sheet,
                            SheetCellsState& state) {
    auto sink = [&](XmlElement&& row) -> calvix::Expected<void, XlsxError> {
        read_sheet_cells(ctx, sheet, state, row);
        return {};
    };
    // Rows in the common forms are read from the bytes; the rest become
    // elements first.
    SheetRowScratch scratch;
    auto scanner = [&](std::string_view bytes, const RawElementBounds& bounds) {
        return scan_sheet_row(ctx, sheet, state, scratch, bytes, bounds);
    };
    XmlStreamParser parser(kRowNames, sink, scanner);
    SheetRowsEnd end;
    end.read = ctx.package.stream_sheet_part(
        part_name, [&](std::string_view piece) { return parser.feed(piece); });
    if (end.read) end.root = parser.finish();
    return end;
}

}  // namespace

SheetRowsEnd stream_sheet_rows(XlsxReadContext& ctx, std::string_view part_name,
                               model::Sheet& sheet, SheetCellsState& state) {
    const auto declared = ctx.package.declared_size(part_name);
    const bool ahead =
        declared && *declared >= ctx.package.limits().parse_ahead_bytes && usable_processors() > 1;
    if (ahead) {
        if (auto end = stream_ahead(ctx, part_name, sheet, state)) return std::move(*end);
    }
    return stream_in_turn(ctx, part_name, sheet, state);
}

}  // namespace calvix::xlsx
