// formula/rewrite.cpp — the reference transforms: copying and filling, sheet
// renames and deletions, and structural edits of a sheet.
//
// Every transform is a function from one reference (or name) node to what
// becomes of it. It runs first as a scan over the tree's nodes, which are
// stored flat, so that a formula the transform does not touch costs one pass
// over its node records and comes back as the same shared tree; only when
// something changes does `rewrite` rebuild the tree.
#include "formula/rewrite.h"

#include <algorithm>

#include "core/limits.h"
#include "core/name_compare.h"
#include "formula/qualified_name.h"
#include "formula/walk.h"

namespace calvix::formula {

namespace {

// What becomes of one node.
struct Change {
    enum Kind : std::uint8_t { ToError, ToRef, ToName };
    Kind kind = ToError;
    bool same_sheet = true;  // ToRef: keep the node's sheet part
    SheetTarget sheet;       // ToRef when !same_sheet
    RefArea area;            // ToRef
    std::string name;        // ToName

    static Change error() { return {}; }
    static Change moved(const RefArea& area) {
        Change c;
        c.kind = ToRef;
        c.area = area;
        return c;
    }
    static Change retargeted(SheetTarget sheet, const RefArea& area) {
        Change c = moved(area);
        c.same_sheet = false;
        c.sheet = std::move(sheet);
        return c;
    }
    static Change renamed(std::string text) {
        Change c;
        c.kind = ToName;
        c.name = std::move(text);
        return c;
    }
};

// The coordinates of `area` written into `r`, the record of a reference
// whose area was `was`; false (nothing written) when the two differ in kind
// or in a "$", which only a rebuild can write.
bool write_coordinates(detail::NodeRec& r, const RefArea& was, const RefArea& area) noexcept {
    if (area.kind != was.kind) return false;
    const auto same_flags = [](const CellAddr& a, const CellAddr& b) {
        return a.row_abs == b.row_abs && a.col_abs == b.col_abs && a.col <= 0xFFFFu;
    };
    switch (area.kind) {
        case RefArea::Cell:
            if (!same_flags(area.start, was.start)) return false;
            r.a = area.start.row;
            r.c = (r.c & 0xFFFF'0000u) | area.start.col;
            return true;
        case RefArea::Area:
            if (!same_flags(area.start, was.start) || !same_flags(area.end, was.end)) return false;
            r.a = area.start.row;
            r.b = area.end.row;
            r.c = area.start.col | (area.end.col << 16);
            return true;
        case RefArea::Rows:
        case RefArea::Cols:
            if (area.first_abs != was.first_abs || area.last_abs != was.last_abs) return false;
            if (area.kind == RefArea::Rows) {
                r.a = area.first;
                r.b = area.last;
                return true;
            }
            if (area.first > 0xFFFFu || area.last > 0xFFFFu) return false;
            r.c = area.first | (area.last << 16);
            return true;
    }
    return false;
}

// The tree carried by patching a copy, when every node that `change_of`
// changes is a reference that only moves on its own sheet, keeping its kind
// and its "$" signs (the usual carry of a line or cell edit): the tree keeps
// its shape, so one copy of its block with those records rewritten gives the
// tree a rebuild would. The tree itself when nothing changes; none when some
// change needs the rebuild.
template <class F>
std::optional<Expr> patched(const Expr& tree, F& change_of) {
    const Node root = tree.root();
    Expr copy;
    detail::NodeRec* nodes = nullptr;
    for (NodeId id = 0, count = static_cast<NodeId>(tree.node_count()); id < count; ++id) {
        const Node n = root.at(id);
        const std::optional<Change> c = change_of(n);
        if (!c) continue;
        if (c->kind != Change::ToRef || !c->same_sheet || !n.is(ExprKind::Ref)) return std::nullopt;
        if (!nodes) {
            // A moved tree's clone holds its moved coordinates, which the
            // changes were read from.
            copy = tree.clone();
            nodes = const_cast<detail::NodeRec*>(copy.root().store()->nodes());
        }
        if (!write_coordinates(nodes[id], n.area(), c->area)) return std::nullopt;
    }
    if (!nodes) return tree;
    return copy;
}

// Runs `change_of` (Node -> std::optional<Change>) over every node; the tree
// comes back untouched unless some node changes, patched when it can keep
// its shape, else rebuilt.
template <class F>
Expr transform(Expr tree, F&& change_of) {
    if (tree.empty()) return tree;
    if (std::optional<Expr> done = patched(tree, change_of)) return std::move(*done);
    return rewrite(
        std::move(tree), [&change_of](RewriteContext& ctx, Node n) -> std::optional<NodeId> {
            const std::optional<Change> c = change_of(n);
            if (!c) return std::nullopt;
            ExprBuilder& b = ctx.builder();
            switch (c->kind) {
                case Change::ToError:
                    return b.error(ErrorKind::Ref);
                case Change::ToRef:
                    return c->same_sheet ? b.ref_like(n, c->area) : b.ref(c->sheet, c->area);
                case Change::ToName:
                    return b.name(c->name);
            }
            return std::nullopt;
        });
}

// ---------------------------------------------------------------------------
// Copying and filling

// Each coordinate through `move(value, absolute, is_row)`, which gives the
// new value or nothing when it leaves the grid.
template <class Move>
std::optional<RefArea> move_coordinates(RefArea a, Move&& move) {
    bool ok = true;
    auto step = [&](std::uint32_t& v, bool absolute, bool is_row) {
        const std::optional<std::uint32_t> r = move(v, absolute, is_row);
        if (r) {
            v = *r;
        } else {
            ok = false;
        }
    };
    switch (a.kind) {
        case RefArea::Area:
            step(a.end.row, a.end.row_abs, true);
            step(a.end.col, a.end.col_abs, false);
            [[fallthrough]];
        case RefArea::Cell:
            step(a.start.row, a.start.row_abs, true);
            step(a.start.col, a.start.col_abs, false);
            break;
        case RefArea::Rows:
        case RefArea::Cols: {
            const bool rows = a.kind == RefArea::Rows;
            step(a.first, a.first_abs, rows);
            step(a.last, a.last_abs, rows);
            break;
        }
    }
    if (!ok) return std::nullopt;
    return a;
}

// The change of a reference whose area became `moved` (nothing = #REF!).
std::optional<Change> area_change(Node n, const std::optional<RefArea>& moved) {
    if (!moved) return Change::error();
    if (*moved == n.area()) return std::nullopt;
    return Change::moved(*moved);
}

}  // namespace

Expr offset_refs(const Expr& tree, std::int64_t dr, std::int64_t dc) {
    if (dr == 0 && dc == 0) return tree;
    // Every reference staying on the grid: the tree's shape is unchanged,
    // so a copy with its coordinates patched is the result.
    if (auto moved = tree.offset_copy(dr, dc)) return std::move(*moved);
    const auto move = [dr, dc](std::uint32_t v, bool absolute,
                               bool is_row) -> std::optional<std::uint32_t> {
        if (absolute) return v;
        const std::int64_t limit = is_row ? kLastRow : kLastCol;
        // Deltas beyond the grid cannot land inside it; clamp before adding
        // so that no sum overflows.
        const std::int64_t d = std::clamp<std::int64_t>(is_row ? dr : dc, -limit - 1, limit + 1);
        const std::int64_t r = std::int64_t(v) + d;
        if (r < 0 || r > limit) return std::nullopt;
        return static_cast<std::uint32_t>(r);
    };
    return transform(tree, [&move](Node n) -> std::optional<Change> {
        if (!n.is(ExprKind::Ref)) return std::nullopt;
        return area_change(n, move_coordinates(n.area(), move));
    });
}

Expr offset_refs_wrapping(Expr tree, std::uint32_t dr, std::uint32_t dc) {
    const auto move = [dr, dc](std::uint32_t v, bool absolute,
                               bool is_row) -> std::optional<std::uint32_t> {
        if (absolute) return v;
        return is_row ? static_cast<std::uint32_t>((std::uint64_t(v) + dr) % kMaxRows)
                      : static_cast<std::uint32_t>((std::uint64_t(v) + dc) % kMaxCols);
    };
    return transform(std::move(tree), [&move](Node n) -> std::optional<Change> {
        if (!n.is(ExprKind::Ref)) return std::nullopt;
        return area_change(n, move_coordinates(n.area(), move));
    });
}

// ---------------------------------------------------------------------------
// Sheets

Expr rename_sheet_refs(Expr tree, std::string_view old_name, std::string_view new_name) {
    return transform(std::move(tree), [old_name, new_name](Node n) -> std::optional<Change> {
        if (n.is(ExprKind::Name)) {
            // Only the sheet part of the stored text is looked at, so that a
            // name on sheet "A!B" is not taken for one on sheet "A".
            const std::string_view text = n.name();
            const std::size_t split = qualified_name_split(text);
            if (split == std::string_view::npos ||
                !eq_ignore_ascii_case(text.substr(0, split), old_name)) {
                return std::nullopt;
            }
            std::string renamed(new_name);
            renamed.append(text.substr(split));
            if (renamed == text) return std::nullopt;
            return Change::renamed(std::move(renamed));
        }
        if (!n.is(ExprKind::Ref)) return std::nullopt;
        const std::string_view first = n.sheet_name();
        const std::string_view last = n.sheet_last();
        switch (n.sheet_kind()) {
            case SheetTarget::Current:
                return std::nullopt;
            case SheetTarget::Named:
                if (!eq_ignore_ascii_case(first, old_name) || first == new_name)
                    return std::nullopt;
                return Change::retargeted(SheetTarget::named(std::string(new_name)), n.area());
            case SheetTarget::Span: {
                const std::string_view f = eq_ignore_ascii_case(first, old_name) ? new_name : first;
                const std::string_view l = eq_ignore_ascii_case(last, old_name) ? new_name : last;
                if (f == first && l == last) return std::nullopt;
                return Change::retargeted(SheetTarget::span(std::string(f), std::string(l)),
                                          n.area());
            }
        }
        return std::nullopt;
    });
}

Expr delete_sheet_refs(Expr tree, std::string_view deleted, std::span<const std::string> sheets) {
    const auto position = [sheets](std::string_view name) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (eq_ignore_ascii_case(sheets[i], name)) return i;
        }
        return std::nullopt;
    };
    return transform(
        std::move(tree), [deleted, sheets, &position](Node n) -> std::optional<Change> {
            if (!n.is(ExprKind::Ref)) return std::nullopt;
            switch (n.sheet_kind()) {
                case SheetTarget::Current:
                    return std::nullopt;
                case SheetTarget::Named:
                    if (eq_ignore_ascii_case(n.sheet_name(), deleted)) return Change::error();
                    return std::nullopt;
                case SheetTarget::Span:
                    break;
            }
            const bool first_gone = eq_ignore_ascii_case(n.sheet_name(), deleted);
            const bool last_gone = eq_ignore_ascii_case(n.sheet_last(), deleted);
            if (!first_gone && !last_gone)
                return std::nullopt;  // a sheet inside the span drops out by itself
            const std::optional<std::size_t> fi = position(n.sheet_name());
            const std::optional<std::size_t> li = position(n.sheet_last());
            if (!fi || !li) return std::nullopt;
            std::size_t i = *fi;
            std::size_t j = *li;
            if (i == j) return Change::error();
            // The deleted end moves one sheet towards the other end.
            const auto toward = [](std::size_t from, std::size_t to) {
                return from < to ? from + 1 : (from > 0 ? from - 1 : 0);
            };
            if (first_gone) {
                i = toward(i, j);
            } else {
                j = toward(j, i);
            }
            const std::string& f = sheets[i];
            const std::string& l = sheets[j];
            SheetTarget sheet =
                eq_ignore_ascii_case(f, l) ? SheetTarget::named(f) : SheetTarget::span(f, l);
            return Change::retargeted(std::move(sheet), n.area());
        });
}

