// formats/xlsx/write/kept_part_names.h — names and root relationships of the parts
// kept from an opened package when they are written back.
#pragma once

#include <string>
#include <string_view>

#include "formats/xlsx/write/package_parts.h"

namespace calvix::xlsx {

// The name under which a kept part is written, registered as used. Parts of
// the folders and names that others refer to by name (customXml/,
// xl/externalLinks/, docProps/custom.xml, …) keep their name while it is
// free, else become "{folder}/{stem}_{n}.{ext}"; any other part becomes
// "{folder}/kept{n}.{ext}". n is the package's running name counter.
std::string claim_part_name(PartNames& names, std::string_view kept_name);

// Moves the kept root relationships out of the package into `root`, their
// types stored escaped, in kept order.
void add_kept_root_relationships(RelationshipList& root, PackageParts& package);

}  // namespace calvix::xlsx
