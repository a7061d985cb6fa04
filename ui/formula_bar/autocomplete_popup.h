// ui/formula_bar/autocomplete_popup.h — the content of the popup under a
// formula being edited: the function-name candidates with the highlighted
// one's description, or, without candidates, the signature of the function
// whose arguments hold the caret with that argument in bold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calvix::ui {

struct CellEditor;
namespace toolkit {
class Context;
}

// The signature's argument pieces and which of them is highlighted for the
// caret's argument `index` (see argument_hint_line).
struct HintPieces {
    std::string head;  // the text before the first "("
    std::vector<std::string> pieces;
    std::vector<bool> bold;
};
HintPieces hint_pieces(std::string_view signature, bool semicolon_lists, std::size_t index);

// Draws the hint line: the head and "(", the pieces (the highlighted ones in
// bold) with the list separator between them, and ")".
void argument_hint_line(std::string_view signature, bool semicolon_lists, std::size_t index);

// Draws the popup's content for this frame (inside a window the host
// opened). Picking a candidate accepts it into the editor.
void formula_autocomplete_popup(toolkit::Context& context, CellEditor& editor,
                                std::uint8_t language);

// Whether the popup has anything to show for the editor.
bool autocomplete_popup_wanted(const CellEditor& editor, std::uint8_t language);

}  // namespace calvix::ui
