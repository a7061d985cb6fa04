// model/doc_props.h — DocProps: the document properties a workbook carries
// (title, subject, author …), all plain texts, empty by default.
#pragma once

#include <string>

namespace calvix::model {

struct DocProps {
    std::string title;
    std::string subject;
    std::string author;
    std::string company;
    std::string keywords;
    std::string description;

    friend bool operator==(const DocProps&, const DocProps&) = default;
};

}  // namespace calvix::model
