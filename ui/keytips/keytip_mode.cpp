// ui/keytips/keytip_mode.cpp — keytip mode over the frame's input events
// and the running of the actions it reaches.
//
// The events are filtered where they stand, in the frame's own list, so an
// event that arrives while the mode works on them cannot be lost, and the
// ones the mode leaves keep their order.
#include "ui/keytips/keytip_mode.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <variant>

#include "core/json_parse.h"
#include "engine/command_families/command_ids.h"
#include "engine/command_kit/command_registry.h"
#include "ui/app_state/command_entry.h"
#include "ui/app_state/keytip_context.h"
#include "ui/app_state/keytip_state.h"
#include "ui/app_state/ribbon_state.h"
#include "ui/app_state/window_state.h"
#include "ui/host/ui_state.h"
#include "ui/keytips/keytip_table.h"
#include "ui/toolkit/context.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui::keytips {

namespace {

// Counts nine on from F1, so it holds only while the toolkit's Key enum keeps F1 to F10
// consecutive.
constexpr toolkit::Key kF10 = static_cast<toolkit::Key>(static_cast<int>(toolkit::Key::F1) + 9);

// Tests a range, so it relies on the enum keeping its modifier keys together, with LeftShift first
// and RightSuper last.
bool is_modifier(toolkit::Key k) {
    return k >= toolkit::Key::LeftShift && k <= toolkit::Key::RightSuper;
}

// True when ctrl, command or mac_cmd is set: with ctrl off, the first comparison comes down to
// command alone.
bool ctrl_like(const toolkit::Modifiers& m) {
    return m.ctrl != m.command || m.ctrl || m.mac_cmd;
}

// Held keys are those whose press the mode took and whose release it has not yet taken.
bool is_held(const KeytipState& state, toolkit::Key k) {
    return std::ranges::find(state.held_keys, k) != state.held_keys.end();
}

// For each text event, the key press that typed it: the nearest event
// before it, else the nearest after it, when that is a press that types.
std::vector<std::ptrdiff_t> pair_text(const std::vector<toolkit::InputEvent>& events) {
    // Indexed by the key event, not the text: the events {press H, text "h", press B, text "b"}
    // give {1, -1, 3, -1}, where -1 means no text belongs to that event.
    std::vector<std::ptrdiff_t> text_of(events.size(), -1);
    std::vector<bool> paired(events.size(), false);
    // A press of any other key, such as Space without modifiers, is never paired, so its text is
    // judged by itself in the filter.
    const auto types = [&](std::size_t i) {
        const auto* k = std::get_if<toolkit::KeyEvent>(&events[i]);
        return k && k->pressed &&
               (keytip_char(k->key) != 0 || k->modifiers.alt || ctrl_like(k->modifiers));
    };
    for (std::size_t t = 0; t < events.size(); ++t) {
        if (!std::holds_alternative<toolkit::TextEvent>(events[t])) continue;
        for (const std::ptrdiff_t c :
             {static_cast<std::ptrdiff_t>(t) - 1, static_cast<std::ptrdiff_t>(t) + 1}) {
            if (c < 0 || c >= static_cast<std::ptrdiff_t>(events.size())) continue;
            const auto i = static_cast<std::size_t>(c);
            // Each press takes at most one text; a second text beside it tries its other neighbour
            // or stays unpaired.
            if (types(i) && !paired[i]) {
                paired[i] = true;
                text_of[i] = static_cast<std::ptrdiff_t>(t);
                break;
            }
        }
    }
    return text_of;
}

// One letter of the sequence while the mode is on.
void letter(KeytipState& state, char c, std::vector<KeytipRequest>& requests) {
    // The mode must be on here, since `typed` is dereferenced. From "H", the letter B gives "HB",
    // a group, which is kept; M then gives "HBM", which ends the mode and requests the FormatCells
    // dialog with its Border arguments.
    const std::string candidate = *state.typed + c;
    const KeytipEntry* entry = keytip_entry(candidate);
    if (!entry) {
        // A letter that leads nowhere changes nothing, so the user can try another from the same
        // place.
        if (keytip_has_longer(candidate)) state.typed = candidate;
        return;
    }
    switch (static_cast<KeytipAction>(entry->kind)) {
        case KeytipAction::RibbonTab:
            // The tab is selected at once, yet the mode stays on while longer sequences exist: "H"
            // selects Home and still waits for the rest of, say, "HVS".
            if (keytip_has_longer(candidate))
                state.typed = candidate;
            else
                state.typed.reset();
            // Tab requests carry kind 0, not the table's 7; `run_keytip_request` has no case for
            // 7.
            requests.push_back(KeytipRequest{0, std::string(entry->target), {}});
            break;
        case KeytipAction::Group:
            state.typed = candidate;
            break;
        default:
            state.typed.reset();
            requests.push_back(KeytipRequest{entry->kind, std::string(entry->target),
                                             std::string(entry->arguments), entry->dialog});
    }
}

// Text that does not parse, or parses to something other than an object, becomes an empty object,
// so callers can look up members without checking the type.
Json parsed_arguments(const std::string& text) {
    auto parsed = parse_json_within_depth(text);
    return parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
}

}  // namespace