// ---------------------------------------------------------------------------
// Structural edits

namespace {

constexpr std::uint32_t axis_max(bool columns) noexcept {
    return columns ? kLastCol : kLastRow;
}

// The two coordinates of `a` on one axis, as references to the fields: for a
// cell both are its start; for an area the start and end corners; for whole
// rows (columns) the bounds on their own axis. Nothing when the area has no
// coordinate on that axis.
struct AxisRefs {
    std::uint32_t* lo_field;
    std::uint32_t* hi_field;
};

std::optional<AxisRefs> axis_fields(RefArea& a, bool columns) noexcept {
    switch (a.kind) {
        case RefArea::Cell:
            return columns ? AxisRefs{&a.start.col, &a.start.col}
                           : AxisRefs{&a.start.row, &a.start.row};
        case RefArea::Area:
            return columns ? AxisRefs{&a.start.col, &a.end.col}
                           : AxisRefs{&a.start.row, &a.end.row};
        case RefArea::Rows:
            if (columns) return std::nullopt;
            return AxisRefs{&a.first, &a.last};
        case RefArea::Cols:
            if (!columns) return std::nullopt;
            return AxisRefs{&a.first, &a.last};
    }
    return std::nullopt;
}

std::optional<RefArea> insert_lines(RefArea a, std::uint32_t at, std::uint32_t count,
                                    bool columns) {
    const std::optional<AxisRefs> f = axis_fields(a, columns);
    if (!f) return a;
    const std::uint64_t max = axis_max(columns);
    if (a.kind == RefArea::Cell) {
        const std::uint64_t c = *f->lo_field;
        if (c < at) return a;
        if (c + count > max) return std::nullopt;
        *f->lo_field = static_cast<std::uint32_t>(c + count);
        return a;
    }
    const std::uint64_t lo = std::min(*f->lo_field, *f->hi_field);
    const std::uint64_t hi = std::max(*f->lo_field, *f->hi_field);
    const std::uint64_t new_lo = lo < at ? lo : lo + count;
    // A range pushed over the edge is cut at the last line.
    const std::uint64_t new_hi = std::min(hi < at ? hi : hi + count, max);
    if (new_lo > new_hi) return std::nullopt;
    *f->lo_field = static_cast<std::uint32_t>(new_lo);
    *f->hi_field = static_cast<std::uint32_t>(new_hi);
    return a;
}

std::optional<RefArea> delete_lines(RefArea a, std::uint32_t at, std::uint32_t count,
                                    bool columns) {
    const std::optional<AxisRefs> f = axis_fields(a, columns);
    if (!f) return a;
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(at) + count, 0xFFFFFFFFu);
    if (a.kind == RefArea::Cell) {
        const std::uint64_t c = *f->lo_field;
        if (c < at) return a;
        if (c < end) return std::nullopt;
        *f->lo_field = static_cast<std::uint32_t>(c - count);
        return a;
    }
    const std::uint64_t lo = std::min(*f->lo_field, *f->hi_field);
    const std::uint64_t hi = std::max(*f->lo_field, *f->hi_field);
    if (at <= lo && hi < end) return std::nullopt;  // wholly inside the deleted lines
    const std::uint64_t new_lo = lo < at ? lo : (lo < end ? at : lo - count);
    std::uint64_t new_hi = hi < at ? hi : (hi >= end ? hi - count : (at == 0 ? 0 : at - 1));
    new_hi = std::max(new_hi, new_lo);
    *f->lo_field = static_cast<std::uint32_t>(new_lo);
    *f->hi_field = static_cast<std::uint32_t>(new_hi);
    return a;
}

