// The clipboard's HTML flavour on a virtual X display of the test's own:
// our clipboard and a second client written with XCB directly, as another
// program would be, offer and read text/html beside the text, whole and in
// pieces; an owner that never answers costs a bounded wait; content over the
// limit is refused; UTF-16 HTML arrives as UTF-8.
#include "ui/host/x11_clipboard.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/host/host_hooks.h"
#include "ui/host/selection_text.h"
#include "ui/host/x11_selection_notify.h"

namespace calvix::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool on_path(const char* program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A virtual X server of the suite's own, on the display number it picks.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;

    bool start() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        // -noreset: a server that resets when its last client leaves refuses
        // the next test's first connection meanwhile.
        const char* argv[] = {"Xvfb",       "-displayfd", "3",   "-screen",  "0",
                              "320x240x24", "-nolisten",  "tcp", "-noreset", nullptr};
        pid = ::fork();
        if (pid == 0) {
            // The server ends with the test program, however that ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (fds[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(fds[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execvp("Xvfb", const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            return false;
        }
        std::string number;
        pollfd fd{fds[0], POLLIN, 0};
        const auto end = Clock::now() + 20s;
        while (Clock::now() < end && ::poll(&fd, 1, 200) >= 0) {
            char c = 0;
            if ((fd.revents & (POLLIN | POLLHUP)) == 0) continue;
            if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty()) return false;
        name = ":" + number;
        return true;
    }
    void stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Another program on the display, written with XCB directly: it owns the