char keytip_char(toolkit::Key key) noexcept {
    const int code = static_cast<int>(key);
    if (code >= static_cast<int>(toolkit::Key::A) && code <= static_cast<int>(toolkit::Key::Z))
        return static_cast<char>('A' + (code - static_cast<int>(toolkit::Key::A)));
    if (code >= static_cast<int>(toolkit::Key::Num0) &&
        code <= static_cast<int>(toolkit::Key::Num9))
        return static_cast<char>('0' + (code - static_cast<int>(toolkit::Key::Num0)));
    return 0;
}

std::vector<KeytipRequest> keytip_input_filter(KeytipState& state,
                                               std::vector<toolkit::InputEvent>& events,
                                               bool enabled) {
    std::vector<KeytipRequest> requests;
    if (!enabled) {
        state.reset();
        return requests;
    }
    // Pairing is done before any event is judged, because a text may stand before its press and
    // must share that press's fate.
    const std::vector<std::ptrdiff_t> text_of = pair_text(events);
    std::vector<bool> is_pair_text(events.size(), false);
    for (const std::ptrdiff_t t : text_of)
        if (t >= 0) is_pair_text[static_cast<std::size_t>(t)] = true;
    std::vector<bool> consumed(events.size(), false);
    // Only marks events. Removal waits until after the loop, so the indexes in `text_of` stay
    // valid throughout.
    const auto consume = [&](std::size_t i) {
        consumed[i] = true;
        if (text_of[i] >= 0) consumed[static_cast<std::size_t>(text_of[i])] = true;
    };

    for (std::size_t i = 0; i < events.size(); ++i) {
        const toolkit::InputEvent& event = events[i];
        if (std::holds_alternative<toolkit::CopyEvent>(event) ||
            std::holds_alternative<toolkit::CutEvent>(event) ||
            std::holds_alternative<toolkit::PasteEvent>(event) ||
            std::holds_alternative<toolkit::WheelEvent>(event)) {
            state.reset();
            continue;
        }
        if (const auto* focus = std::get_if<toolkit::FocusEvent>(&event)) {
            if (!focus->focused) state.reset();
            continue;
        }
        if (const auto* button = std::get_if<toolkit::PointerButtonEvent>(&event)) {
            if (button->pressed) state.reset();
            continue;
        }
        if (std::holds_alternative<toolkit::TextEvent>(event)) {
            state.alt_alone = false;
            // Paired text is left for its key press to decide; only text without such a press is
            // swallowed here.
            if (state.on() && !is_pair_text[i]) consumed[i] = true;
            continue;
        }
        const auto* key = std::get_if<toolkit::KeyEvent>(&event);
        if (!key) continue;
        const toolkit::Key k = key->key;
        const toolkit::Modifiers& m = key->modifiers;
        const bool press = key->pressed;
        // A lone tap on the left Alt key.
        if (k == toolkit::Key::LeftAlt && !ctrl_like(m) && !m.shift) {
            state.alt_down = press;
            if (press) {
                // A repeat must not arm the tap again: after Alt down, X down, a repeating Alt
                // would otherwise make the final release toggle the mode.
                if (!key->repeat) state.alt_alone = true;
                consume(i);
            } else if (state.alt_alone) {
                state.alt_alone = false;
                state.toggle();
                consume(i);
            }
            continue;
        }
        // Any other key event, even a release, between Alt's press and release means Alt was not
        // tapped alone.
        state.alt_alone = false;
        // Reached when Alt is released with Shift or a Ctrl-like modifier down, which the branch
        // above leaves out; without this, `alt_down` would stay set.
        if (k == toolkit::Key::LeftAlt && !press) state.alt_down = false;
        const char c = keytip_char(k);
        // A letter with Alt held: a keytip straight away when it leads
        // anywhere.
        bool direct = false;
        // `alt_down` is set only by the left Alt key, so `m.alt` alone is not enough to start a
        // keytip.
        if (state.alt_down && m.alt && !m.shift && !ctrl_like(m) && c != 0) {
            const std::string candidate = std::string(state.prefix()) + c;
            direct = keytip_entry(candidate) || keytip_has_longer(candidate);
            // Enters the mode with an empty sequence, so the same press goes on to `letter` below
            // as its first key.
            if (direct && press && !state.on()) state.typed.emplace();
        }
        // The release of a taken key is let past the Alt test below, even when its letter no
        // longer leads anywhere.
        const bool held_release = !press && is_held(state, k);
        // Shortcuts such as Ctrl+C end the mode and stay in the input for the rest of the program.
        if (ctrl_like(m) || (m.alt && !direct && !held_release) || is_modifier(k)) {
            // Shift on its own changes nothing.
            if (!(k == toolkit::Key::LeftShift || k == toolkit::Key::RightShift) || ctrl_like(m))
                state.reset();
            continue;
        }
        if (!press) {
            // A release is taken only if its press was, so the rest of the input never sees half
            // of a key stroke.
            if (held_release) {
                std::erase(state.held_keys, k);
                consume(i);
            }
            continue;
        }
        bool take = true;
        // The held test matters after the mode has ended: if M completes "HBM" and stays down, its
        // repeats are still swallowed and not typed into the sheet.
        if (key->repeat && (state.on() || is_held(state, k))) {
            // swallowed without effect
        } else if (k == kF10 && !m.alt) {
            // Shift+F10 never toggles: it passes through while the mode is off and is swallowed
            // while it is on.
            if (!m.shift)
                state.toggle();
            else if (!state.on())
                take = false;
        } else if (!state.on()) {
            take = false;
        } else if (k == toolkit::Key::Escape) {
            // Escape steps back one character at a time: "HB", "H", empty, then off.
            if (state.typed->empty())
                state.typed.reset();
            else
                state.typed->pop_back();
        } else if (c != 0) {
            // Keys without a keytip character, such as the arrows, skip this but are still taken
            // while the mode is on.
            letter(state, c, requests);
        }
        if (!take) continue;
        if (!is_held(state, k)) state.held_keys.push_back(k);
        consume(i);
    }

    // The kept events stay in their own list, in order.
    std::size_t position = 0;
    // `position` is captured by reference, so it keeps counting even if the algorithm copies the
    // predicate.
    std::erase_if(events, [&](const toolkit::InputEvent&) { return consumed[position++]; });
    return requests;
}

