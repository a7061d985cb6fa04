// ostrel-libs/print/schema/xml_tree.cpp — the document reader: one pass over
// the text with an explicit stack of open elements, entity and character
// references decoded, namespaces resolved as each start tag closes.
#include "ostrel-libs/print/schema/xml_tree.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>
#include <unordered_set>

namespace ostrel::print::schema {

namespace {

// The namespace that the prefix "xml" stands for without a declaration. Another prefix may be
// bound to the same name, and then xx:lang and xml:lang count as one attribute.
constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

// Bytes from 0x80 up are accepted without decoding, so a name may hold any multi-byte character.
// The colon passes here too, and name() then checks where it stands.
bool name_start(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}
bool name_char(unsigned char c) {
    return name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The colon in the second test matters: "xmlnsfoo" is an ordinary attribute, not a declaration.
bool is_declaration(std::string_view name) {
    return name == "xmlns" || name.starts_with("xmlns:");
}
// The prefix a namespace declaration binds: "" for the default namespace.
std::string_view declared_prefix(std::string_view declaration) {
    // "xmlns:" has six characters, so "xmlns:p7" gives "p7" and the bare "xmlns" gives the empty
    // prefix. The result is a view into the argument.
    return declaration.size() > 6 ? declaration.substr(6) : std::string_view{};
}

// The first place where the text stops being XML 1.0 characters in UTF-8:
// a malformed, overlong or surrogate sequence (`cp` none), or a character
// outside XML's Char production (a NUL, a control other than tab, line
// feed and carriage return, U+FFFE, U+FFFF).
struct DisallowedChar {
    std::size_t at = 0;
    std::optional<std::uint32_t> cp;
};
// Runs over the whole text before parsing, so the parser can copy bytes from 0x80 up without
// looking at them again. The offset returned is that of the sequence's first byte.
std::optional<DisallowedChar> first_disallowed_char(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 && b != 0x9 && b != 0xa && b != 0xd) return DisallowedChar{i, b};
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t cp = 0, least = 0;
        // The lead byte gives the length, its payload bits and the least code point that needs
        // that length. 0xC0 and 0xC1 could only start overlong forms and bytes above 0xF4 only
        // values past U+10FFFF, so they match no branch.
        if (b >= 0xc2 && b <= 0xdf)
            length = 2, cp = b & 0x1fu, least = 0x80;
        else if (b >= 0xe0 && b <= 0xef)
            length = 3, cp = b & 0x0fu, least = 0x800;
        else if (b >= 0xf0 && b <= 0xf4)
            length = 4, cp = b & 0x07u, least = 0x10000;
        else
            return DisallowedChar{i, std::nullopt};
        // Checked before the continuation bytes are read, since a sequence cut short by the end of
        // the text would otherwise be read past it.
        if (text.size() - i < length) return DisallowedChar{i, std::nullopt};
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xc0) != 0x80) return DisallowedChar{i, std::nullopt};
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = cp << 6 | (c & 0x3fu);
        }
        // The lead byte alone does not rule out these cases: ED A0 80 decodes to the surrogate
        // 0xD800, and F4 90 80 80 to 0x110000.
        if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            return DisallowedChar{i, std::nullopt};
        if (cp == 0xfffe || cp == 0xffff) return DisallowedChar{i, cp};
        i += length;
    }
    return std::nullopt;
}

std::string_view prefix_part(std::string_view qualified) {
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? std::string_view{} : qualified.substr(0, colon);
}

// Expects a code point that reference() has already checked, neither a surrogate nor above
// 0x10FFFF. For example 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

}  // namespace

// A cursor, pos_, moves through the text while nodes are added to tree_. A method that fails has
// set error_ through fail() and returns false or no value, and its callers pass that straight up,
// so the first error ends the parse. An instance is good for one run, as the tree is moved out at
// the end.
class XmlParser {
  public:
    explicit XmlParser(std::string_view text) : text_(text) {}