// clipboard with flavours of its own (answered on a thread, large ones in
// pieces), or reads whoever owns it.
class Peer {
  public:
    explicit Peer(const std::string& display) {
        int screen_number = 0;
        c_ = xcb_connect(display.c_str(), &screen_number);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK,
                          &events);
        xcb_flush(c_);
    }
    ~Peer() {
        stop_serving();
        xcb_disconnect(c_);
    }

    xcb_atom_t atom(std::string_view name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    }
    std::string atom_name(xcb_atom_t a) {
        xcb_get_atom_name_reply_t* r =
            xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, a), nullptr);
        std::string name =
            r ? std::string(xcb_get_atom_name_name(r),
                            static_cast<std::size_t>(xcb_get_atom_name_name_length(r)))
              : std::string();
        std::free(r);
        return name;
    }

    // Owns the clipboard with `flavours` (target name, bytes), each larger
    // than `piece` bytes handed over in pieces; when `answer` is false it
    // never answers a request. `mark_pid` marks its window as this process's.
    void own(const std::map<std::string, std::string>& flavours, std::size_t piece = 1 << 20,
             bool answer = true, bool mark_pid = false) {
        stop_serving();
        flavours_.clear();
        for (const auto& [name, bytes] : flavours) flavours_[atom(name)] = bytes;
        piece_ = piece;
        answer_ = answer;
        if (mark_pid) {
            const auto pid = static_cast<std::uint32_t>(::getpid());
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_PID"),
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        const xcb_atom_t clipboard = atom("CLIPBOARD"), targets = atom("TARGETS"),
                         incr = atom("INCR");
        xcb_set_selection_owner(c_, window_, clipboard, XCB_CURRENT_TIME);
        // A round trip: the server has made us the owner before any other
        // client asks.
        std::free(
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard), nullptr));
        serving_ = true;
        server_ = std::thread([this, targets, incr] { serve(targets, incr); });
    }
    void stop_serving() {
        serving_ = false;
        if (server_.joinable()) server_.join();
    }
    std::size_t requests() const { return requests_; }

    // Reads the clipboard's `target`, whole or in pieces; none when refused.
    std::optional<std::string> read(std::string_view target) {
        const xcb_atom_t property = atom("PEER_SELECTION"), incr = atom("INCR");
        xcb_delete_property(c_, window_, property);
        xcb_convert_selection(c_, window_, atom("CLIPBOARD"), atom(target), property,
                              XCB_CURRENT_TIME);
        xcb_flush(c_);
        const auto notify = wait_for(XCB_SELECTION_NOTIFY);
        if (!notify) return std::nullopt;
        xcb_atom_t got = XCB_NONE;
        std::memcpy(&got, notify->data() + offsetof(xcb_selection_notify_event_t, property), 4);
        if (got == XCB_NONE) return std::nullopt;
        xcb_atom_t type = XCB_NONE;
        std::string bytes = take(property, &type);
        if (type != incr) return bytes;
        std::string all;
        while (const auto event = wait_for(XCB_PROPERTY_NOTIFY, true)) {
            const std::string piece = take(property, &type);
            if (piece.empty()) return all;
            all += piece;
        }
        return std::nullopt;
    }
    std::vector<std::string> targets() {
        std::vector<std::string> names;
        const auto bytes = read("TARGETS");
        for (std::size_t i = 0; bytes && i + 4 <= bytes->size(); i += 4) {
            xcb_atom_t a = XCB_NONE;
            std::memcpy(&a, bytes->data() + i, 4);
            names.push_back(atom_name(a));
        }
        return names;
    }

  private:
    std::string take(xcb_atom_t property, xcb_atom_t* type) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c_,
                                   xcb_get_property(c_, 1, window_, property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                   nullptr);
        std::string bytes;
        if (r) {
            *type = r->type;
            bytes.assign(static_cast<const char*>(xcb_get_property_value(r)),
                         static_cast<std::size_t>(xcb_get_property_value_length(r)));
        }
        std::free(r);
        xcb_flush(c_);
        return bytes;
    }
    // The next event of `type` (a new value of our property for property
    // notes), within five seconds.
    std::optional<std::string> wait_for(std::uint8_t type, bool new_value = false) {
        const auto end = Clock::now() + 5s;
        while (Clock::now() < end) {
            xcb_generic_event_t* e = xcb_poll_for_event(c_);
            if (!e) {
                pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
                ::poll(&fd, 1, 20);
                continue;
            }
            std::string bytes(reinterpret_cast<const char*>(e), 32);
            const bool match =
                (e->response_type & 0x7F) == type &&
                (!new_value || reinterpret_cast<xcb_property_notify_event_t*>(e)->state ==
                                   XCB_PROPERTY_NEW_VALUE);
            std::free(e);
            if (match) return bytes;
        }
        return std::nullopt;
    }

    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property, type;
        std::string data;
        std::size_t offset = 0;
        bool closed = false;
    };

    void serve(xcb_atom_t targets, xcb_atom_t incr) {
        std::vector<Transfer> transfers;
        while (serving_) {
            xcb_generic_event_t* e = xcb_poll_for_event(c_);
            if (!e) {
                pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
                ::poll(&fd, 1, 20);
                continue;
            }
            const std::uint8_t kind = e->response_type & 0x7F;
            if (kind == XCB_SELECTION_REQUEST && answer_) {
                ++requests_;
                const auto& q = *reinterpret_cast<xcb_selection_request_event_t*>(e);
                xcb_atom_t property = q.property;
                if (q.target == targets) {
                    std::vector<xcb_atom_t> list{targets};
                    for (const auto& [a, bytes] : flavours_) list.push_back(a);
                    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, q.requestor, property,
                                        XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(list.size()),
                                        list.data());
                } else if (const auto it = flavours_.find(q.target); it != flavours_.end()) {
                    if (it->second.size() <= piece_) {
                        xcb_change_property(
                            c_, XCB_PROP_MODE_REPLACE, q.requestor, property, q.target, 8,
                            static_cast<std::uint32_t>(it->second.size()), it->second.data());
                    } else {
                        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                        xcb_change_window_attributes(c_, q.requestor, XCB_CW_EVENT_MASK, &events);
                        const auto size = static_cast<std::uint32_t>(it->second.size());
                        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, q.requestor, property, incr,
                                            32, 1, &size);
                        transfers.push_back({q.requestor, property, q.target, it->second});
                    }
                } else {
                    property = XCB_NONE;
                }
                notify_requestor(c_, q, property);
            } else if (kind == XCB_PROPERTY_NOTIFY) {
                const auto& p = *reinterpret_cast<xcb_property_notify_event_t*>(e);
                for (Transfer& t : transfers)
                    if (p.state == XCB_PROPERTY_DELETE && t.requestor == p.window &&
                        t.property == p.atom && !t.closed) {
                        const std::size_t n = std::min(piece_, t.data.size() - t.offset);
                        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, t.requestor, t.property,
                                            t.type, 8, static_cast<std::uint32_t>(n),
                                            t.data.data() + t.offset);
                        t.offset += n;
                        t.closed = n == 0;
                    }
            }
            std::free(e);
            xcb_flush(c_);
        }
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    std::map<xcb_atom_t, std::string> flavours_;
    std::size_t piece_ = 1 << 20;
    bool answer_ = true;
    std::atomic<bool> serving_{false};
    std::atomic<std::size_t> requests_{0};
    std::thread server_;
};