void run_keytip_request(const KeytipContext& keys, const KeytipRequest& request) {
    switch (request.kind) {
        case 0:
            if (request.target == "File") {
                // With a cell edit open, the backstage opens only if `finish_cell_edit` returns
                // true; without one, that call is skipped.
                if (!keys.window.cell_edit || keys.services.finish_cell_edit())
                    keys.services.open_backstage(BackstagePage::Home);
            } else {
                keys.commands.dispatch(ui_command_ids::kUiRibbonTab, Json{{"tab", request.target}});
                keys.settings.ribbon_collapsed = false;
            }
            break;
        case 1:
            if (request.target == engine::command_ids::kEditPaste)
                keys.services.paste();
            else
                keys.commands.dispatch(request.target, Json::object());
            break;
        case 2: {
            const Json arguments = parsed_arguments(request.arguments);
            // The chosen preset is also stored in the window state, before the command is
            // dispatched.
            if (request.target == engine::command_ids::kHomeBorders &&
                arguments.contains("preset") && arguments["preset"].is_string())
                keys.window.border_preset = arguments["preset"].get<std::string>();
            keys.commands.dispatch(request.target, arguments);
            break;
        }
        case 3:
            if (request.dialog) keys.commands.open_dialog(*request.dialog, Json::object());
            break;
        case 4:
            if (request.dialog)
                keys.commands.open_dialog(*request.dialog, parsed_arguments(request.arguments));
            break;
        case 5:
            // Dispatched only when the registry knows the command; otherwise the keytip does
            // nothing.
            if (engine::find_command(request.target))
                keys.commands.dispatch(request.target, Json::object());
            break;
        case 6:
            // Nothing is dispatched: the id is left in the ribbon state as the pending control.
            keys.ribbon.pending_control = request.target;
            break;
        default:
            break;
    }
}

void keytip_step(const KeytipContext& keys, toolkit::Context& context) {
    const std::optional<bool> focused = context.frame_input().viewport.focused;
    // An unreported focus counts as focused; only a definite false resets the mode. The filter
    // finishes with the event list before any action runs.
    const std::vector<KeytipRequest> requests =
        keytip_input_filter(keys.window.keytips, context.events(), focused.value_or(true));
    for (const KeytipRequest& request : requests) {
        // Cut and copy put their result on the clipboard.
        if (request.kind == 1 && (request.target == engine::command_ids::kEditCut ||
                                  request.target == engine::command_ids::kEditCopy))
            keys.services.copy_to_clipboard(context, request.target);
        else
            run_keytip_request(keys, request);
    }
}

}  // namespace calvix::ui::keytips
