// formats/xlsx/doc_parts.h — the parts without cells: persons (authors of threaded
// comments), the document properties and the VBA project, which is kept as
// opaque bytes for the next save and never run.
#pragma once

#include <span>

#include "core/expected.h"
#include "formats/shared/relationships.h"
#include "formats/xlsx/read_context.h"
#include "model/sheet.h"

namespace calvix::model {
struct Workbook;
}  // namespace calvix::model

namespace calvix::xlsx {

struct ContentTypes;

void read_persons(XlsxReadContext& ctx, std::span<const PartRelationship> workbook_rels);
void read_document_properties(XlsxReadContext& ctx, std::span<const PartRelationship> package_rels,
                              model::Workbook& workbook);
// Keeps only a part of the VBA project's content type (a compound file when
// the package gives it no type). Fails only when the project is over the
// size limits.
[[nodiscard]] calvix::Expected<void, XlsxError> read_vba_project(
    XlsxReadContext& ctx, const ContentTypes& types,
    std::span<const PartRelationship> workbook_rels, model::Workbook& workbook);

}  // namespace calvix::xlsx