std::string sized_html(std::size_t bytes) {
    std::string html = "<table>";
    for (int i = 0; html.size() + 40 < bytes; ++i)
        html += "<tr><td>" + std::to_string(i) + "</td></tr>";
    html.resize(bytes - 8, ' ');
    return html + "</table>";
}

class X11ClipboardTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!on_path("Xvfb")) return;
        display_ = new VirtualDisplay;
        if (!display_->start()) {
            display_->stop();
            delete display_;
            display_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        if (display_) display_->stop();
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no virtual X display (Xvfb) here";
    }
    std::unique_ptr<X11Clipboard> ours(X11ClipboardLimits limits = {}) {
        auto c = X11Clipboard::connect(display_->name.c_str(), limits);
        EXPECT_TRUE(c) << (c ? "" : c.error());
        return c ? std::move(*c) : nullptr;
    }
    const std::string& display() const { return display_->name; }

    static VirtualDisplay* display_;
};

VirtualDisplay* X11ClipboardTest::display_ = nullptr;

TEST_F(X11ClipboardTest, AnotherProgramReadsTheHtmlAndTheTextWeOffer) {
    auto clipboard = ours();
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(clipboard->offer("<table><tr><td>1</td></tr></table>", "1"), std::nullopt);
    Peer peer(display());
    const std::vector<std::string> targets = peer.targets();
    for (const char* t : {"TARGETS", "text/html", "UTF8_STRING"})
        EXPECT_NE(std::ranges::find(targets, t), targets.end()) << t;
    EXPECT_EQ(peer.read("text/html"), "<table><tr><td>1</td></tr></table>");
    EXPECT_EQ(peer.read("UTF8_STRING"), "1");
    EXPECT_EQ(peer.read("image/png"), std::nullopt);
    // Our own reads of what we hold need no round trip.
    EXPECT_EQ(clipboard->read_html().content, "<table><tr><td>1</td></tr></table>");
    EXPECT_EQ(clipboard->read_text().content, "1");
}

TEST_F(X11ClipboardTest, ALargeOfferGoesInPieces) {
    X11ClipboardLimits limits;
    limits.piece_bytes = 64 << 10;
    auto clipboard = ours(limits);
    ASSERT_TRUE(clipboard);
    const std::string html = sized_html(3 << 20);
    ASSERT_EQ(clipboard->offer(html, "many rows"), std::nullopt);
    Peer peer(display());
    const auto read = peer.read("text/html");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), html.size());
    EXPECT_TRUE(*read == html);
    EXPECT_EQ(peer.read("UTF8_STRING"), "many rows");
}

// Two clients of ours, as two windows of the program or two programs: one
// offers, the other reads through the display.
TEST_F(X11ClipboardTest, OneClipboardReadsWhatAnotherOffers) {
    auto writer = ours();
    X11ClipboardLimits limits;
    limits.piece_bytes = 32 << 10;
    auto reader = ours(limits);
    ASSERT_TRUE(writer && reader);
    ASSERT_EQ(writer->offer("<b>caf\xC3\xA9</b>", "caf\xC3\xA9"), std::nullopt);
    EXPECT_EQ(reader->read_html().content, "<b>caf\xC3\xA9</b>");
    EXPECT_EQ(reader->read_text().content, "caf\xC3\xA9");
    // A large one both ways in pieces; then the reader takes the clipboard.
    const std::string html = sized_html(1 << 20);
    ASSERT_EQ(writer->offer(html, "x"), std::nullopt);
    const SelectionRead big = reader->read_html();
    ASSERT_TRUE(big.content) << big.refusal;
    EXPECT_TRUE(*big.content == html);
    ASSERT_EQ(reader->offer("<i>mine</i>", "mine"), std::nullopt);
    EXPECT_EQ(writer->read_html().content, "<i>mine</i>");
}

TEST_F(X11ClipboardTest, WeReadAnotherProgramsHtmlWholeOrInPieces) {
    auto clipboard = ours();
    ASSERT_TRUE(clipboard);
    Peer peer(display());
    peer.own({{"text/html", "<p>from a browser</p>"}, {"UTF8_STRING", "from a browser"}});
    EXPECT_EQ(clipboard->read_html().content, "<p>from a browser</p>");
    EXPECT_EQ(clipboard->read_text().content, "from a browser");
    const std::string html = sized_html(2 << 20);
    peer.own({{"text/html", html}}, 100 << 10);
    const SelectionRead big = clipboard->read_html();
    ASSERT_TRUE(big.content) << big.refusal;
    EXPECT_TRUE(*big.content == html);
    // Text only: no HTML, and nothing to complain of.
    peer.own({{"UTF8_STRING", "plain"}});
    const SelectionRead none = clipboard->read_html();
    EXPECT_EQ(none.content, std::nullopt);
    EXPECT_EQ(none.refusal, "");
}

