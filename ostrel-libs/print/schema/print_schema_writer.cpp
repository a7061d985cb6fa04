// ostrel-libs/print/schema/print_schema_writer.cpp — a structured document
// as XML: one element per line, indented by one space a level, every
// namespace declared once on the root. The four framework namespaces keep
// their usual prefixes; another namespace keeps the prefix it was read with
// when that one is free, and otherwise gets the next "ns0000"-style one.
#include <map>

#include "ostrel-libs/print/schema/print_schema_document.h"
#include "ostrel-libs/print/schema/print_schema_lookup.h"

namespace ostrel::print::schema {

namespace {

// Serves both attribute values and element text, so quotes are escaped in either place. Tab and
// newline go out as they are.
std::string escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // An XML parser turns a literal carriage return into a newline, or drops it before
            // one. Written as a reference, it survives reading back.
            case '\r':
                out += "&#13;";
                break;
            case '\t':
            case '\n':
                out += c;
                break;
            // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would
            // be negative and pass for control characters.
            default:
                // A control character has no form in XML 1.0, not even as a
                // reference: the replacement character stands for it.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += "\xEF\xBF\xBD";
                else
                    out += c;
        }
    }
    return out;
}

// Accepts an ASCII subset of what XML allows in a name, up to 64 characters. Prefixes that start
// with "xml" are reserved by XML. A refusal costs nothing but the spelling, as see() then makes up
// a prefix for the namespace.
bool usable_prefix(std::string_view p) {
    if (p.empty() || p.size() > 64 || p.starts_with("xml") || p.starts_with("XML")) return false;
    const auto first = static_cast<unsigned char>(p[0]);
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_'))
        return false;
    for (const char c : p)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

class Writer {
  public:
    // Goes through the whole document before anything is written, because the root's start tag
    // comes first in the output and has to declare every namespace used below it.
    explicit Writer(const SchemaDocument& d) : doc_(d) {
        // Binding these four first keeps their prefixes for them: a different namespace that was
        // read with the prefix "psf" finds it taken and gets a generated one.
        bind(std::string(kPsfNamespace), "psf");
        bind(std::string(kPskNamespace), "psk");
        bind(std::string(kXsiNamespace), "xsi");
        bind(std::string(kXsdNamespace), "xsd");
        // The first namespace to ask for a prefix gets it, so the order of this walk decides the
        // outcome of a clash. It is a fixed order, which makes the output repeatable for the same
        // document.
        for (const ParameterInit& i : d.parameter_inits) {
            see(i.name);
            if (i.value) see(*i.value);
        }
        for (const Feature& f : d.features) see(f);
        for (const ParameterDef& p : d.parameter_defs) {
            see(p.name);
            for (const Property& q : p.properties) see(q);
        }
        for (const Property& p : d.properties) see(p);
    }

    // Builds the text in out_ and moves it out at the end, so a Writer is good for one run.
    std::string run() {
        const char* root = doc_.kind == DocumentKind::PrintCapabilities ? "psf:PrintCapabilities"
                                                                        : "psf:PrintTicket";
        out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
        out_ += root;
        out_ += " version=\"" + escaped(doc_.version) + "\"";
        // Declarations follow the order of binding, with the four fixed ones in front whether or
        // not the document uses them.
        for (const auto& [uri, prefix] : order_)
            out_ += " xmlns:" + prefix + "=\"" + escaped(uri) + "\"";
        out_ += ">\n";
        for (const ParameterInit& i : doc_.parameter_inits) {
            open(1, "psf:ParameterInit", i.name);
            close_with_value(1, "psf:ParameterInit", i.value, {});
        }
        for (const Feature& f : doc_.features) feature(1, f);
        for (const ParameterDef& p : doc_.parameter_defs) {
            open(1, "psf:ParameterDef", p.name);
            // open() leaves the start tag unfinished, so an empty definition can still take the
            // short form here.
            if (p.properties.empty()) {
                out_ += "/>\n";
                continue;
            }
            out_ += ">\n";
            for (const Property& q : p.properties) property(2, q);
            end(1, "psf:ParameterDef");
        }
        for (const Property& p : doc_.properties) property(1, p);
        out_ += "</";
        out_ += root;
        out_ += ">";
        // out_ is a member, so a plain return would copy it.
        return std::move(out_);
    }

  private:
    const SchemaDocument& doc_;
    std::map<std::string, std::string> prefixes_;  // namespace URI → prefix
    // The same bindings in the order they were made. The map is sorted by URI and answers "which
    // prefix", while this list gives the order of declaration and is searched for used prefixes.
    std::vector<std::pair<std::string, std::string>> order_;
    unsigned next_ = 0;
    std::string out_;

    bool taken(const std::string& prefix) const {
        for (const auto& [uri, p] : order_)
            if (p == prefix) return true;
        return false;
    }
    // Keeps the map and the list in step. The URI must be new and the prefix free, or the root
    // would carry a duplicate declaration.
    void bind(const std::string& uri, const std::string& prefix) {
        prefixes_[uri] = prefix;
        order_.emplace_back(uri, prefix);
    }
    // A name without a namespace needs no binding, and a namespace already bound keeps its first
    // prefix, whatever prefix later names were read with.
    void see(const QName& n) {
        if (!n.namespace_uri || prefixes_.contains(*n.namespace_uri)) return;
        if (n.prefix && usable_prefix(*n.prefix) && !taken(*n.prefix)) {
            bind(*n.namespace_uri, *n.prefix);
            return;
        }
        std::string p;
        do {
            const std::string digits = std::to_string(next_++);
            // Pads to four digits: 0 gives "ns0000", 12 gives "ns0012", and 12345 stays "ns12345".
            // The loop repeats because a document may itself have brought in a prefix of this
            // form.
            p = "ns" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
        } while (taken(p));
        bind(*n.namespace_uri, p);
    }
    // A type or a QName value is written with a prefix inside an attribute or text, so its
    // namespace must be declared like that of an element's name.
    void see(const SchemaValue& v) {
        if (v.type) see(*v.type);
        if (v.qname) see(*v.qname);
    }
    void see(const Property& p) {
        see(p.name);
        if (p.value) see(*p.value);
        for (const Property& q : p.properties) see(q);
    }
    void see(const ScoredProperty& s) {
        see(s.name);
        if (s.value) see(*s.value);
        if (s.parameter_ref) see(*s.parameter_ref);
        for (const ScoredProperty& t : s.scored_properties) see(t);
        for (const Property& p : s.properties) see(p);
    }
    // These overloads have to reach every QName that the writing methods put out. A name field
    // added to the model needs a line here too, or written() throws when it looks up the
    // namespace.
    void see(const Feature& f) {
        see(f.name);
        for (const Property& p : f.properties) see(p);
        for (const Option& o : f.options) {
            if (o.name) see(*o.name);
            if (o.constrained) see(*o.constrained);
            for (const Property& p : o.properties) see(p);
            for (const ScoredProperty& s : o.scored_properties) see(s);
        }
        for (const Feature& g : f.features) see(g);
    }

    // Uses the bound prefix and ignores n.prefix, which may have lost a clash. at() relies on
    // see() having met the namespace before.
    std::string written(const QName& n) const {
        if (!n.namespace_uri) return n.local;
        return prefixes_.at(*n.namespace_uri) + ":" + n.local;
    }
    void indent(int level) { out_.append(static_cast<std::size_t>(level), ' '); }
    // Stops before the closing bracket, so the caller can choose between "/>" and a start tag with
    // content.
    void open(int level, const char* element, const QName& name) {
        indent(level);
        out_ += "<";
        out_ += element;
        out_ += " name=\"" + escaped(written(name)) + "\"";
    }
    void end(int level, const char* element) {
        indent(level);
        out_ += "</";
        out_ += element;
        out_ += ">\n";
    }
    void value(const SchemaValue& v) {
        out_ += "<psf:Value";
        if (v.type) out_ += " xsi:type=\"" + escaped(written(*v.type)) + "\"";
        out_ += ">";
        // A QName is put together again from its parts, since the prefix it had in the source may
        // now stand for another namespace.
        out_ += escaped(v.qname ? written(*v.qname) : v.text);
        out_ += "</psf:Value>";
    }
    // Ends an opened element: a Value or ParameterRef on the same line, or
    // the short form when there is nothing in it.
    void close_with_value(int, const char* element, const std::optional<SchemaValue>& v,
                          const std::optional<QName>& ref) {
        if (!v && !ref) {
            out_ += "/>\n";
            return;
        }
        out_ += ">";
        if (v) value(*v);
        if (ref) out_ += "<psf:ParameterRef name=\"" + escaped(written(*ref)) + "\"/>";
        out_ += "</";
        out_ += element;
        out_ += ">\n";
    }
    void property(int level, const Property& p) {
        open(level, "psf:Property", p.name);
        // A property without children stays on one line with its value. With children, the value
        // gets a line of its own, one level deeper.
        if (p.properties.empty()) return close_with_value(level, "psf:Property", p.value, {});
        out_ += ">\n";
        if (p.value) {
            indent(level + 1);
            value(*p.value);
            out_ += "\n";
        }
        for (const Property& q : p.properties) property(level + 1, q);
        end(level, "psf:Property");
    }
    void scored(int level, const ScoredProperty& s) {
        open(level, "psf:ScoredProperty", s.name);
        // Either kind of child forces the long form, and then the value and the reference each get
        // their own line before the children.
        if (s.scored_properties.empty() && s.properties.empty())
            return close_with_value(level, "psf:ScoredProperty", s.value, s.parameter_ref);
        out_ += ">\n";
        if (s.value) {
            indent(level + 1);
            value(*s.value);
            out_ += "\n";
        }
        if (s.parameter_ref) {
            indent(level + 1);
            out_ += "<psf:ParameterRef name=\"" + escaped(written(*s.parameter_ref)) + "\"/>\n";
        }
        for (const ScoredProperty& t : s.scored_properties) scored(level + 1, t);
        for (const Property& p : s.properties) property(level + 1, p);
        end(level, "psf:ScoredProperty");
    }
    // Doesn't go through open(), because an Option may lack a name and may carry a second
    // attribute.
    void option(int level, const Option& o) {
        indent(level);
        out_ += "<psf:Option";
        if (o.name) out_ += " name=\"" + escaped(written(*o.name)) + "\"";
        if (o.constrained) out_ += " constrained=\"" + escaped(written(*o.constrained)) + "\"";
        if (o.properties.empty() && o.scored_properties.empty()) {
            out_ += "/>\n";
            return;
        }
        out_ += ">\n";
        for (const Property& p : o.properties) property(level + 1, p);
        for (const ScoredProperty& s : o.scored_properties) scored(level + 1, s);
        end(level, "psf:Option");
    }
    void feature(int level, const Feature& f) {
        open(level, "psf:Feature", f.name);
        if (f.properties.empty() && f.options.empty() && f.features.empty()) {
            out_ += "/>\n";
            return;
        }
        out_ += ">\n";
        // Writes properties, then options, then nested features. Order is kept within each of the
        // three lists, but not how they were mixed in a source document.
        for (const Property& p : f.properties) property(level + 1, p);
        for (const Option& o : f.options) option(level + 1, o);
        for (const Feature& g : f.features) feature(level + 1, g);
        end(level, "psf:Feature");
    }
};

}  // namespace

std::string write_schema_document(const SchemaDocument& document) {
    // The Writer holds a reference to the document, which is fine for a temporary that is gone by
    // the end of this statement.
    return Writer(document).run();
}

}  // namespace ostrel::print::schema
