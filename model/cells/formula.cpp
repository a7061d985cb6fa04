// model/cells/formula.cpp — making formulas from text or trees, their texts and
// rare parts, reading their trees, and comparing them.
#include "model/cells/formula.h"

#include <cstddef>
#include <new>
#include <utility>

#include "core/record_pool.h"
#include "formula/parser.h"
#include "formula/printer.h"
#include "formula/rewrite.h"
#include "formula/text_parts.h"
#include "model/cells/compact_text.h"

namespace calvix::model {

// What few formulas have: a text kept as given (with or without a tree) and
// an array block. A file saved in a form that keeps texts holds one per
// formula while its trees are being parsed: they come from the pools.
struct Formula::Extra {
    formula::Expr tree;
    std::optional<CompactText> text;
    std::optional<RangeRef> array;

    template <class... Args>
    static Extra* make(Args&&... args) {
        static_assert(sizeof(Extra) <= RecordPool::kSharedUpTo);
        void* at = RecordPool::shared(sizeof(Extra)).take();
        return ::new (at) Extra{std::forward<Args>(args)...};
    }
    static void free(Extra* extra) noexcept {
        extra->~Extra();
        RecordPool::shared(sizeof(Extra)).give(extra);
    }
};

namespace {
constexpr std::uint32_t kMoveBits = formula::detail::kPlacedMoveMask;
}  // namespace

Formula::Formula(const Formula& other) : word_(other.word_ & ~kMoveBits) {
    if (other.has_extra()) {
        extra_ = Extra::make(*other.extra_);
    } else {
        // A placed tree is copied out as a moved tree, and placed again.
        formula::Expr tree(other.tree_);
        ::new (&tree_) formula::Expr();
        keep_tree(std::move(tree));
    }
}

Formula::Formula(Formula&& other) noexcept : tree_(), word_(0) {
    take(std::move(other));
}

void Formula::take(Formula&& other) noexcept {
    // This holds an empty tree and no rare parts. The word goes along: it
    // holds the move of a placed tree.
    word_ = other.word_;
    if (other.has_extra()) {
        tree_.~Expr();
        extra_ = other.extra_;
        ::new (&other.tree_) formula::Expr();
    } else {
        tree_ = std::move(other.tree_);
    }
    other.word_ &= ~(kExtra | kMoveBits);
}

Formula& Formula::operator=(const Formula& other) {
    if (this != &other) {
        Formula copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Formula& Formula::operator=(Formula&& other) noexcept {
    if (this != &other) {
        destroy();
        ::new (&tree_) formula::Expr();
        take(std::move(other));
    }
    return *this;
}

Formula::~Formula() {
    destroy();
}

void Formula::destroy() noexcept {
    if (has_extra()) {
        Extra::free(extra_);
    } else {
        tree_.~Expr();
    }
    word_ &= ~(kExtra | kMoveBits);
}

Formula::Extra& Formula::extra() {
    if (!has_extra()) {
        // The rare parts keep a tree of their own: a placed one is copied
        // out as a moved tree.
        formula::Expr tree(tree_);
        Extra* made = Extra::make(std::move(tree), std::nullopt, std::nullopt);
        tree_.~Expr();
        extra_ = made;
        word_ = (word_ & ~kMoveBits) | kExtra;
    }
    return *extra_;
}

void Formula::drop_empty_extra() noexcept {
    if (!has_extra() || extra_->text || extra_->array) return;
    Extra* gone = extra_;
    ::new (&tree_) formula::Expr();
    word_ &= ~(kExtra | kMoveBits);
    keep_tree(std::move(gone->tree));
    Extra::free(gone);
}

const formula::Expr* Formula::extra_tree() const noexcept {
    return extra_->tree.empty() ? nullptr : &extra_->tree;
}

const RangeRef* Formula::array() const noexcept {
    return has_extra() && extra_->array ? &*extra_->array : nullptr;
}

void Formula::set_array(std::optional<RangeRef> block) {
    if (block) {
        extra().array = *block;
    } else if (has_extra()) {
        extra_->array.reset();
        drop_empty_extra();
    }
}

void Formula::set_tree(formula::Expr tree) {
    if (has_extra()) {
        extra_->tree = std::move(tree);
        if (extra_->text) {
            std::string printed;
            formula::write_formula(printed, extra_->tree);
            if (printed == extra_->text->view()) extra_->text.reset();
        }
        drop_empty_extra();
    } else {
        tree_ = formula::Expr();
        word_ &= ~kMoveBits;
        keep_tree(std::move(tree));
    }
}

bool Formula::same_array(const Formula& other) const noexcept {
    const RangeRef* a = array();
    const RangeRef* b = other.array();
    return a == nullptr ? b == nullptr : b != nullptr && *a == *b;
}

void Formula::keep_text(std::string_view text) {
    extra().text.emplace(text);
}

Formula Formula::from_text(std::string_view text) {
    if (text.starts_with('=')) text.remove_prefix(1);
    auto parsed = formula::parse_formula(text);
    if (parsed) return from_tree(std::move(*parsed));
    Formula made;
    made.keep_text(text);
    return made;
}

Formula Formula::from_tree(formula::Expr tree) {
    static_assert(offsetof(Formula, word_) == sizeof(formula::Expr),
                  "a placed tree reads its move just after its handle");
    Formula made;
    made.keep_tree(std::move(tree));
    return made;
}

Formula Formula::from_moved_tree(const formula::Expr& tree, std::int64_t dr, std::int64_t dc) {
    Formula made;
    if (!tree.place_moved(dr, dc, made.tree_, made.word_))
        made.keep_tree(formula::offset_refs(tree, dr, dc));
    return made;
}

Formula Formula::with_text(std::string_view text, std::optional<formula::Expr> tree) {
    Formula made;
    if (tree) made.keep_tree(std::move(*tree));
    made.keep_text(text);
    return made;
}

std::string Formula::text() const {
    std::string out;
    write_text(out);
    return out;
}

void Formula::write_text(std::string& out) const {
    if (has_extra() && extra_->text) {
        out += extra_->text->view();
    } else if (const formula::Expr* t = parsed_tree()) {
        formula::write_formula(out, *t);
    }
}

std::optional<std::string_view> Formula::kept_text() const noexcept {
    if (has_extra() && extra_->text) return extra_->text->view();
    return std::nullopt;
}

bool Formula::prints_as(const formula::Expr& tree) const {
    if (has_extra() && extra_->text) {
        std::string printed;
        formula::write_formula(printed, tree);
        return printed == extra_->text->view();
    }
    const formula::Expr* t = parsed_tree();
    return t != nullptr && formula::Expr::eq(*t, tree);
}

bool Formula::any_text_part(FunctionRef<bool(std::string_view)> pred) const {
    if (has_extra() && extra_->text) return pred(extra_->text->view());
    const formula::Expr* t = parsed_tree();
    return t != nullptr && formula::any_text_part(*t, pred);
}

std::optional<formula::Expr> Formula::tree() const {
    if (const formula::Expr* t = parsed_tree()) return *t;
    if (!has_extra() || !extra_->text) return std::nullopt;
    auto parsed = formula::parse_formula(extra_->text->view());
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

bool Formula::eq(const Formula& other) const {
    if (dynamic() != other.dynamic() || !same_array(other)) return false;
    const formula::Expr* ta = parsed_tree();
    const formula::Expr* tb = other.parsed_tree();
    if ((ta == nullptr) != (tb == nullptr)) return false;
    const bool kept_a = has_extra() && extra_->text;
    const bool kept_b = other.has_extra() && other.extra_->text;
    // Texts kept as given are compared as given; a printed one only when
    // the other side kept its own (equal trees print alike).
    if (kept_a || kept_b || ta == nullptr) {
        if (text() != other.text()) return false;
    }
    return ta == nullptr || formula::Expr::eq(*ta, *tb);
}

}  // namespace calvix::model

namespace calvix {

// The box's size is fixed (FormulaPtr::kBoxBytes, 16): its pool is the shared
// one of that size.
static_assert(model::FormulaPtr::kBoxBytes <= RecordPool::kSharedUpTo);

void* RcBoxStorage<model::Formula>::take(std::size_t bytes) {
    return RecordPool::shared(bytes).take();
}

void RcBoxStorage<model::Formula>::give(void* box, std::size_t bytes) noexcept {
    RecordPool::shared(bytes).give(box);
}

}  // namespace calvix
