// model/kept_parts.h — KeptParts: package content of an opened file that the
// model does not represent, carried from the file reader to the file writer.
//
// The model only carries it, shared by every version of the workbook: the
// file-format layer derives its own record from this base and is the only
// code that looks inside.
#pragma once

namespace calvix::model {

class KeptParts {
  public:
    virtual ~KeptParts() = default;

  protected:
    KeptParts() = default;
    KeptParts(const KeptParts&) = default;
    KeptParts& operator=(const KeptParts&) = default;
};

}  // namespace calvix::model
