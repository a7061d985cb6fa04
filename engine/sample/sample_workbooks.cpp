// engine/sample/sample_workbooks.cpp — the sample table and the scratch
// engine.
#include "engine/sample/sample_workbooks.h"

#include "engine/engine.h"
#include "model/workbook.h"

namespace calvix::engine {

namespace {

// Finds a built-in sample by name in a constant table and builds it on an Engine that lives only
// for the call. new_sample_workbook hands the entry's sheet name, title and builder to
// build_sample_workbook, which prepares one document, runs the builder and returns a copy of the
// finished workbook. An unknown name or a builder returning false yields an empty optional.
struct Sample {
    std::string_view name;
    std::string_view sheet;
    std::string_view title;
    bool (*build)(Engine&, const SampleWarn&);
};

// The sheet name is more than a label: the sales builder writes chart references such as
// "Sales!$G$4", so the two must change together.
constexpr Sample kSamples[] = {
    {"sales", "Sales", "Quarterly Sales Dashboard", build_sales_sample},
    {"budget", "Budget", "Household Budget", build_budget_sample},
    {"grades", "Grades", "Gradebook", build_grades_sample},
};

const Sample* find_sample(std::string_view name) {
    for (const Sample& s : kSamples)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

std::string_view sample_title(std::string_view name) {
    const Sample* s = find_sample(name);
    return s ? s->title : std::string_view();
}

std::optional<model::Workbook> new_sample_workbook(std::string_view name, const SampleWarn& warn) {
    const Sample* sample = find_sample(name);
    if (!sample) return std::nullopt;
    return build_sample_workbook(sample->sheet, sample->title, sample->build, warn);
}

std::optional<model::Workbook> build_sample_workbook(std::string_view sheet, std::string_view title,
                                                     const SampleBuild& build,
                                                     const SampleWarn& warn) {
    Engine scratch;
    model::Workbook workbook;
    // Named before the builder runs, so that references to the sheet by name fit from the first
    // step.
    workbook.sheet_mut(0).name = std::string(sheet);
    Document doc(std::move(workbook), std::string(title), std::nullopt, false);
    doc.scripts_trusted = false;
    scratch.add_document(std::move(doc));
    if (!build(scratch, warn)) return std::nullopt;
    // Checked after the build because the builder had full use of the engine; the index on the
    // next line needs an active document.
    if (!scratch.has_active_document()) return std::nullopt;
    model::Workbook copy = scratch.documents[scratch.active_doc].workbook();
    // Whatever sheet or cell the builder ended on, the copy opens on its first sheet at A1, which
    // is row 0, column 0.
    copy.active_sheet.set(0);
    if (copy.sheets.size() > 0) copy.sheet_mut(0).view_active = CellRef{0, 0};
    return copy;
}

}  // namespace calvix::engine
