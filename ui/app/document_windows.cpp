// ui/app/document_windows.cpp — the window list kept in line with the
// engine, and the frame that draws every document window.
#include "ui/app/document_windows.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/unicode.h"
#include "engine/command_families/command_ids.h"
#include "engine/engine.h"
#include "ui/app/app.h"
#include "ui/app_state/window_arrangement.h"
#include "ui/toolkit/context.h"

namespace calvix::ui {

namespace ow = ostrel::window;

namespace {

// Lays the windows "view.arrangeAll" named out over the main window's
// monitor, in the command's order; windows no longer shown are left out.
// Without a known monitor the OS keeps the windows where they are.
void lay_out_windows(ow::WindowList& list, WindowSurface& surface,
                     const nlohmann::json& arrangement) {
    const std::optional<ow::Size> monitor = surface.root_report().monitor_size;
    const auto ids = arrangement.find("windows");
    if (!monitor || ids == arrangement.end() || !ids->is_array()) return;
    const auto mode = arrangement.find("arrange");
    const std::string_view mode_text = mode != arrangement.end() && mode->is_string()
                                           ? std::string_view(mode->get_ref<const std::string&>())
                                           : std::string_view("tiled");
    std::vector<std::uint64_t> keys;
    for (const nlohmann::json& id : *ids) {
        if (!id.is_number_unsigned()) continue;
        for (const ow::WindowListEntry& e : list.entries)
            if (e.window == id.get<std::uint64_t>()) keys.push_back(e.key);
    }
    const TileRect area{0, 0, monitor->width, monitor->height};
    const std::vector<TileRect> rects = arranged_window_rects(mode_text, area, keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TileRect& r = rects[i];
        const ow::WindowRect outer{static_cast<float>(r.x), static_cast<float>(r.y),
                                   static_cast<float>(r.width), static_cast<float>(r.height)};
        if (list.main_key == keys[i]) {
            surface.place_window(std::nullopt, outer);
            continue;
        }
        surface.place_window(ow::viewport_id(keys[i]), outer);
        ow::ViewportRecord& record = list.records[keys[i]];
        record.position_known = true;
        record.position = ow::Point{outer.x, outer.y};
    }
}

// The main window: the entry of the engine's active window, else the most
// recently active one.
std::optional<std::uint64_t> choose_main(ow::WindowList& list, const engine::Engine& engine) {
    if (engine.active_window)
        if (const ow::WindowListEntry* e = list.entry_for_window(*engine.active_window))
            return e->key;
    if (!list.order.empty()) return list.order.front();
    return std::nullopt;
}

void focus_entry(ow::WindowList& list, std::uint64_t key, WindowSurface& surface) {
    list.request_focus(key);
    if (list.main_key == key)
        surface.root().commands().focus = true;
    else
        surface.focus_viewport(ow::viewport_id(key));
}

// Keeps what the window layer reported of an entry's OS window. A window
// the user acted in, or that gained the focus while the program holds no
// other window's activation, is the most recently active one from now on
// (see WindowList::store_focus).
void store_report(ow::WindowList& list, std::uint64_t key, const ViewportReport& report) {
    list.store_focus(key, report.focused, report.user_acted);
    ow::ViewportRecord& record = list.records[key];
    record.inner = report.inner;
    record.outer = report.outer;
    if (report.monitor_size) record.monitor_size = report.monitor_size;
    if (!report.outer) return;
    record.position_known = true;
    record.position = ow::Point{report.outer->x, report.outer->y};
    if (ow::WindowListEntry* e = list.entry(key)) {
        e->outer_known = true;
        e->x = report.outer->x;
        e->y = report.outer->y;
        e->width = report.outer->width;
        e->height = report.outer->height;
    }
}

// Frames in which a new window asks for the focus before it gives up (a
// window system that refuses keeps the window where it put it).
constexpr int kNewWindowFocusRequests = 120;

// Asks again for the focus of the window shown last, until it has it.
void follow_focus_request(ow::WindowList& list, WindowSurface& surface) {
    if (!list.focus_pending) return;
    const std::uint64_t key = *list.focus_pending;
    const auto record = list.records.find(key);
    const bool focused = record != list.records.end() && record->second.focused;
    // The main window's OS window is made with the program and focused by
    // its own commands.
    if (focused || !list.entry(key) || list.main_key == key || list.focus_requests_left <= 0) {
        list.focus_pending.reset();
        return;
    }
    --list.focus_requests_left;
    focus_entry(list, key, surface);
}

}  // namespace

void sync_window_list(ow::WindowList& list, App& app, WindowSurface& surface) {
    const engine::Engine& engine = *app.engine;

    // 1. The visible windows, in the engine's order.
    std::vector<std::uint64_t> visible;
    for (const engine::Window& w : engine.windows)
        if (!w.hidden) visible.push_back(w.id);
    if (visible.empty() && engine.active_window) visible.push_back(*engine.active_window);
    const auto is_visible = [&visible](std::uint64_t id) {
        return std::ranges::find(visible, id) != visible.end();
    };

    // 2. Entries of windows no longer shown go.
    bool main_gone = false;
    std::erase_if(list.entries, [&](const ow::WindowListEntry& e) {
        if (is_visible(e.window)) return false;
        std::erase(list.order, e.key);
        list.records.erase(e.key);
        main_gone = main_gone || list.main_key == e.key;
        return true;
    });

    // 3. Another window moves into the root viewport, where it stood.
    if (main_gone) {
        list.main_key = choose_main(list, engine);
        if (list.main_key) {
            const auto it = list.records.find(*list.main_key);
            if (it != list.records.end()) {
                const ow::ViewportRecord record = std::move(it->second);
                list.records.erase(it);
                if (record.position_known) surface.move_root(record.position);
                if (record.inner)
                    surface.root().commands().inner_size =
                        std::pair{record.inner->width, record.inner->height};
            }
            surface.root().commands().focus = true;
        }
    }

    // 4. New windows. The one of the active document takes the keyboard
    // focus once the window system shows it, and stays the active one
    // meanwhile: the focus the window system gives another window first
    // (the main window, shown before it) is no choice of the user's.
    for (const std::uint64_t id : visible)
        if (!list.entry_for_window(id)) {
            const std::uint64_t key = list.add(id).key;
            if (engine.active_window == id) {
                list.request_focus(key);
                list.focus_pending = key;
                list.focus_requests_left = kNewWindowFocusRequests;
            }
        }

    // 5.
    if (!list.main_key) {
        list.main_key = choose_main(list, engine);
        if (list.main_key) list.records.erase(*list.main_key);
    }

    if (!list.entries.empty()) {
        // 6.
        if (list.root_hidden) {
            list.root_hidden = false;
            surface.show_root(true);
            surface.root().commands().focus = true;
        }
        if (engine.active_window)
            if (const ow::WindowListEntry* e = list.entry_for_window(*engine.active_window);
                e && list.bring_to_front(e->key))
                focus_entry(list, e->key, surface);
        follow_focus_request(list, surface);
        return;
    }
    // 7. No window left.
    if (list.close_when_empty) {
        if (!app.quitting) {
            app.quitting = true;
            surface.root().commands().close = true;
        }
    } else if (!list.root_hidden) {
        list.root_hidden = true;
        surface.show_root(false);
    }
}

std::string document_window_title(const engine::Engine& engine, std::uint64_t window) {
    std::string title = engine.window_title(window).value_or(std::string());
    const engine::Window* w = engine.window_by_id(window);
    const engine::Document* doc = w ? engine.document_by_id(w->document) : nullptr;
    if (doc && doc->edited()) title += " \u2014 Edited";
    return title;
}

std::vector<std::string> dropped_file_paths(const std::vector<std::string>& dropped) {
    std::vector<std::string> paths;
    for (const std::string& path : dropped)
        if (!path.empty() && is_well_formed_utf8(path)) paths.push_back(path);
    return paths;
}

void follow_root_context(const toolkit::Context& root, toolkit::Context& window) {
    window.set_visuals(toolkit::Theme::Light, root.visuals(toolkit::Theme::Light));
    window.set_visuals(toolkit::Theme::Dark, root.visuals(toolkit::Theme::Dark));
    window.set_theme_preference(root.theme_preference());
    window.set_system_theme(root.system_theme());
    window.set_fallback_theme(root.fallback_theme());
    window.set_keyboard_zoom(root.keyboard_zoom());
    if (window.zoom_factor() != root.zoom_factor()) window.set_zoom_factor(root.zoom_factor());
}

void App::update_windows(ow::WindowList& list, WindowSurface& surface) {
    sync_window_list(list, *this, surface);
}

void App::draw_window(std::optional<std::uint64_t>& reported, toolkit::Context& context,
                      std::vector<std::string> dropped, std::uint64_t window) {
    engine->activate_window(window, false);
    sync_window_state();
    for (const std::string& path : dropped_file_paths(dropped)) open_file(path);
    // The title bar inside the window names its own window.
    window_title = document_window_title(*engine, window);
    ui(context);
    if (engine->active_window != window) reported = engine->active_window;
}

void App::draw_windows(ow::WindowList& list, WindowSurface& surface) {
    // 1.
    sync_window_list(list, *this, surface);
    if (documents.pending_arrangement) {
        lay_out_windows(list, surface, *documents.pending_arrangement);
        documents.pending_arrangement.reset();
    }
    documents.drawn_active_window = engine->active_window;
    std::optional<std::uint64_t> front_window;
    if (!list.order.empty())
        if (const ow::WindowListEntry* e = list.entry(list.order.front())) front_window = e->window;

    // 2. Titles.
    std::unordered_map<std::uint64_t, std::string> titles;
    for (const ow::WindowListEntry& e : list.entries)
        titles.emplace(e.window, document_window_title(*engine, e.window));

    struct CloseRequest {
        std::uint64_t window;
        bool main;
    };
    std::vector<CloseRequest> closes;
    std::optional<std::uint64_t> reported;
    toolkit::Context& root = surface.root();

    // 3. The main window, in the root viewport.
    documents.main_window.reset();
    if (list.main_key)
        if (const ow::WindowListEntry* e = list.entry(*list.main_key)) {
            const std::uint64_t key = e->key, window = e->window;
            documents.main_window = window;
            const ow::ViewportBuilder builder = ow::window_settings_for(list.base, titles, window);
            ow::ViewportRecord& record = list.records[key];
            // The list names the root window, whatever the frame's logic set.
            root.commands().title.reset();
            if (record.title != builder.title) {
                root.commands().title = builder.title.value_or(std::string());
                record.title = builder.title;
            }
            draw_window(reported, root, surface.take_root_dropped(), window);
            const ViewportReport report = surface.root_report();
            store_report(list, key, report);
            if (report.close_requested) closes.push_back({window, true});
        }

    // 4. Every other window, in its own viewport.
    const std::vector<ow::WindowListEntry> others = list.entries;
    for (const ow::WindowListEntry& e : others) {
        if (list.main_key == e.key) continue;
        ow::ViewportBuilder builder = ow::window_settings_for(list.base, titles, e.window);
        auto record = list.records.find(e.key);
        if (record == list.records.end()) {
            ow::ViewportRecord fresh;
            if (const auto at = ow::first_position(list, e.key, builder)) {
                fresh.position_known = true;
                fresh.position = *at;
            }
            record = list.records.emplace(e.key, std::move(fresh)).first;
        }
        if (record->second.position_known) builder.position = record->second.position;
        record->second.title = builder.title;
        const std::uint64_t window = e.window;
        ViewportBody body;
        body.prepare = [&root](toolkit::Context& context) { follow_root_context(root, context); };
        body.hold_input = [this](toolkit::RawInput& input) { hold_input_for_picker(*this, input); };
        body.draw = [this, window, &reported](toolkit::Context& context,
                                              std::vector<std::string> dropped) {
            // Screenshots of the control channel are of the main window.
            auto capture = std::exchange(control.hooks.capture_screenshot, {});
            draw_window(reported, context, std::move(dropped), window);
            control.hooks.capture_screenshot = std::move(capture);
        };
        const ViewportReport report = surface.show_viewport(ow::viewport_id(e.key), builder, body);
        store_report(list, e.key, report);
        if (report.close_requested) closes.push_back({window, false});
    }

    documents.drawn_active_window.reset();

    // 5. Close requests: each through "window.close" for exactly its window,
    // which may refuse or ask to save first (the OS window then stays).
    for (const CloseRequest& close : closes) {
        if (quitting) continue;
        if (close.main) root.commands().cancel_close = true;
        if (!engine->window_by_id(close.window)) continue;
        engine->activate_window(close.window, true);
        sync_window_state();
        dispatch(engine::command_ids::kWindowClose, Json{{"window", close.window}});
        if (engine->active_window) reported = engine->active_window;
    }

    // 6. The active window. When the user brought another OS window to the
    // front, the edit in progress is entered in its own window first.
    std::optional<std::uint64_t> target = reported;
    if (!target && !list.order.empty())
        if (const ow::WindowListEntry* e = list.entry(list.order.front())) target = e->window;
    if (target && engine->window_by_id(*target)) {
        if (!reported && front_window && *front_window != *target &&
            engine->window_by_id(*front_window)) {
            engine->activate_window(*front_window, true);
            sync_window_state();
            (void)commit_edits();
        }
        engine->activate_window(*target, true);
        sync_window_state();
    }

    // 7. A window that went closes in the next frame, which must come.
    sync_window_list(list, *this, surface);
    if (list.entries.size() != others.size() || !closes.empty()) root.repaint().request();
}

}  // namespace calvix::ui
