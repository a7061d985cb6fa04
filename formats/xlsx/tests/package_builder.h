// formats/xlsx/tests/package_builder.h — builds small xlsx packages in memory for
// tests, fuzz seeds and benchmarks: a workbook part naming its sheets, the
// relationship parts, and whatever parts the caller adds.
#pragma once

#include <string>
#include <vector>

#include "formats/shared/tests/zip_builder.h"

namespace calvix::xlsx::testing {

inline const std::string kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const std::string kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

struct SheetPart {
    SheetPart(std::string n, std::string x, std::string k = "worksheet", std::string attrs = "")
        : name(std::move(n)),
          xml(std::move(x)),
          kind(std::move(k)),
          extra_attrs(std::move(attrs)) {}

    std::string name;
    std::string xml;  // the worksheet part; empty: no part is written
    std::string kind = "worksheet";
    std::string extra_attrs;  // on the sheet element
};

struct PackageParts {
    std::vector<SheetPart> sheets;
    std::string shared_strings;  // the sst part, when not empty
    std::string styles;          // the styles part, when not empty
    std::string workbook_inner;  // more children of the workbook element
    std::string workbook_rels;   // more Relationship elements of the workbook part
    std::string content_types;   // more Default and Override elements
    std::string package_rels;    // more Relationship elements of _rels/.rels
    std::vector<TestEntry> extra;
    bool deflate = true;
};

inline std::string worksheet_xml(const std::string& sheet_data, const std::string& after = "") {
    return "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\"><sheetData>" +
           sheet_data + "</sheetData>" + after + "</worksheet>";
}

inline std::string build_package(const PackageParts& def) {
    std::vector<TestEntry> entries;
    const auto add = [&](std::string name, std::string data) {
        entries.emplace_back(std::move(name), std::move(data), def.deflate);
    };
    add("[Content_Types].xml",
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
            def.content_types + "</Types>");
    add("_rels/.rels", "<Relationships xmlns=\"" + kPkgRelNs +
                           "\"><Relationship Id=\"rId1\" Type=\"" + kRelNs +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/>" + def.package_rels +
                           "</Relationships>");
    std::string sheets;
    std::string rels;
    int id = 1;
    for (const SheetPart& s : def.sheets) {
        const std::string rid = "rId" + std::to_string(id);
        const std::string target = "worksheets/sheet" + std::to_string(id) + ".xml";
        sheets += "<sheet name=\"" + s.name + "\" sheetId=\"" + std::to_string(id) + "\" r:id=\"" +
                  rid + "\"" + s.extra_attrs + "/>";
        rels += "<Relationship Id=\"" + rid + "\" Type=\"" + kRelNs + "/" + s.kind +
                "\" Target=\"" + target + "\"/>";
        if (!s.xml.empty()) add("xl/" + target, s.xml);
        ++id;
    }
    if (!def.shared_strings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + kRelNs +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        add("xl/sharedStrings.xml", def.shared_strings);
    }
    if (!def.styles.empty()) {
        rels += "<Relationship Id=\"rIdY\" Type=\"" + kRelNs + "/styles\" Target=\"styles.xml\"/>";
        add("xl/styles.xml", def.styles);
    }
    add("xl/workbook.xml", "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">" +
                               def.workbook_inner + "<sheets>" + sheets + "</sheets></workbook>");
    add("xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + kPkgRelNs + "\">" + rels +
                                          def.workbook_rels + "</Relationships>");
    for (const TestEntry& e : def.extra) entries.push_back(e);
    return build_zip(entries);
}

}  // namespace calvix::xlsx::testing
