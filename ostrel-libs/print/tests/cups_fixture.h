// ostrel-libs/print/tests/cups_fixture.h — a private CUPS scheduler for the
// print tests: its own ServerRoot, socket and ServerBin with a capture
// backend that copies each document and its options into a folder, and
// three queues from hand-written PPDs that pass PDF straight through; and
// the output of a command run over what was captured.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ostrel::print::testing {

// What a shell command writes to its standard output (pdftotext, lpstat).
inline std::string command_output(const std::string& command) {
    // The command's exit status is not looked at, and a pipe that cannot be opened gives an empty
    // string. A caller therefore sees a failed command as text that lacks what it searched for.
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Owns one scheduler process and its directory tree. start() builds the tree, launches cupsd,
// waits for it and then adds the queues. The capture methods read what the backend left behind,
// and stop() ends the process and deletes the tree. There is no destructor, so the owner has to
// call stop().
class PrivateCups {
  public:
    std::filesystem::path root;
    std::filesystem::path capture;
    // Set by fail() with the step that went wrong; it is meant to be read after start() has
    // returned false.
    std::string error;
    // The child's process id, or 0 when there is nothing to signal. listening() puts it back to 0
    // once it has reaped a scheduler that exited early, so that stop() does not signal an id the
    // system may have given to another process.
    pid_t daemon = 0;

    // Returns false with `error` set when a step reports failure. The directory and permission
    // calls without an error code throw instead.
    bool start() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array. The short
        // prefix also keeps the socket path, 33 characters in all, well within what a Unix socket
        // address can hold.
        char pattern[] = "/tmp/ostrel-cups-XXXXXX";
        if (!mkdtemp(pattern)) return fail("mkdtemp");
        root = pattern;
        capture = root / "capture";
        for (const char* d : {"bin/backend", "bin/filter", "bin/daemon", "spool", "cache", "state",
                              "log", "capture"})
            std::filesystem::create_directories(root / d);
        // mkdtemp creates the directory for its owner alone. When the tests run as root the jobs
        // run as lp, which must be able to pass through the root and write into the capture
        // folder.
        std::filesystem::permissions(root, std::filesystem::perms::all);
        std::filesystem::permissions(capture, std::filesystem::perms::all);
        // ServerBin points into this tree, so cupsd looks for its cups-exec helper here and needs
        // the link to the installed one. The error code keeps a failure to create the link from
        // throwing.
        std::error_code ec;
        std::filesystem::create_symlink("/usr/lib/cups/daemon/cups-exec",
                                        root / "bin/daemon/cups-exec", ec);
        // CUPS runs a backend without arguments to list devices, otherwise with job id, user,
        // title, copies, options and perhaps a file; without the file the document comes on
        // standard input. The options are written under a .tmp name and renamed last, so a
        // .options file means that the PDF beside it is complete. Job 7 with two copies gives
        // job-7.options starting with "copies=2 ".
        write_backend(
            "capture",
            "#!/bin/sh\n"
            "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
            "dir=${DEVICE_URI#capture:}\n"
            "echo \"copies=$4 $5\" > \"$dir/job-$1.options.tmp\"\n"
            "if [ -n \"$6\" ]; then cp \"$6\" \"$dir/job-$1.pdf\"; else cat > \"$dir/job-$1.pdf\"; "
            "fi\n"
            "mv \"$dir/job-$1.options.tmp\" \"$dir/job-$1.options\"\n"
            "exit 0\n");
        // Reads the whole document before failing, so that whatever feeds it does not break on a
        // closed pipe and the exit status 1 is the one cause of the failure.
        write_backend("fail",
                      "#!/bin/sh\n"
                      "if [ $# -eq 0 ]; then exit 0; fi\n"
                      "cat > /dev/null\n"
                      "echo 'ERROR: the paper path is jammed' >&2\n"
                      "exit 1\n");
        const bool root_user = geteuid() == 0;
        std::ofstream files(root / "cups-files.conf");
        files << "ServerRoot " << root.string() << "\nServerBin " << (root / "bin").string()
              << "\nDataDir /usr/share/cups\nRequestRoot " << (root / "spool").string()
              << "\nTempDir " << (root / "spool").string() << "\nCacheDir "
              << (root / "cache").string() << "\nStateDir " << (root / "state").string()
              << "\nErrorLog " << (root / "log/error_log").string() << "\nAccessLog "
              << (root / "log/access_log").string() << "\nPageLog "
              << (root / "log/page_log").string() << "\n";
        // Only a scheduler started as root can change to another user; started by anyone else it
        // keeps running as that user, and these lines are left out.
        if (root_user) files << "User lp\nGroup lp\nSystemGroup root\n";
        // Closing flushes the file, which cupsd reads as soon as it is spawned further down; the
        // same goes for cupsd.conf.
        files.close();
        std::ofstream conf(root / "cupsd.conf");
        // Listening on the socket alone avoids a clash with a scheduler already on the machine's
        // port. Browsing is off so that printers on the network do not join the three queues the
        // tests count, and the open policy lets lpadmin add queues without a password prompt.
        conf << "Listen " << socket()
             << "\nLogLevel debug\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
             << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
             << "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
             << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        conf.close();
        write_ppd("duplex.ppd", true, true);
        write_ppd("simplex.ppd", false, false);
        // In the foreground, as a child of the tests, so that stopping it is
        // a signal to a known process.
        const std::string conf_path = (root / "cupsd.conf").string(),
                          files_path = (root / "cups-files.conf").string();
        const std::string log_path = (root / "log/stdout").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 is opened on the log first and then duplicated onto 2; in the other order
        // standard error would still go to the tests' own output.
        posix_spawn_file_actions_addopen(&actions, 1, log_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const char* argv[] = {"/usr/sbin/cupsd",  "-f",   "-c", conf_path.c_str(), "-s",
                              files_path.c_str(), nullptr};
        const int spawned = posix_spawn(&daemon, argv[0], &actions, nullptr,
                                        const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return fail("cupsd could not be started");
        // The queues can only be added once connections are accepted. On failure the scheduler's
        // error log goes into the message, since stop() deletes the log with the rest of the tree.
        if (!listening()) {
            std::ifstream log(root / "log/error_log");
            std::stringstream text;
            text << log.rdbuf();
            return fail("cupsd did not take connections on its socket: " + text.str());
        }
        // Points libcups in this process, and the commands it starts, at the private scheduler,
        // replacing any value already set.
        setenv("CUPS_SERVER", socket().c_str(), 1);
        // The chain stops at the first failure, so `error` names that step. The default is set
        // last because the queue must exist by then. The scheme of each URI picks the backend:
        // "fail:/" runs the script named fail.
        return queue("Duplex", "capture:" + capture.string(), "duplex.ppd") &&
               queue("Simplex", "capture:" + capture.string(), "simplex.ppd") &&
               queue("Broken", "fail:/", "simplex.ppd") && admin("-d Duplex");
    }

    // Waits for the child to exit before deleting the tree, as a scheduler still shutting down
    // could write into it. Errors in deleting are ignored.
    void stop() {
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string socket() const { return (root / "cups.sock").string(); }

    // The captured jobs' option lines, in job order.
    std::vector<std::string> captured_options() const {
        // Directory order is unspecified and names sort badly, job-10 before job-9, so the numeric
        // id is the sort key. For "job-12.options", substr(4) drops "job-" and stoi stops at the
        // dot, giving 12.
        std::vector<std::pair<int, std::string>> jobs;
        for (const auto& e : std::filesystem::directory_iterator(capture)) {
            const std::string name = e.path().filename().string();
            // Also passes over the .options.tmp file of a job whose backend has not finished.
            if (!name.ends_with(".options")) continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            jobs.emplace_back(std::stoi(name.substr(4)), text.str());
        }
        std::ranges::sort(jobs);
        std::vector<std::string> out;
        for (auto& [id, text] : jobs) out.push_back(std::move(text));
        return out;
    }
    // `index` counts the PDFs now in the folder from 0 in job order; it is not the job id. Past
    // the end the path is empty.
    std::filesystem::path captured_pdf(std::size_t index) const {
        std::vector<std::pair<int, std::filesystem::path>> jobs;
        for (const auto& e : std::filesystem::directory_iterator(capture))
            if (e.path().extension() == ".pdf")
                jobs.emplace_back(std::stoi(e.path().filename().string().substr(4)), e.path());
        std::ranges::sort(jobs);
        return index < jobs.size() ? jobs[index].second : std::filesystem::path();
    }
    // The scheduler goes on numbering its jobs, but the indices above start at 0 again after this.
    void clear_capture() const {
        for (const auto& e : std::filesystem::directory_iterator(capture))
            std::filesystem::remove(e.path());
    }

  private:
    // Whether the scheduler takes a connection on its socket within 30 s. The
    // socket's file appears when cupsd binds it, a moment before it listens,
    // and a loaded machine takes seconds to start it: a connection is the
    // sign, not the file. False at once when the scheduler has exited.
    bool listening() {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = socket();
        // The address needs room for the terminating zero as well, which the copy below includes.
        if (path.size() >= sizeof addr.sun_path) return false;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // Each attempt takes a new socket, because the state of one whose connect failed is
            // unspecified. The leading :: is needed, as the member socket() hides the system call.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool up = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr),
                                                 sizeof addr) == 0;
            if (fd >= 0) ::close(fd);
            if (up) return true;
            // With WNOHANG the call returns 0 while the child runs and its id once it has exited.
            // That also reaps it, so the id must not be used again.
            if (::waitpid(daemon, nullptr, WNOHANG) == daemon) {
                daemon = 0;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Always returns false, so a step can record its reason and leave in one statement.
    bool fail(std::string why) {
        error = std::move(why);
        return false;
    }
    // The stream is a temporary, closed at the end of its statement, so the script is complete
    // before it becomes executable. The mode is 0700 under root and 0750 otherwise.
    void write_backend(const char* name, const std::string& text) {
        const auto path = root / "bin/backend" / name;
        std::ofstream(path) << text;
        // 0700: the scheduler runs such a backend as root, 0755 as its user.
        std::filesystem::permissions(path, geteuid() == 0 ? std::filesystem::perms::owner_all
                                                          : std::filesystem::perms::owner_all |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::group_exec);
    }
    // Sizes are in points, with an 18-point margin on every side: for A4, 595 − 18 = 577 and 842 −
    // 18 = 824. The "-" in the cupsFilter2 line names no filter program, so the PDF reaches the
    // backend as it was sent. A change to a paper has to be made in its PageSize, PageRegion,
    // ImageableArea and PaperDimension entries alike.
    void write_ppd(const char* name, bool duplex, bool colour) {
        std::ofstream ppd(root / name);
        ppd << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: "
               "\"1.0\"\n*LanguageVersion: English\n"
            << "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n"
            << "*Product: \"(Test)\"\n*ModelName: \"Test\"\n*ShortNickName: \"Test\"\n*NickName: "
               "\"Test\"\n"
            << "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: "
            << (colour ? "True" : "False") << "\n*DefaultColorSpace: " << (colour ? "RGB" : "Gray")
            << "\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: "
               "Plus90\n*TTRasterizer: Type42\n"
            << "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
            << "*OpenUI *PageSize/Page Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
            << "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
            << "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: "
               "*PageSize\n"
            << "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup "
               "*PageRegion\n*DefaultPageRegion: A4\n"
            << "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
            << "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n*CloseUI: "
               "*PageRegion\n"
            << "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
            << "*ImageableArea Letter/Letter: \"18 18 594 774\"\n*DefaultPaperDimension: A4\n"
            << "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Letter/Letter: \"612 792\"\n";
        // Without this group the queue offers no two-sided printing, which the discovery and
        // refusal tests expect of Simplex.
        if (duplex)
            ppd << "*OpenUI *Duplex/2-Sided Printing: PickOne\n*OrderDependency: 10 AnySetup "
                   "*Duplex\n"
                << "*DefaultDuplex: None\n*Duplex None/Off: \"\"\n*Duplex DuplexNoTumble/Long "
                   "Edge: \"\"\n"
                << "*Duplex DuplexTumble/Short Edge: \"\"\n*CloseUI: *Duplex\n";
        if (colour)
            ppd << "*OpenUI *ColorModel/Color Mode: PickOne\n*OrderDependency: 10 AnySetup "
                   "*ColorModel\n"
                << "*DefaultColorModel: RGB\n*ColorModel RGB/Color: \"\"\n*ColorModel "
                   "Gray/Grayscale: \"\"\n"
                << "*CloseUI: *ColorModel\n";
    }
    // The arguments pass through a shell unquoted, so they must not hold spaces or shell
    // characters. Output is discarded, and a failure is known only by the arguments it was called
    // with.
    bool admin(const std::string& args) {
        const std::string command = "lpadmin -h " + socket() + " " + args + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return fail("lpadmin " + args);
        return true;
    }
    // -E must follow -p: there it enables the queue and makes it accept jobs, whereas before it
    // would ask for encryption. The abort-job policy ends a job whose backend fails instead of
    // retrying it or stopping the queue.
    bool queue(const std::string& name, const std::string& uri, const char* ppd) {
        return admin("-p " + name + " -E -v " + uri + " -P " + (root / ppd).string() +
                     " -o printer-error-policy=abort-job -o media-default=iso_a4_210x297mm");
    }
};

}  // namespace ostrel::print::testing