TEST_F(X11ClipboardTest, HtmlInUtf16ArrivesAsUtf8) {
    auto clipboard = ours();
    ASSERT_TRUE(clipboard);
    std::string wide = "\xFF\xFE";
    for (const char c : std::string("<b>\xE9</b>")) {
        wide += c;
        wide += '\0';
    }
    // é is one UTF-16 unit E9 00: the loop above wrote its byte as it is.
    Peer peer(display());
    peer.own({{"text/html", wide}});
    EXPECT_EQ(clipboard->read_html().content, "<b>\xC3\xA9</b>");
}

TEST_F(X11ClipboardTest, ContentOverTheLimitIsRefusedWithAReason) {
    X11ClipboardLimits limits;
    limits.max_read_bytes = 1 << 20;
    auto clipboard = ours(limits);
    ASSERT_TRUE(clipboard);
    Peer peer(display());
    for (const std::size_t piece : {std::size_t{8} << 20, std::size_t{128} << 10}) {
        SCOPED_TRACE(piece);
        peer.own({{"text/html", sized_html(3 << 20)}}, piece);
        const SelectionRead read = clipboard->read_html();
        EXPECT_EQ(read.content, std::nullopt);
        EXPECT_NE(read.refusal.find("larger than 1 MB"), std::string::npos) << read.refusal;
    }
    // The next read starts clean.
    peer.own({{"text/html", "<p>small</p>"}});
    EXPECT_EQ(clipboard->read_html().content, "<p>small</p>");
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersCostsOneStepsWait) {
    X11ClipboardLimits limits;
    limits.step_timeout = 400ms;
    auto clipboard = ours(limits);
    ASSERT_TRUE(clipboard);
    Peer peer(display());
    peer.own({{"text/html", "<p>never</p>"}}, 1 << 20, false);
    const auto start = Clock::now();
    const SelectionRead read = clipboard->read_html();
    const auto waited = Clock::now() - start;
    EXPECT_EQ(read.content, std::nullopt);
    EXPECT_NE(read.refusal.find("did not answer within 400 ms"), std::string::npos) << read.refusal;
    EXPECT_GE(waited, 350ms);
    EXPECT_LT(waited, 3s);
    // The clipboard still works afterwards.
    ASSERT_EQ(clipboard->offer("<p>ok</p>", "ok"), std::nullopt);
    EXPECT_EQ(clipboard->read_html().content, "<p>ok</p>");
}

// A read waiting behind one that timed out starts at once and is answered:
// its request goes out before the thread sleeps again.
TEST_F(X11ClipboardTest, AReadQueuedBehindATimedOutOneIsAnswered) {
    X11ClipboardLimits limits;
    limits.step_timeout = 400ms;
    auto clipboard = ours(limits);
    ASSERT_TRUE(clipboard);
    Peer peer(display());
    peer.own({{"text/html", "<p>late</p>"}}, 1 << 20, false);
    auto first = std::async(std::launch::async, [&] { return clipboard->read_html(); });
    std::this_thread::sleep_for(100ms);
    auto second = std::async(std::launch::async, [&] { return clipboard->read_html(); });
    std::this_thread::sleep_for(100ms);
    // From now on the owner answers; the first request was already dropped.
    peer.own({{"text/html", "<p>late</p>"}});
    const auto start = Clock::now();
    EXPECT_EQ(first.get().content, std::nullopt);
    const SelectionRead read = second.get();
    EXPECT_EQ(read.content, "<p>late</p>") << read.refusal;
    EXPECT_LT(Clock::now() - start, 800ms);
}

// A window of this very process (the window library's, holding plain text)
// cannot answer while its thread waits: no request is sent to it at all.
TEST_F(X11ClipboardTest, AWindowOfThisProcessIsNotAsked) {
    auto clipboard = ours();
    ASSERT_TRUE(clipboard);
    Peer peer(display());
    peer.own({{"text/html", "<p>ours</p>"}}, 1 << 20, true, true);
    const auto start = Clock::now();
    EXPECT_EQ(clipboard->read_html().content, std::nullopt);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(peer.requests(), 0u);
}

