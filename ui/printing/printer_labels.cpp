// ui/printing/printer_labels.cpp — the labels of the printer box.
//
// Every entry moves at most once, from its first label to its own system
// name, so the work list empties: an entry whose first label is its own
// name keeps it, and any other entry ends on its name exactly when another
// entry shares its first label, from the start or by moving there.
#include "ui/printing/printer_labels.h"

#include <string_view>
#include <unordered_map>

#include "core/unicode.h"

namespace calvix::ui::printing {

std::vector<std::string> printer_labels(std::span<const ostrel::print::PrinterInfo> printers) {
    const std::size_t n = printers.size();
    // 1.–2. The base names and how many entries share each.
    std::vector<std::string_view> base(n);
    std::unordered_map<std::string_view, std::size_t> count;
    count.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = printers[i];
        base[i] = trim_white_space(p.description).empty() ? std::string_view(p.name)
                                                          : std::string_view(p.description);
        ++count[base[i]];
    }
    // 3. First labels.
    std::vector<std::string> labels(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (count[base[i]] == 1 || base[i] == printers[i].name) {
            labels[i] = std::string(base[i]);
        } else {
            labels[i].reserve(base[i].size() + printers[i].name.size() + 3);
            labels[i].append(base[i]).append(" (").append(printers[i].name).append(")");
        }
    }
    // 4.–5. Groups by label (positions ascending) and the colliding ones.
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    groups.reserve(n);
    for (std::size_t i = 0; i < n; ++i) groups[labels[i]].push_back(i);
    std::vector<std::string> work;
    for (const auto& [label, members] : groups)
        if (members.size() > 1) work.push_back(label);
    // 6. Split each colliding group: those named as the label stay, the
    // rest move to their own names.
    while (!work.empty()) {
        const std::string label = std::move(work.back());
        work.pop_back();
        std::vector<std::size_t>& members = groups[label];
        if (members.size() <= 1) continue;
        std::vector<std::size_t> stay, leave;
        for (const std::size_t i : members) (printers[i].name == label ? stay : leave).push_back(i);
        members = std::move(stay);
        for (const std::size_t i : leave) {
            labels[i] = printers[i].name;
            std::vector<std::size_t>& target = groups[labels[i]];
            target.push_back(i);
            if (target.size() == 2) work.push_back(labels[i]);
        }
    }
    return labels;
}

}  // namespace calvix::ui::printing
