// ostrel-libs/print/schema/tests/schema_fixtures.h — small hand-written
// Print Schema documents: a root with the usual declarations around the
// body a test gives, and the features and options that bodies are made of.
#pragma once

#include <string>

#include "ostrel-libs/print/schema/print_schema_lookup.h"

namespace ostrel::print::schema::testing {

inline std::string document(const std::string& root, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<psf:" + root +
           " version=\"1\" xmlns:psf=\"" + std::string(kPsfNamespace) + "\" xmlns:psk=\"" +
           std::string(kPskNamespace) + "\" xmlns:xsi=\"" + std::string(kXsiNamespace) +
           "\" xmlns:xsd=\"" + std::string(kXsdNamespace) + "\" xmlns:v=\"urn:vendor\">" + body +
           "</psf:" + root + ">";
}
inline std::string ticket(const std::string& body) {
    return document("PrintTicket", body);
}
inline std::string capabilities(const std::string& body) {
    return document("PrintCapabilities", body);
}
// A top-level feature named by a keyword, and an option named as written.
inline std::string feature(const std::string& keyword, const std::string& options) {
    return "<psf:Feature name=\"psk:" + keyword + "\">" + options + "</psf:Feature>";
}
inline std::string option(const std::string& name) {
    return "<psf:Option name=\"" + name + "\"/>";
}

}  // namespace ostrel::print::schema::testing