// An insertion or deletion of cells: a line edit for references lying within
// the shifted band, nothing for the others.
std::optional<RefArea> shift_cells(const RefArea& a, const RangeRef& range, bool horizontal,
                                   bool insert) {
    const RangeRef b = ref_bounds(a);
    std::uint32_t at = 0;
    std::uint32_t count = 0;
    if (horizontal) {
        if (b.start.row < range.start.row || b.end.row > range.end.row) return a;
        at = range.start.col;
        count = range.end.col - range.start.col + 1;
    } else {
        if (b.start.col < range.start.col || b.end.col > range.end.col) return a;
        at = range.start.row;
        count = range.end.row - range.start.row + 1;
    }
    return insert ? insert_lines(a, at, count, horizontal) : delete_lines(a, at, count, horizontal);
}

// A reference lying wholly inside `from` moves with the block, "$" or not.
std::optional<RefArea> move_block(const RefArea& a, const RangeRef& from, const CellRef& to,
                                  bool& moved) {
    moved = false;
    if (!from.contains(ref_bounds(a))) return a;
    moved = true;
    const std::int64_t dr = std::int64_t(to.row) - from.start.row;
    const std::int64_t dc = std::int64_t(to.col) - from.start.col;
    return move_coordinates(
        a, [dr, dc](std::uint32_t v, bool, bool is_row) -> std::optional<std::uint32_t> {
            const std::int64_t r = std::int64_t(v) + (is_row ? dr : dc);
            if (r < 0 || r > std::int64_t(is_row ? kLastRow : kLastCol)) return std::nullopt;
            return static_cast<std::uint32_t>(r);
        });
}

}  // namespace

