// formats/shared/xml/xml_tokenizer.cpp — the lenient pull tokenizer.
#include "formats/shared/xml/xml_tokenizer.h"

#include <cstring>
#include <string>

#include "formats/shared/limits.h"

namespace calvix::xlsx {

namespace {

constexpr bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes that may stand in a tag or attribute name: everything but white space
// and the characters that end a name in a tag.
constexpr bool is_name_byte(char c) {
    return !is_space(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'';
}

// Bytes of an entity name or a character reference body.
constexpr bool is_reference_byte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-' || c == '#' || u >= 0x80;
}

// The longest markup opener ("<![CDATA["): a piece that ends sooner cannot
// tell which construct starts.
constexpr std::size_t kLongestOpener = 9;

// Where character data at the end of a piece may be cut: before a trailing
// carriage return (its line feed may follow) and before an incomplete UTF-8
// sequence.
std::size_t safe_text_end(std::string_view text) {
    std::size_t end = text.size();
    // Step back over up to three continuation bytes to the lead byte.
    std::size_t lead = end;
    for (int k = 0; k < 3 && lead > 0; ++k) {
        const auto u = static_cast<unsigned char>(text[lead - 1]);
        if ((u & 0xC0) != 0x80) break;
        --lead;
    }
    if (lead > 0) {
        const auto u = static_cast<unsigned char>(text[lead - 1]);
        const std::size_t need = u >= 0xF0 ? 4 : u >= 0xE0 ? 3 : u >= 0xC0 ? 2 : 1;
        if (need > 1 && end - (lead - 1) < need) end = lead - 1;
    }
    if (end > 0 && text[end - 1] == '\r') --end;
    return end;
}

}  // namespace

XmlEvent XmlTokenizer::fail(std::string_view description) {
    failed_ = true;
    error_ = std::string(description) + " at byte " + std::to_string(base_ + pos_);
    return XmlEvent::Error;
}

XmlEvent XmlTokenizer::truncated(std::string_view what) {
    if (!final_) {
        pos_ = start_;
        return XmlEvent::NeedMore;
    }
    pos_ = input_.size();
    return fail("unexpected end of input inside " + std::string(what));
}

XmlEvent XmlTokenizer::next() {
    if (failed_) return XmlEvent::Error;
    while (true) {
        start_ = pos_;
        if (pos_ >= input_.size()) return final_ ? XmlEvent::End : XmlEvent::NeedMore;
        const char c = input_[pos_];
        if (c == '&') return reference_or_ampersand();
        if (c != '<') return char_data();
        if (const Step step = markup()) return *step;
        // A comment, processing instruction or declaration was skipped.
    }
}

XmlEvent XmlTokenizer::char_data() {
    // Character data up to the next '<' or '&'.
    const char* begin = input_.data() + pos_;
    const std::size_t left = input_.size() - pos_;
    const void* lt = std::memchr(begin, '<', left);
    std::size_t len = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - begin) : left;
    if (const void* amp = std::memchr(begin, '&', len)) {
        len = static_cast<std::size_t>(static_cast<const char*>(amp) - begin);
    }
    if (!final_ && len == left) {
        len = safe_text_end(std::string_view(begin, len));
        if (len == 0) return XmlEvent::NeedMore;
    }
    text_ = std::string_view(begin, len);
    pos_ += len;
    return XmlEvent::Text;
}

XmlEvent XmlTokenizer::reference_or_ampersand() {
    const std::size_t start = pos_ + 1;
    std::size_t i = start;
    const std::size_t stop = std::min(input_.size(), start + kMaxReferenceLength + 1);
    while (i < stop && is_reference_byte(input_[i])) ++i;
    if (i == input_.size() && !final_) return XmlEvent::NeedMore;
    if (i > start && i < input_.size() && input_[i] == ';') {
        name_ = input_.substr(start, i - start);
        pos_ = i + 1;
        return XmlEvent::Reference;
    }
    // A stray ampersand stays in the text as it stands.
    text_ = input_.substr(pos_, 1);
    ++pos_;
    return XmlEvent::Text;
}

XmlTokenizer::Step XmlTokenizer::skip_until(std::string_view terminator, std::size_t from,
                                            std::string_view what) {
    const std::size_t at = input_.find(terminator, from);
    if (at == std::string_view::npos) return truncated(what);
    pos_ = at + terminator.size();
    return std::nullopt;
}