// What read_for_paste answers, waited for here (the interface would go on
// drawing meanwhile).
ClipboardSnapshot snapshot_of(X11Clipboard& clipboard) {
    auto answer = std::make_shared<std::promise<ClipboardSnapshot>>();
    std::future<ClipboardSnapshot> done = answer->get_future();
    clipboard.read_for_paste(
        [answer](ClipboardSnapshot snapshot) { answer->set_value(std::move(snapshot)); });
    if (done.wait_for(20s) != std::future_status::ready) {
        ADD_FAILURE() << "read_for_paste never answered";
        return {};
    }
    return done.get();
}

TEST_F(X11ClipboardTest, APasteOfOurOwnOfferTakesItsTextAndHtml) {
    auto clipboard = ours();
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(snapshot_of(*clipboard).holder, ClipboardHolder::Nobody);
    ASSERT_EQ(clipboard->offer("<p>7</p>", "7"), std::nullopt);
    const ClipboardSnapshot read = snapshot_of(*clipboard);
    EXPECT_EQ(read.holder, ClipboardHolder::Us);
    EXPECT_EQ(read.text.content, "7");
    EXPECT_EQ(read.html.content, "<p>7</p>");
}

TEST_F(X11ClipboardTest, APasteReadsAnotherProgramsTextAndHtml) {
    auto clipboard = ours();
    ASSERT_TRUE(clipboard);
    Peer peer(display());
    peer.own({{"text/html", "<p>pear</p>"}, {"UTF8_STRING", "pear"}});
    ClipboardSnapshot read = snapshot_of(*clipboard);
    EXPECT_EQ(read.holder, ClipboardHolder::OtherProgram);
    EXPECT_EQ(read.text.content, "pear") << read.text.refusal;
    EXPECT_EQ(read.html.content, "<p>pear</p>") << read.html.refusal;
    peer.own({{"UTF8_STRING", "plain"}});
    read = snapshot_of(*clipboard);
    EXPECT_EQ(read.text.content, "plain") << read.text.refusal;
    EXPECT_EQ(read.html.content, std::nullopt);
    EXPECT_EQ(read.html.refusal, "");
}

// The window library's connection holds the clipboard with a window other
// than the one it was recognised by (its hidden helper): none of its windows
// is asked, since only the thread that would be waiting answers them.
TEST_F(X11ClipboardTest, APasteNeverAsksTheProgramsOtherConnection) {
    X11ClipboardLimits limits;
    limits.step_timeout = 300ms;
    auto clipboard = ours(limits);
    ASSERT_TRUE(clipboard);
    xcb_connection_t* library = xcb_connect(display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(library), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(library)).data;
    const xcb_window_t shown = xcb_generate_id(library), helper = xcb_generate_id(library);
    for (const xcb_window_t w : {shown, helper})
        xcb_create_window(library, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(library, xcb_intern_atom(library, 0, 9, "CLIPBOARD"), nullptr);
    ASSERT_TRUE(atom);
    xcb_set_selection_owner(library, helper, atom->atom, XCB_CURRENT_TIME);
    std::free(xcb_get_selection_owner_reply(library, xcb_get_selection_owner(library, atom->atom),
                                            nullptr));
    std::free(atom);
    // Not yet recognised, it is another program that never answers.
    ClipboardSnapshot read = snapshot_of(*clipboard);
    EXPECT_EQ(read.holder, ClipboardHolder::OtherProgram);
    EXPECT_NE(read.text.refusal.find("did not answer"), std::string::npos) << read.text.refusal;
    clipboard->recognise_program_window(shown);
    read = snapshot_of(*clipboard);
    EXPECT_EQ(read.holder, ClipboardHolder::ProgramWindow);
    EXPECT_EQ(read.text.content, std::nullopt);
    EXPECT_EQ(read.text.refusal, "");
    EXPECT_EQ(clipboard->read_html().refusal, "");
    xcb_disconnect(library);
}

// An owner that never answers costs one step: after the text's read gave
// up, the HTML is not asked for.
TEST_F(X11ClipboardTest, APasteGivesUpOnASilentOwnerAfterOneStep) {
    X11ClipboardLimits limits;
    limits.step_timeout = 400ms;
    auto clipboard = ours(limits);
    ASSERT_TRUE(clipboard);
    Peer peer(display());
    peer.own({{"text/html", "<p>never</p>"}, {"UTF8_STRING", "never"}}, 1 << 20, false);
    const auto start = Clock::now();
    const ClipboardSnapshot read = snapshot_of(*clipboard);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(read.text.content, std::nullopt);
    EXPECT_EQ(read.html.content, std::nullopt);
    EXPECT_NE(read.html.refusal.find("did not answer within 400 ms"), std::string::npos)
        << read.html.refusal;
    EXPECT_GE(waited, 350ms);
    EXPECT_LT(waited, 750ms);
}

TEST_F(X11ClipboardTest, WithoutADisplayConnectSaysWhy) {
    const auto none = X11Clipboard::connect(":9999");
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().find(":9999"), std::string::npos);
    const auto empty = X11Clipboard::connect("");
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().find("DISPLAY"), std::string::npos);
}

