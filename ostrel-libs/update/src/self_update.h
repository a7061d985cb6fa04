// ostrel-libs/update/src/self_update.h — the self-update record, the
// replacing file writer, and the update helper: its launch (a copy of the
// executable in a new session, no inherited descriptors, the pretend-version
// variables dropped) and its finishing side, which waits for the program to
// exit, checks the archive again, unpacks it into the staging folder and
// swaps the files in by rename, putting the old ones back on any failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "ostrel-libs/update/release_feed.h"

namespace ostrel::update {

inline constexpr std::string_view self_update_record_name = "self-update.txt";
// The cache folder that receives the helper's copy of the program.
inline constexpr std::string_view helper_folder_name = "launcher-update-helper";

calvix::Expected<void, std::string> write_file_replacing(const std::filesystem::path& path,
                                                         std::string_view bytes);
void record_self_update(const std::filesystem::path& data_folder, const Release& release);
calvix::Expected<void, std::string> discard_self_update_record(
    const std::filesystem::path& data_folder, calvix::Expected<void, std::string> outcome);

// How much an update archive may hold: a hostile archive must not fill the
// disk or the folder.
struct UnpackCaps {
    std::uint64_t max_entries = 65'536;
    std::uint64_t max_entry_bytes = 2ull << 30;
    std::uint64_t max_total_bytes = 8ull << 30;
};

// Unpacks a portable archive into `staging` (emptied first). Absolute names,
// ".." parts, links and entries past the caps refuse the whole archive.
calvix::Expected<void, std::string> unpack_portable_archive(const std::filesystem::path& archive,
                                                            const std::filesystem::path& staging,
                                                            const UnpackCaps& caps = {});
// The same from an open archive (read from its start; the descriptor stays
// the caller's).
calvix::Expected<void, std::string> unpack_portable_archive(int archive,
                                                            const std::filesystem::path& staging,
                                                            const UnpackCaps& caps = {});

// Whether the unpacked copy in `staging` brings a runnable program file
// named `program` (the installation's executable's name) at its top.
calvix::Expected<void, std::string> check_staged_layout(const std::filesystem::path& staging,
                                                        const std::filesystem::path& program);

// Moves every top-level entry of `staging` into `install_dir`, the replaced
// ones kept aside until all are in and `start` (when given) has started the
// new copy; any failure, that one included, puts the old ones back. `move`
// puts one staged entry in place (tests make it fail).
using EntryMover = std::error_code (*)(const std::filesystem::path& from,
                                       const std::filesystem::path& to);
using StartNew = std::function<calvix::Expected<void, std::string>()>;
std::error_code move_entry(const std::filesystem::path& from, const std::filesystem::path& to);
calvix::Expected<void, std::string> swap_in_staged(const std::filesystem::path& staging,
                                                   const std::filesystem::path& install_dir,
                                                   EntryMover move = move_entry,
                                                   const StartNew& start = {});

// The environment without the pretend-version variables of `app_id`.
std::vector<std::string> helper_environment(std::span<const std::string> environment,
                                            std::string_view app_id);

struct FinishRequest {
    int parent_pid = 0;
    std::filesystem::path executable;  // the installation's executable
    std::filesystem::path archive;
    std::filesystem::path staging;
    std::string sha256;                 // the digest the plan proved the archive against
    std::filesystem::path data_folder;  // where "self-update.txt" lies
};

// Reads the arguments after "--finish-update": the parent's process id, the
// installation's executable, "portable", the archive, the staging folder,
// the archive's SHA-256 and the data folder holding "self-update.txt".
calvix::Expected<FinishRequest, std::string> parse_finish_arguments(
    std::span<const std::string> args);

// The helper's work once started; on success the new executable is running.
// Either way the helper's own copy is removed at the end (see below).
calvix::Expected<void, std::string> finish_update(const FinishRequest& request);

// Removes the helper copy `copy`, and its folder when that is left empty,
// only when the copy is a plain file (a link is never followed) in a folder
// named "launcher-update-helper" that is no link itself, and is the very
// file `image` (the running program's image) names: a newer helper copied
// over it in the meantime is left alone.
void remove_helper_copy(const std::filesystem::path& copy, const std::filesystem::path& image);

// Copies `running_executable` into the cache's "launcher-update-helper"
// folder (emptied first) and starts the copy with "--finish-update" and the
// request's arguments, without the pretend-version variables of `app_id`.
calvix::Expected<void, std::string> spawn_update_helper(
    std::string_view app_id, const std::filesystem::path& running_executable,
    const std::filesystem::path& cache_folder, const FinishRequest& request);

// The path of the running executable.
calvix::Expected<std::filesystem::path, std::string> running_executable();

// Starts `program` with `args` in a new session, standard streams on the
// null device, no other descriptors inherited.
calvix::Expected<void, std::string> spawn_detached(const std::filesystem::path& program,
                                                   std::span<const std::string> args,
                                                   std::span<const std::string> environment);

}  // namespace ostrel::update