    calvix::Expected<XmlTree, std::string> run() {
        // The size comes first, so that no text over the limit is scanned at all.
        if (text_.size() > kMaxXmlBytes)
            return std::unexpected("the XML document is larger than " +
                                   std::to_string(kMaxXmlBytes >> 20) + " MiB");
        if (const auto bad = first_disallowed_char(text_)) {
            if (!bad->cp) {
                fail("a byte sequence that is not UTF-8", bad->at);
            } else {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*bad->cp));
                fail("the character " + std::string(code) + ", which XML does not allow", bad->at);
            }
            return std::unexpected(error_);
        }
        // The mark takes three bytes and is not content. An XML declaration right after it still
        // counts as being at the start, which misc() checks.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        if (!document()) return std::unexpected(error_);
        return std::move(tree_);
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    XmlTree tree_;
    std::vector<NodeId> open_;  // elements whose end tag is still to come
    // Runs parallel to open_: for each open element, the child added last, or kNoNode. The two
    // stacks must be pushed and popped together.
    std::vector<NodeId> last_child_;
    std::string error_;

    bool at_end() const { return pos_ >= text_.size(); }
    bool looking_at(std::string_view s) const { return text_.substr(pos_).starts_with(s); }

    // Line and column of an offset. Nodes are added in text order, so the
    // count goes on from the last place asked for instead of the start.
    std::pair<std::uint32_t, std::uint32_t> where(std::size_t at) {
        // An offset behind the remembered place restarts the count from the top. The answer is
        // still right, but it costs a scan from the beginning.
        if (at < where_at_) where_at_ = 0, where_line_ = 1, where_column_ = 1;
        for (; where_at_ < at && where_at_ < text_.size(); ++where_at_) {
            if (text_[where_at_] == '\n') {
                ++where_line_;
                // Only a line feed starts a line, so a carriage return with a line feed counts
                // once. UTF-8 continuation bytes are passed over, so a column counts characters
                // and not bytes.
                where_column_ = 1;
            } else if ((static_cast<unsigned char>(text_[where_at_]) & 0xc0) != 0x80) {
                ++where_column_;
            }
        }
        return {where_line_, where_column_};
    }
    // The place where the last count stopped. The line and column belong to exactly this offset,
    // so the three change together.
    std::size_t where_at_ = 0;
    std::uint32_t where_line_ = 1, where_column_ = 1;
    // Returns false every time, so that a bool method can report and leave in one statement.
    // Methods returning an optional call it and then return nullopt.
    bool fail(std::string what, std::size_t at) {
        const auto [line, column] = where(at);
        error_ = "the XML is not well-formed: " + what + " at line " + std::to_string(line) +
                 ", column " + std::to_string(column);
        return false;
    }
    // Reports at the cursor. A caller that has already moved past the start of the faulty
    // construct passes that offset instead.
    bool fail(std::string what) { return fail(std::move(what), pos_); }

    void skip_blanks() {
        while (!at_end() && blank(text_[pos_])) ++pos_;
    }

    // Appends a node under the innermost open element (or as the root).
    std::optional<NodeId> add(XmlNodeKind kind, std::size_t at) {
        if (tree_.nodes_.size() >= kMaxXmlNodes) {
            fail("more than " + std::to_string(kMaxXmlNodes) + " nodes", at);
            return std::nullopt;
        }
        // Ids are indices into nodes_, handed out in document order, so a parent's id is lower
        // than its children's.
        const auto id = static_cast<NodeId>(tree_.nodes_.size());
        XmlNode n;
        n.kind = kind;
        const auto [line, column] = where(at);
        n.line = line;
        n.column = column;
        if (!open_.empty()) {
            n.parent = open_.back();
            // This refers into last_child_, not nodes_, so the push_back below cannot invalidate
            // it. References into nodes_ do not survive an add(), which is why callers index by id
            // again afterwards.
            NodeId& last = last_child_.back();
            if (last == kNoNode)
                tree_.nodes_[n.parent].first_child = id;
            else
                tree_.nodes_[last].next_sibling = id;
            last = id;
        }
        // Outside the root element nothing is open, so a comment there gets a node but no link to
        // a parent or sibling.
        tree_.nodes_.push_back(std::move(n));
        return id;
    }

    // The view returned points into the text, not into the tree, so whoever keeps a name copies
    // it.
    std::optional<std::string_view> name() {
        const std::size_t start = pos_;
        if (at_end() || !name_start(static_cast<unsigned char>(text_[pos_]))) {
            fail("a name was expected");
            return std::nullopt;
        }
        while (!at_end() && name_char(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        const std::string_view n = text_.substr(start, pos_ - start);
        const auto colon = n.find(':');
        // One colon at most, with something on both sides. ":a", "a:" and "a:b:c" are refused, so
        // later code can split a name at its first colon and get two usable parts.
        if (colon != std::string_view::npos &&
            (colon == 0 || colon + 1 == n.size() || n.find(':', colon + 1) != n.npos)) {
            fail("the name \"" + std::string(n) + "\" is not a qualified name", start);
            return std::nullopt;
        }
        return n;
    }

    // An entity or character reference at pos_ (on the '&'), decoded into out.
    bool reference(std::string& out) {
        const std::size_t start = pos_;
        const auto semi = text_.find(';', pos_);
        // A reference has at most eleven characters between '&' and ';', which is ample for
        // "#x10FFFF". A stray '&' is thus reported as such, even when a semicolon follows much
        // further on.
        if (semi == std::string_view::npos || semi - pos_ > 12)
            return fail("an unterminated reference", start);
        const std::string_view ref = text_.substr(pos_ + 1, semi - pos_ - 1);
        pos_ = semi + 1;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        // The decoded character goes straight to the output and is not scanned again, so
        // "&amp;lt;" gives the text "&lt;" and not "<".
        for (const auto& [n, c] : kNamed)
            if (ref == n) {
                out += c;
                return true;
            }
        // There is no way to declare entities, since document type declarations are refused, so
        // any other name is unknown. "&#;" ends here too, because its reference is only one
        // character long.
        if (ref.size() < 2 || ref[0] != '#') return fail("an unknown entity reference", start);
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        std::uint32_t cp = 0;
        // For "&#x41;" the digits are "41" in base 16, giving 0x41, "A". The end pointer must
        // reach the last digit, or "&#12z;" would pass as 12, and a number too large for 32 bits
        // is caught by ec.
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        // The scan over the whole text saw only the digits of a reference, so the character they
        // name is held to the same rules here.
        if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() ||
            cp == 0 || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || cp == 0xfffe ||
            cp == 0xffff || (cp < 0x20 && cp != 0x9 && cp != 0xa && cp != 0xd))
            return fail("a character reference to no allowed character", start);
        append_utf8(out, cp);
        return true;
    }

    bool attribute_value(std::string& out) {
        if (at_end() || (text_[pos_] != '"' && text_[pos_] != '\''))
            return fail("a quote was expected");
        // The value ends at the quote that opened it, so the other kind may stand inside as data.
        const char quote = text_[pos_++];
        while (!at_end() && text_[pos_] != quote) {
            const char c = text_[pos_];
            if (c == '<') return fail("a '<' inside an attribute value");
            if (c == '&') {
                if (!reference(out)) return false;
                continue;
            }
            // A tab or line break typed in the value becomes a blank. One written as a reference,
            // such as "&#10;", is added by reference() and stays what it is.
            out += blank(c) ? ' ' : c;
            ++pos_;
        }
        if (at_end()) return fail("an unterminated attribute value");
        ++pos_;
        return true;
    }

    // Records the element's declarations, sorted by prefix, then resolves
    // the prefixes of its attributes and of its own name.
    bool resolve(NodeId id) {
        // No node is added during this method, so the reference stays valid, and so do the string
        // views into its attributes that are used below.
        XmlNode& n = tree_.nodes_[id];
        std::vector<std::uint32_t>& declarations = tree_.declarations_;
        const std::size_t begin = declarations.size();
        for (std::size_t i = 0; i < n.attributes.size(); ++i) {
            const XmlAttribute& a = n.attributes[i];
            if (!is_declaration(a.name)) continue;
            // Only a prefixed declaration needs a value. xmlns="" is allowed and takes the default
            // namespace away for the element and what is inside it.
            if (a.name != "xmlns" && a.value.empty())
                return fail("the prefix \"" + a.name.substr(6) + "\" is bound to no namespace",
                            text_offset(n));
            declarations.push_back(static_cast<std::uint32_t>(i));
        }
        // The sorted order is what resolve_prefix() needs for its binary search. Prefixes cannot
        // repeat within the slice, because start_tag() has already refused repeated attribute
        // names.
        std::sort(declarations.begin() + static_cast<std::ptrdiff_t>(begin), declarations.end(),
                  [&](std::uint32_t x, std::uint32_t y) {
                      return declared_prefix(n.attributes[x].name) <
                             declared_prefix(n.attributes[y].name);
                  });
        n.declarations_begin = static_cast<std::uint32_t>(begin);
        n.declarations_count = static_cast<std::uint32_t>(declarations.size() - begin);
        // The scope is the nearest element, this one included, that declares anything, so a lookup
        // skips ancestors without declarations. It has to be set before the resolve_prefix() calls
        // below, which start from it.
        if (n.declarations_count != 0)
            n.scope = id;
        else if (n.parent != kNoNode)
            n.scope = tree_.nodes_[n.parent].scope;
        // Two prefixes bound to one namespace give one expanded name: the
        // attributes' (namespace, local name) pairs must differ too.
        std::set<std::pair<std::string_view, std::string_view>> expanded;
        for (const XmlAttribute& a : n.attributes) {
            if (is_declaration(a.name)) continue;
            const std::string_view p = prefix_part(a.name);
            // An attribute without a prefix is in no namespace, even where a default one is
            // declared. It needs no entry here, since its plain name was already checked for
            // repeats.
            if (p.empty()) continue;
            const auto uri = tree_.resolve_prefix(id, p);
            if (!uri)
                return fail("the undeclared prefix \"" + std::string(p) + "\"", text_offset(n));
            // With p and q both bound to "urn:u", p:x and q:x both become ("urn:u", "x"), and the
            // second insertion fails.
            if (!expanded.emplace(*uri, XmlTree::local_part(a.name)).second)
                return fail("the attribute \"" + a.name +
                                "\" given twice (another prefix names its namespace)",
                            text_offset(n));
        }
        // Unlike an attribute, an element without a prefix takes the default namespace. With none
        // declared the lookup gives an empty name, so only a prefixed element can fail here.
        const auto uri = tree_.resolve_prefix(id, prefix_part(n.name));
        if (!uri)
            return fail("the undeclared prefix \"" + std::string(prefix_part(n.name)) + "\"",
                        text_offset(n));
        tree_.nodes_[id].namespace_uri = std::string(*uri);
        return true;
    }
    // The element's place, for messages about it: kept as line and column.
    std::size_t text_offset(const XmlNode&) const { return start_tag_; }
    // Offset of the '<' of the start tag being read, where errors about the whole tag are
    // reported.
    std::size_t start_tag_ = 0;
    // Holds names as written, prefix included, so it finds a literal repeat at once. Repeats under
    // two prefixes are left to resolve().
    std::unordered_set<std::string_view> seen_names_;  // of the start tag being read

    bool start_tag() {
        start_tag_ = pos_;
        ++pos_;  // '<'
        // Tested before this element is opened: with 256 elements open, one more is refused even
        // if it is empty.
        if (open_.size() >= kMaxXmlDepth)
            return fail("elements nested deeper than " + std::to_string(kMaxXmlDepth));
        const auto n = name();
        if (!n) return false;
        const auto id = add(XmlNodeKind::Element, start_tag_);
        if (!id) return false;
        tree_.nodes_[*id].name = std::string(*n);
        // Names as views of the text, which outlives the tag.
        seen_names_.clear();
        for (;;) {
            const std::size_t before = pos_;
            skip_blanks();
            if (at_end()) return fail("an unterminated start tag", start_tag_);
            if (looking_at("/>") || text_[pos_] == '>') break;
            // Attributes need a blank between them: in <a x="1"y="2"/> the cursor has not moved
            // when y is reached, and the tag is refused.
            if (pos_ == before) return fail("a blank was expected between attributes");
            const auto an = name();
            if (!an) return false;
            skip_blanks();
            if (at_end() || text_[pos_] != '=') return fail("'=' was expected");
            ++pos_;
            skip_blanks();
            std::string value;
            if (!attribute_value(value)) return false;
            auto& attributes = tree_.nodes_[*id].attributes;
            if (attributes.size() >= kMaxXmlAttributes)
                return fail("an element with more than " + std::to_string(kMaxXmlAttributes) +
                                " attributes",
                            start_tag_);
            if (!seen_names_.insert(*an).second)
                return fail("the attribute \"" + std::string(*an) + "\" given twice");
            attributes.push_back({std::string(*an), std::move(value)});
        }
        const bool empty = text_[pos_] == '/';
        pos_ += empty ? 2 : 1;
        // An empty element is opened and closed like any other, so both forms take the same path
        // through resolve().
        open_.push_back(*id);
        last_child_.push_back(kNoNode);
        // Prefixes can be resolved only now that all attributes are read, because a declaration
        // may come after the names that use it in the same tag.
        if (!resolve(*id)) return false;
        if (empty) close();
        return true;
    }

    void close() {
        open_.pop_back();
        last_child_.pop_back();
    }

    bool end_tag() {
        const std::size_t start = pos_;
        pos_ += 2;
        const auto n = name();
        if (!n) return false;
        skip_blanks();
        if (at_end() || text_[pos_] != '>') return fail("an unterminated end tag", start);
        ++pos_;
        // Compared with the innermost open element only, and as written: </q:a> does not close
        // <p:a>, even if both prefixes name the same namespace.
        if (open_.empty() || tree_.nodes_[open_.back()].name != *n)
            return fail("the end tag \"" + std::string(*n) + "\" closes no open element", start);
        close();
        return true;
    }

    bool comment() {
        const std::size_t start = pos_;
        // The search starts after the four opening characters, so the dashes of "<!--" cannot also
        // serve as the end.
        const auto end = text_.find("-->", pos_ + 4);
        if (end == std::string_view::npos) return fail("an unterminated comment", start);
        const std::string_view body = text_.substr(pos_ + 4, end - pos_ - 4);
        // The second test is for "<!--a--->", where the body is "a-" and its last dash joins those
        // of the end mark.
        if (body.find("--") != std::string_view::npos || body.ends_with("-"))
            return fail("\"--\" inside a comment", start);
        pos_ = end + 3;
        const auto id = add(XmlNodeKind::Comment, start);
        if (!id) return false;
        tree_.nodes_[*id].text = std::string(body);
        return true;
    }

    bool instruction(bool at_start) {
        const std::size_t start = pos_;
        pos_ += 2;
        const auto target = name();
        if (!target) return false;
        const auto end = text_.find("?>", pos_);
        if (end == std::string_view::npos)
            return fail("an unterminated processing instruction", start);
        pos_ = end + 2;
        // Setting bit 0x20 folds ASCII capitals, so "XML" and "Xml" are recognised as well and
        // then refused for not being "xml".
        const bool declaration = target->size() == 3 && (((*target)[0] | 0x20) == 'x') &&
                                 (((*target)[1] | 0x20) == 'm') && (((*target)[2] | 0x20) == 'l');
        if (declaration) {
            if (!at_start || *target != "xml")
                return fail("an XML declaration that is not at the start", start);
            // The declaration leaves no node, and what it says is not read: the text has been
            // taken as UTF-8 whatever encoding is named.
            return true;
        }
        const auto id = add(XmlNodeKind::Instruction, start);
        if (!id) return false;
        // Only the target is kept. The data after it is skipped.
        tree_.nodes_[*id].text = std::string(*target);
        return true;
    }

    // Character data up to the next markup, CDATA sections included: one
    // text node however the text is split.
    bool text() {
        const std::size_t start = pos_;
        std::string out;
        while (!at_end()) {
            if (looking_at("<![CDATA[")) {
                const auto end = text_.find("]]>", pos_ + 9);
                if (end == std::string_view::npos) return fail("an unterminated CDATA section");
                // The content goes in undecoded, so '<' and '&' inside a section are plain
                // characters.
                out.append(text_.substr(pos_ + 9, end - pos_ - 9));
                pos_ = end + 3;
                continue;
            }
            const char c = text_[pos_];
            // A comment, an instruction or a tag ends the node, and text after it starts another.
            // Blanks between tags become text nodes as well, so an element's first child may be
            // mere indentation.
            if (c == '<') break;
            if (c == '&') {
                if (!reference(out)) return false;
                continue;
            }
            if (looking_at("]]>")) return fail("\"]]>\" in text");
            // "\r\n" and a lone "\r" both become one line feed. A carriage return written as a
            // reference is not touched.
            if (c == '\r') {
                out += '\n';
                pos_ += looking_at("\r\n") ? 2 : 1;
                continue;
            }
            out += c;
            ++pos_;
        }
        const auto id = add(XmlNodeKind::Text, start);
        if (!id) return false;
        tree_.nodes_[*id].text = std::move(out);
        return true;
    }

    // Comments, instructions and blanks outside the root element.
    bool misc(bool& at_start) {
        for (;;) {
            skip_blanks();
            if (looking_at("<?")) {
                // Both conditions are needed: at_start is still true after leading blanks, but the
                // cursor has then left the first offset, so " <?xml ...?>" is refused.
                if (!instruction(at_start && pos_ == (text_.starts_with("\xEF\xBB\xBF") ? 3u : 0u)))
                    return false;
            } else if (looking_at("<!--")) {
                if (!comment()) return false;
            } else {
                return true;
            }
            at_start = false;
        }
    }

    bool document() {
        bool at_start = true;
        if (!misc(at_start)) return false;
        // Refused before anything in it is read, so no entity can be defined and expanded.
        if (looking_at("<!DOCTYPE") || looking_at("<!doctype"))
            return fail("a document type declaration, which is not allowed");
        if (at_end() || text_[pos_] != '<' || looking_at("</") || looking_at("<!"))
            return fail("no root element");
        // The root is not always node 0, because comments and instructions before it take ids
        // first.
        tree_.root_ = static_cast<NodeId>(tree_.nodes_.size());
        if (!start_tag()) return false;
        // An empty root such as <a/> has been closed by start_tag() already, so the loop is
        // skipped. Each branch either consumes text or fails, so the loop comes to an end.
        while (!open_.empty()) {
            if (at_end())
                return fail("the element \"" + tree_.nodes_[open_.back()].name +
                            "\" is not closed");
            if (looking_at("</")) {
                if (!end_tag()) return false;
            } else if (looking_at("<!--")) {
                if (!comment()) return false;
            } else if (looking_at("<?")) {
                if (!instruction(false)) return false;
            } else if (looking_at("<![CDATA[") || text_[pos_] != '<') {
                // Tested ahead of the "<!" branch, which would otherwise take a CDATA section for
                // a declaration.
                if (!text()) return false;
            } else if (looking_at("<!")) {
                return fail("a declaration inside the document");
            } else {
                if (!start_tag()) return false;
            }
        }
        at_start = false;
        if (!misc(at_start)) return false;
        if (!at_end()) return fail("content after the root element");
        return true;
    }
};