// The variable DISPLAY set for a scope, and put back after it.
class DisplayVariable {
  public:
    explicit DisplayVariable(const char* value) {
        if (const char* old = std::getenv("DISPLAY")) kept_ = old;
        if (value)
            ::setenv("DISPLAY", value, 1);
        else
            ::unsetenv("DISPLAY");
    }
    ~DisplayVariable() {
        if (kept_)
            ::setenv("DISPLAY", kept_->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }
    DisplayVariable(const DisplayVariable&) = delete;
    DisplayVariable& operator=(const DisplayVariable&) = delete;

  private:
    std::optional<std::string> kept_;
};

// The first HTML a hook's read gives, asked again until one comes or 20 s
// pass. The hook waits one frame (8 ms) for the display's round trips and the
// owner's answers; on a loaded machine those can take longer, and the hook
// then gives nothing (the late answer is dropped). The pause between the
// asks lets the clipboard's thread finish the late read first.
std::optional<std::string> first_html_read(HostHooks& hooks) {
    const auto end = Clock::now() + 20s;
    std::optional<std::string> html = hooks.clipboard_get_html();
    while (!html && Clock::now() < end) {
        std::this_thread::sleep_for(20ms);
        html = hooks.clipboard_get_html();
    }
    return html;
}

// The program's own hooks: a copy offers HTML beside its text to other
// programs, and a paste reads theirs.
TEST_F(X11ClipboardTest, TheDesktopHooksOfferAndReadHtmlThroughTheDisplay) {
    const DisplayVariable variable(display().c_str());
    HostHooks hooks = desktop_host_hooks();
    EXPECT_EQ(hooks.clipboard_set_html("<table><tr><td>7</td></tr></table>", "7"), std::nullopt);
    Peer peer(display());
    EXPECT_EQ(peer.read("text/html"), "<table><tr><td>7</td></tr></table>");
    EXPECT_EQ(peer.read("UTF8_STRING"), "7");
    EXPECT_EQ(first_html_read(hooks), "<table><tr><td>7</td></tr></table>");
    peer.own({{"text/html", "<p>pasted</p>"}, {"UTF8_STRING", "pasted"}});
    EXPECT_EQ(first_html_read(hooks), "<p>pasted</p>");
    peer.own({{"UTF8_STRING", "text only"}});
    EXPECT_EQ(hooks.clipboard_get_html(), std::nullopt);
}

TEST(ClipboardHooks, WithoutADisplayTheHtmlCopySaysWhyAndThePasteHasNoHtml) {
    const DisplayVariable variable(nullptr);
    HostHooks hooks = desktop_host_hooks();
    const auto refused = hooks.clipboard_set_html("<b>x</b>", "x");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("not available"), std::string::npos) << *refused;
    EXPECT_NE(refused->find("DISPLAY"), std::string::npos) << *refused;
    EXPECT_EQ(hooks.clipboard_get_html(), std::nullopt);
}

TEST(SelectionText, WideHtmlIsDecodedAndTrailingNulsDropped) {
    struct Case {
        std::string bytes, utf8;
    };
    const Case cases[] = {
        {"<b>x</b>", "<b>x</b>"},
        {std::string("<b>x</b>\0", 9), "<b>x</b>"},
        {std::string("\xFF\xFE<\0b\0>\0", 8), "<b>"},
        {std::string("\xFE\xFF\0<\0i\0>", 8), "<i>"},
        // A surrogate pair, and a lone high surrogate.
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {std::string("\xFF\xFE\x3D\xD8<\0", 6), "\xEF\xBF\xBD<"},
        // UTF-16 without a mark, told by its NULs.
        {std::string("<\0p\0>\0\0\0", 8), "<p>"},
        {std::string("\0<\0p\0>", 6), "<p>"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(selection_text_utf8(c.bytes), c.utf8) << c.utf8;
}

}  // namespace
}  // namespace calvix::ui