XmlTokenizer::Step XmlTokenizer::skip_doctype() {
    // Skipped whole: quoted literals, the bracketed internal subset and the
    // comments inside it may all hold '>'.
    std::size_t i = pos_ + 2;
    int brackets = 0;
    while (i < input_.size()) {
        const char c = input_[i];
        if (c == '"' || c == '\'') {
            const std::size_t close = input_.find(c, i + 1);
            if (close == std::string_view::npos) break;
            i = close + 1;
        } else if (c == '<' && input_.substr(i, 4) == "<!--") {
            const std::size_t close = input_.find("-->", i + 4);
            if (close == std::string_view::npos) break;
            i = close + 3;
        } else if (c == '[') {
            ++brackets;
            ++i;
        } else if (c == ']') {
            if (brackets > 0) --brackets;
            ++i;
        } else if (c == '>' && brackets == 0) {
            saw_doctype_ = true;
            pos_ = i + 1;
            return std::nullopt;
        } else {
            ++i;
        }
    }
    return truncated("a document type declaration");
}

XmlTokenizer::Step XmlTokenizer::markup() {
    const std::string_view rest = input_.substr(pos_);
    if (!final_ && rest.size() < kLongestOpener) return XmlEvent::NeedMore;
    // Nearly all markup is a start or an end tag, told apart from the rest by
    // the byte after the '<' alone.
    const char second = rest.size() > 1 ? rest[1] : '\0';
    if (second == '/') return end_tag();
    if (second != '!' && second != '?') return tag();
    if (rest.starts_with("<!--")) return skip_until("-->", pos_ + 4, "a comment");
    if (rest.starts_with("<![CDATA[")) {
        const std::size_t from = pos_ + 9;
        const std::size_t at = input_.find("]]>", from);
        if (at == std::string_view::npos) return truncated("a CDATA section");
        text_ = input_.substr(from, at - from);
        pos_ = at + 3;
        return XmlEvent::CData;
    }
    if (second == '!') return skip_doctype();
    return skip_until("?>", pos_ + 2, "a processing instruction");
}

XmlEvent XmlTokenizer::end_tag() {
    std::size_t i = pos_ + 2;
    const std::size_t name_start = i;
    while (i < input_.size() && is_name_byte(input_[i])) ++i;
    const std::size_t close = input_.find('>', i);
    if (close == std::string_view::npos) return truncated("an end tag");
    name_ = input_.substr(name_start, i - name_start);
    pos_ = close + 1;
    return XmlEvent::EndTag;
}

XmlEvent XmlTokenizer::tag() {
    const std::size_t n = input_.size();
    std::size_t i = pos_ + 1;
    const std::size_t name_start = i;
    while (i < n && is_name_byte(input_[i])) ++i;
    if (i == n) return truncated("a start tag");
    if (i == name_start) {
        pos_ = name_start;
        return fail("invalid character after '<'");
    }
    name_ = input_.substr(name_start, i - name_start);
    attributes_.clear();
    while (true) {
        while (i < n && is_space(input_[i])) ++i;
        if (i >= n) break;
        const char c = input_[i];
        if (c == '>') {
            pos_ = i + 1;
            return XmlEvent::StartTag;
        }
        if (c == '/') {
            if (i + 1 >= n) break;
            if (input_[i + 1] == '>') {
                pos_ = i + 2;
                return XmlEvent::EmptyTag;
            }
            ++i;  // a stray slash inside a tag is passed over
            continue;
        }
        const std::size_t attr_start = i;
        while (i < n && is_name_byte(input_[i])) ++i;
        const std::string_view attr_name = input_.substr(attr_start, i - attr_start);
        while (i < n && is_space(input_[i])) ++i;
        if (i >= n) break;
        if (attr_name.empty() || input_[i] != '=') {
            // Malformed: no name or no '='. Skip what cannot be read and go on.
            if (attr_name.empty() && input_[i] != '>' && input_[i] != '/') ++i;
            continue;
        }
        ++i;
        while (i < n && is_space(input_[i])) ++i;
        if (i >= n) break;
        const char quote = input_[i];
        if (quote != '"' && quote != '\'') {
            // An unquoted value is skipped up to the next white space or tag end.
            while (i < n && !is_space(input_[i]) && input_[i] != '>' && input_[i] != '/') ++i;
            continue;
        }
        const std::size_t close = input_.find(quote, i + 1);
        if (close == std::string_view::npos) break;
        attributes_.push_back({attr_name, input_.substr(i + 1, close - i - 1)});
        i = close + 1;
    }
    return truncated("a start tag");
}

}  // namespace calvix::xlsx
