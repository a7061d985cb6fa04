// engine/engine.h — Engine: the one object that holds everything the program
// edits while it runs: the open documents and their windows, the options,
// the open undo groups, the journal, the macro recorder and the state that
// command families keep between commands.
//
// All of it lives on the thread that owns the Engine; commands reach it only
// through run_command (engine/command_kit/run_command.h). Counters and ids
// saturate instead of wrapping, and ids are never reused.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/command_kit/command_error.h"
#include "engine/document.h"
#include "engine/input_mode.h"
#include "engine/journal.h"
#include "engine/macro_run.h"
#include "engine/prefs.h"
#include "engine/text_measurer.h"
#include "engine/ui_request.h"
#include "engine/undo.h"
#include "engine/window.h"

namespace calvix::engine {

struct RecordingStart;
class TakeFlatReply;

// (document id, undo length at start) of a command in progress.
struct CommandFrame {
    std::uint64_t document = 0;
    std::size_t undo_length = 0;
};

class Engine {
  public:
    // No documents, no windows, every counter 0, default options.
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // -- Documents -----------------------------------------------------------

    // True when the active index names an open document.
    bool has_active_document() const noexcept { return active_doc < documents.size(); }
    [[nodiscard]] calvix::Expected<Document*, CommandError> active_document();
    [[nodiscard]] calvix::Expected<const Document*, CommandError> active_document() const;
    // The open document with this id, or nullptr; its index through `index`.
    Document* document_by_id(std::uint64_t id, std::size_t* index = nullptr);
    const Document* document_by_id(std::uint64_t id, std::size_t* index = nullptr) const;
    // Appends the document with a first window, activated; gives its index.
    std::size_t add_document(Document document);
    // Removes a document with its windows and groups and repairs the active
    // window; an index past the end does nothing.
    void remove_document(std::size_t index);

    // -- Windows -------------------------------------------------------------

    void activate_window(std::uint64_t id, bool stamp);
    void activate_document(std::size_t index);
    [[nodiscard]] calvix::Expected<std::uint64_t, CommandError> new_window();
    void hide_window(std::uint64_t id);
    void close_window(std::uint64_t id);
    [[nodiscard]] calvix::Expected<std::uint64_t, CommandError> resolve_window(
        WindowTarget target) const;
    std::optional<std::string> window_title(std::uint64_t id) const;
    // The window with this id, or nullptr.
    const Window* window_by_id(std::uint64_t id) const noexcept;

    // -- Undo groups ---------------------------------------------------------

    // (group id, document id) of a new group on the active document.
    [[nodiscard]] calvix::Expected<std::pair<std::uint64_t, std::uint64_t>, CommandError>
    begin_undo_group(std::string_view label);
    // Takes the group out, dropping later groups of its document.
    [[nodiscard]] calvix::Expected<UndoGroup, CommandError> take_undo_group(std::uint64_t id);
    // Rolls the group's document back to where the group began.
    [[nodiscard]] calvix::Expected<void, CommandError> cancel_undo_group(std::uint64_t id);
    // Ends the group as one undo step; gives whether it changed the workbook.
    [[nodiscard]] calvix::Expected<bool, CommandError> end_undo_group(std::uint64_t id);

    // -- Journal and recorder ------------------------------------------------

    std::size_t truncate_journal(std::size_t n) { return journal.truncate(n); }
    void start_recording();

    // -- Fields --------------------------------------------------------------

    std::vector<Document> documents;
    std::uint64_t active_doc = 0;

    std::vector<Window> windows;
    std::optional<std::uint64_t> active_window;
    std::uint64_t next_window_id = 1;
    std::uint64_t stamp_counter = 0;

    Prefs prefs;
    // Rulers of the page layout view are off: an application option, kept
    // for the engine's life and never stored in a workbook.
    bool rulers_hidden = false;
    InputMode input_mode = InputMode::Ready;
    // The interface shows the Comments pane, and the grid draws every note's
    // box: switches of the program, neither saved nor undone.
    bool comments_pane_shown = false;
    bool all_notes_shown = false;

    std::vector<UndoGroup> undo_groups;
    std::uint64_t next_group_id = 0;
    std::uint64_t group_changes = 0;
    std::optional<GroupExitMark> group_exit_mark;

    std::uint32_t depth = 0;
    std::vector<CommandFrame> command_stack;
    std::uint32_t trial_depth = 0;
    std::vector<UiRequest> ui_requests;

    Journal journal;
    std::optional<MacroRecorder> recorder;
    // What "macro.record" captured when the recording began; present exactly
    // while it records.
    std::shared_ptr<const RecordingStart> recording_start;
    // What a macro or script run leaves for the recorder to attach.
    std::optional<AttachedCommands> pending_sub_recording;

    std::optional<MacroRun> macro_run;
    // Asked by a macro run before each step while a command runs a slice at
    // a time (SlicedCommand): it may hand the engine to the interface for a
    // while, and true asks the run to stop. Empty otherwise.
    std::function<bool()> between_macro_steps;
    // Where a command with a flat reply run at the top level hands it over
    // (engine/command_kit/flat_reply.h); none: it answers with its JSON tree.
    TakeFlatReply* flat_reply_taker = nullptr;
    // A command is parked between two of its slices: the interface holds
    // the engine meanwhile and no other command may run.
    bool command_parked = false;
    // (document id, compact text of the definition) of each macro whose
    // permissions the user approved; a changed definition asks again.
    std::set<std::pair<std::uint64_t, std::string>> approved_macros;

    // State the command families keep between commands, held here only: the
    // internal clipboard of copy and paste and the format painter.
    std::shared_ptr<void> clipboard;
    std::shared_ptr<void> format_painter;

    // The interface's text measurer, installed on its first frame; without
    // one, widths come from the estimate (engine/text_metrics).
    std::shared_ptr<const TextMeasurer> text_measurer;
    // The ink tool the pointer draws with ("pen", "eraser" …); empty: none,
    // the pointer selects.
    std::string ink_tool;
    // The pen's colour text (as given, empty when none was chosen) and width
    // (0.5 to 40; 0 when none was chosen); kept while the tool is off.
    std::string pen_color;
    float pen_width = 0;

  private:
    // Appends a new window (next id, stamp 0, visible) on document `doc`
    // and activates it with a new stamp; gives its id.
    std::uint64_t open_window(std::uint64_t doc);
    // The window at `index` becomes live in its document and active.
    void activate_window_at(std::size_t index, bool stamp);
    // Activates the best of all windows with stamping; none left: no active
    // window and document index 0.
    void activate_best_window();
};

// Makes and adds a blank workbook "BookN"; gives its index.
std::size_t new_blank_workbook(Engine& engine);

// The next value of a process-wide counter that starts at 0 and gives 1
// first; it stays at its largest value instead of wrapping.
std::uint64_t next_process_number(std::atomic<std::uint64_t>& counter) noexcept;

// A saturating increment of an engine counter.
constexpr std::uint64_t saturating_inc(std::uint64_t v) noexcept {
    return v == UINT64_MAX ? v : v + 1;
}

}  // namespace calvix::engine