std::optional<AdjustedRef> adjust_ref_area(const SheetTarget& sheet, const RefArea& area,
                                           const SheetEdit& edit) {
    const auto keep_sheet = [&sheet](std::optional<RefArea> a) -> std::optional<AdjustedRef> {
        if (!a) return std::nullopt;
        return AdjustedRef{sheet, *a};
    };
    return std::visit(
        [&](const auto& e) -> std::optional<AdjustedRef> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, SheetEdit::InsertLines>) {
                return keep_sheet(insert_lines(area, e.at, e.count, e.columns));
            } else if constexpr (std::is_same_v<E, SheetEdit::DeleteLines>) {
                return keep_sheet(delete_lines(area, e.at, e.count, e.columns));
            } else if constexpr (std::is_same_v<E, SheetEdit::InsertCells>) {
                return keep_sheet(shift_cells(area, e.range, e.horizontal, true));
            } else if constexpr (std::is_same_v<E, SheetEdit::DeleteCells>) {
                return keep_sheet(shift_cells(area, e.range, e.horizontal, false));
            } else if constexpr (std::is_same_v<E, SheetEdit::MoveBlock>) {
                bool moved = false;
                return keep_sheet(move_block(area, e.from, e.to, moved));
            } else {
                bool moved = false;
                const std::optional<RefArea> a = move_block(area, e.from, e.to, moved);
                if (!a) return std::nullopt;
                return AdjustedRef{moved ? SheetTarget::named(e.sheet) : sheet, *a};
            }
        },
        edit.kind);
}

