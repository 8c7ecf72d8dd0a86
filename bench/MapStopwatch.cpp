// Times a program as its user sees it: from its start to the moment the X
// server maps its first top-level window, to the end of the first burst of
// drawing into that window, its resident memory a while later, and its close
// from an Esc key press to the process's exit.
//
//   map_stopwatch [--settle-ms N] [--quiet-ms N] [--no-close] program [arguments...]
//
// prints "map_ms=<ms> painted_ms=<ms> rss_kb=<kB> close_ms=<ms>", the first
// two from the start of the process. The map is a MapNotify event on the root
// window (SubstructureNotifyMask, selected before the program starts), so no
// polling delay hides anything. A window counts when its _NET_WM_PID names the
// program, or when it carries no pid at all. Drawing is seen through the
// DAMAGE extension: every top-level window gets a damage object when it is
// created, and the burst ends at the last damage event before --quiet-ms
// (default 150) pass without one. The memory is read --settle-ms (default
// 1000) after the map. Then the window gets the input focus, and an Esc press
// and release are sent through XTEST; the close is the time from sending them
// to the process's exit. With --no-close the program is killed instead and
// close_ms is 0.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kGiveUpMs = 60000;

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

/// The _NET_WM_PID of `window`, or 0 when it has none.
long WindowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    long pid = 0;
    if (reply && xcb_get_property_value_length(reply) >= 4)
        pid = long(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
    std::free(reply);
    return pid;
}

/// The key code that gives the Escape key sym, or 0.
xcb_keycode_t EscapeKeycode(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int code = 0; code < count && !found; ++code) {
            for (int column = 0; column < reply->keysyms_per_keycode; ++column) {
                if (syms[code * reply->keysyms_per_keycode + column] == 0xff1b) { // XK_Escape
                    found = xcb_keycode_t(setup->min_keycode + code);
                    break;
                }
            }
        }
    }
    std::free(reply);
    return found;
}

void Stop(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

/// Waits up to `timeoutMs` for `child` to end; true when it has.
bool AwaitExit(pid_t child, int timeoutMs)
{
    const int handle = int(syscall(SYS_pidfd_open, child, 0));
    if (handle >= 0) {
        pollfd exited{handle, POLLIN, 0};
        poll(&exited, 1, timeoutMs);
        close(handle);
    }
    return waitpid(child, nullptr, WNOHANG) == child;
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    int settleMs = 1000;
    int quietMs = 150;
    bool closeByEsc = true;
    while (first < argc && std::strncmp(argv[first], "--", 2) == 0) {
        if (std::strcmp(argv[first], "--no-close") == 0) {
            closeByEsc = false;
            first += 1;
        } else if (first + 1 < argc && std::strcmp(argv[first], "--settle-ms") == 0) {
            settleMs = std::atoi(argv[first + 1]);
            first += 2;
        } else if (first + 1 < argc && std::strcmp(argv[first], "--quiet-ms") == 0) {
            quietMs = std::atoi(argv[first + 1]);
            first += 2;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--settle-ms N] [--quiet-ms N] [--no-close] program [arguments...]\n", argv[0]);
        return 2;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "map_stopwatch: cannot connect to the X server (DISPLAY)\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "map_stopwatch: the X server has no DAMAGE extension\n");
        return 2;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const uint8_t damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::fprintf(stderr, "map_stopwatch: cannot watch the root window (error %d)\n", error->error_code);
        return 2;
    }
    const xcb_keycode_t escape = EscapeKeycode(connection);
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID"); // a round trip: the mask is in force

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "map_stopwatch: cannot start %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    xcb_window_t window = XCB_WINDOW_NONE;
    double mapped = -1;
    double lastDamage = -1;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    // Until the map, then until the first burst of drawing has gone quiet.
    for (;;) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            const double now = NowMs();
            if (mapped >= 0 && lastDamage >= 0 && now - lastDamage >= quietMs)
                break;
            if (xcb_connection_has_error(connection) || now - start > kGiveUpMs
                || waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "map_stopwatch: %s %s\n", argv[first],
                             mapped < 0 ? "showed no window" : "drew nothing into its window");
                Stop(child);
                return 1;
            }
            const int wait = lastDamage >= 0 ? int(quietMs - (now - lastDamage)) + 1 : 100;
            poll(&watch, 1, wait);
            continue;
        }
        const double at = NowMs();
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (created->parent == root && !created->override_redirect)
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY && mapped < 0) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if (map->event == root && !map->override_redirect) {
                const long pid = WindowPid(connection, map->window, pidAtom);
                if (pid == 0 || pid == child) {
                    mapped = at;
                    window = map->window;
                }
            }
        } else if (type == damageNotify && mapped >= 0) {
            const auto *drawn = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (drawn->drawable == window)
                lastDamage = at;
        }
        std::free(event);
    }

    const double settled = mapped + settleMs - NowMs();
    if (settled > 0)
        usleep(useconds_t(settled * 1000));
    const long rss = ResidentKb(child);

    double closed = 0;
    if (closeByEsc && escape) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        usleep(100 * 1000); // the focus change and its repaint are not part of the close
        const double pressed = NowMs();
        xcb_test_fake_input(connection, XCB_KEY_PRESS, escape, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, escape, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_flush(connection);
        if (!AwaitExit(child, 10000)) {
            std::fprintf(stderr, "map_stopwatch: %s did not close on Esc\n", argv[first]);
            Stop(child);
            return 1;
        }
        closed = NowMs() - pressed;
    } else {
        if (closeByEsc)
            std::fprintf(stderr, "map_stopwatch: no key gives Escape; the close is not timed\n");
        Stop(child);
    }
    xcb_disconnect(connection);
    std::printf("map_ms=%.2f painted_ms=%.2f rss_kb=%ld close_ms=%.2f\n", mapped - start, lastDamage - start, rss,
                closed);
    return 0;
}