// The parser copies what it keeps into the tree, so the text has to live only until this call
// returns.
calvix::Expected<XmlTree, std::string> XmlTree::parse(std::string_view text) {
    return XmlParser(text).run();
}

std::string_view XmlTree::local_part(std::string_view qualified) {
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::optional<std::string_view> XmlTree::resolve_prefix(NodeId element,
                                                        std::string_view prefix) const {
    // Answered before any lookup, so the prefix works without a declaration and declaring it has
    // no effect on the result.
    if (prefix == "xml") return kXmlNamespace;
    // Only elements carry a scope, so a text, comment or instruction node is looked up through its
    // parent.
    if (element != kNoNode && nodes_[element].kind != XmlNodeKind::Element)
        element = nodes_[element].parent;
    NodeId at = element == kNoNode ? kNoNode : nodes_[element].scope;
    while (at != kNoNode) {
        const XmlNode& n = nodes_[at];
        const auto first = declarations_.begin() + n.declarations_begin;
        const auto last = first + n.declarations_count;
        // Searches the element's own slice of declarations_, which resolve() sorted by prefix. The
        // entries are attribute indices, so the value comes from the attribute list, and the view
        // returned lasts as long as the tree does.
        const auto found = std::lower_bound(first, last, prefix, [&](std::uint32_t i, auto p) {
            return declared_prefix(n.attributes[i].name) < p;
        });
        if (found != last && declared_prefix(n.attributes[*found].name) == prefix)
            return std::string_view(n.attributes[*found].value);
        // Goes on from the parent's scope, so an inner binding is met before an outer one that it
        // hides.
        at = n.parent == kNoNode ? kNoNode : nodes_[n.parent].scope;
    }
    // With nothing declared, the empty prefix means no namespace, which is a valid answer, while
    // any other prefix is unknown.
    if (prefix.empty()) return std::string_view{};
    return std::nullopt;
}

// Matches the local name in whatever namespace and returns the first in document order.
// Declarations are passed over, or xmlns:x would answer to "x". The element must be a node of this
// tree, and the result is null when nothing matches.
const XmlAttribute* XmlTree::attribute(NodeId element, std::string_view local) const {
    for (const XmlAttribute& a : nodes_[element].attributes)
        if (local_part(a.name) == local && !is_declaration(a.name)) return &a;
    return nullptr;
}

// Document order without a stack: first child, else the next sibling of the node or of its nearest
// ancestor that has one. In <a><b/><c><d/></c></a> the walk from a visits b, c and d, then climbs
// back to a and ends.
NodeId XmlTree::next_in_subtree(NodeId id, NodeId top) const {
    if (nodes_[id].first_child != kNoNode) return nodes_[id].first_child;
    // The top is tested before its sibling is looked at, which keeps the walk from leaving the
    // subtree.
    for (NodeId at = id; at != top && at != kNoNode; at = nodes_[at].parent)
        if (nodes_[at].next_sibling != kNoNode) return nodes_[at].next_sibling;
    return kNoNode;
}

}  // namespace ostrel::print::schema
