// Times a program from its start to the moment the X server maps its first
// top-level window, then reads its resident memory a while later.
//
//   map_stopwatch [--settle-ms N] program [arguments...]
//
// prints "map_ms=<milliseconds> rss_kb=<kilobytes>". The map is seen as a
// MapNotify event on the root window (SubstructureNotifyMask, selected before
// the program starts), so no polling delay hides anything. A window counts
// when its _NET_WM_PID names the program, or when it carries no pid at all.
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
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

void Stop(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    int settleMs = 1000;
    if (argc > 2 && std::strcmp(argv[1], "--settle-ms") == 0) {
        settleMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--settle-ms N] program [arguments...]\n", argv[0]);
        return 2;
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "map_stopwatch: cannot connect to the X server (DISPLAY)\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t *error =
        xcb_request_check(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::fprintf(stderr, "map_stopwatch: cannot watch the root window (error %d)\n", error->error_code);
        return 2;
    }
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");   // a round trip: the mask is in force

    const double start = NowMs();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "map_stopwatch: cannot start %s: %s\n", argv[first], std::strerror(errno));
        _exit(127);
    }

    double mapped = -1;
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (mapped < 0) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection) || NowMs() - start > 60000
                || waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "map_stopwatch: %s showed no window\n", argv[first]);
                Stop(child);
                return 1;
            }
            poll(&watch, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const double at = NowMs();
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            const long pid = WindowPid(connection, map->window, pidAtom);
            if (map->event == root && !map->override_redirect && (pid == 0 || pid == child))
                mapped = at;
        }
        std::free(event);
    }

    usleep(useconds_t(settleMs) * 1000);
    const long rss = ResidentKb(child);
    Stop(child);
    xcb_disconnect(connection);
    std::printf("map_ms=%.2f rss_kb=%ld\n", mapped - start, rss);
    return 0;
}