Expr qualify_sheetless_refs(Expr tree, std::string_view sheet) {
    return transform(std::move(tree), [&](Node n) -> std::optional<Change> {
        if (!n.is(ExprKind::Ref) || n.sheet_kind() != SheetTarget::Current) return std::nullopt;
        return Change::retargeted(SheetTarget::named(std::string(sheet)), n.area());
    });
}

namespace {

// What the edit makes of one reference node of a formula on `formula_sheet`
// (`current_treated`: that sheet is the edited one), or nothing.
std::optional<Change> carried(Node n, bool current_treated, std::string_view edited_sheet,
                              const SheetEdit& edit) {
    if (!n.is(ExprKind::Ref)) return std::nullopt;
    switch (n.sheet_kind()) {
        case SheetTarget::Current:
            if (!current_treated) return std::nullopt;
            break;
        case SheetTarget::Named:
            if (!eq_ignore_ascii_case(n.sheet_name(), edited_sheet)) return std::nullopt;
            break;
        case SheetTarget::Span:
            return std::nullopt;
    }
    const RefArea area = n.area();
    // The sheet part is only read when the edit re-targets the reference.
    const bool retargets = std::holds_alternative<SheetEdit::MoveToSheet>(edit.kind);
    const SheetTarget sheet = retargets ? n.sheet() : SheetTarget{};
    const std::optional<AdjustedRef> r = adjust_ref_area(sheet, area, edit);
    if (!r) return Change::error();
    if (r->sheet != sheet) return Change::retargeted(r->sheet, r->area);
    if (r->area == area) return std::nullopt;
    return Change::moved(r->area);
}

// True when no part of the area was written with "$".
bool wholly_relative(const RefArea& a) noexcept {
    switch (a.kind) {
        case RefArea::Cell:
            return !a.start.row_abs && !a.start.col_abs;
        case RefArea::Area:
            return !a.start.row_abs && !a.start.col_abs && !a.end.row_abs && !a.end.col_abs;
        case RefArea::Rows:
        case RefArea::Cols:
            return !a.first_abs && !a.last_abs;
    }
    return false;
}

}  // namespace

Expr adjust_refs_for_edit(Expr tree, std::string_view formula_sheet, std::string_view edited_sheet,
                          const SheetEdit& edit) {
    const bool current_treated = eq_ignore_ascii_case(formula_sheet, edited_sheet);
    return transform(std::move(tree), [&](Node n) -> std::optional<Change> {
        return carried(n, current_treated, edited_sheet, edit);
    });
}

Expr adjust_rule_refs_for_edit(Expr tree, std::string_view rule_sheet,
                               std::string_view edited_sheet, const SheetEdit& edit,
                               std::int64_t dr, std::int64_t dc) {
    const bool current_treated = eq_ignore_ascii_case(rule_sheet, edited_sheet);
    const auto move = [dr, dc](std::uint32_t v, bool, bool is_row) -> std::optional<std::uint32_t> {
        const std::int64_t limit = is_row ? kLastRow : kLastCol;
        const std::int64_t d = std::clamp<std::int64_t>(is_row ? dr : dc, -limit - 1, limit + 1);
        const std::int64_t r = std::int64_t(v) + d;
        if (r < 0 || r > limit) return std::nullopt;
        return static_cast<std::uint32_t>(r);
    };
    return transform(std::move(tree), [&](Node n) -> std::optional<Change> {
        if (n.is(ExprKind::Ref) && n.sheet_kind() == SheetTarget::Current &&
            wholly_relative(n.area())) {
            if (dr == 0 && dc == 0) return std::nullopt;
            return area_change(n, move_coordinates(n.area(), move));
        }
        return carried(n, current_treated, edited_sheet, edit);
    });
}

}  // namespace calvix::formula
