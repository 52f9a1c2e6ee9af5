// A stand-in for a presentation program in its show mode: one window that
// asks the window manager for _NET_WM_STATE_FULLSCREEN, takes the focus when
// it is mapped, turns "slides" (changes its colour) on Next/Prior/Right/Left/
// space and logs every key and focus change with a monotonic time stamp, so a
// test can tell whether a key reached the show while other windows float
// above it.
//
//   slideshow --log FILE [--raise-on-key] [--no-fullscreen] [--unmanaged]
//
// --unmanaged: a window that bypasses the window manager (override-redirect),
// as some programs' own full-screen windows do: the server maps it on top of
// everything, and no focus comes to it.
//
// Log lines: "<monotonic µs> <event> ...", e.g.
//   123456 window 0x1200001
//   123789 focus-in
//   124001 key Next slide=2
// Build: g++ -O2 -o slideshow slideshow.cpp -lxcb

#include <xcb/xcb.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Where logLine writes. It stays stdout unless --log opens a file, and every line is flushed as it
// is written.
FILE *g_log = stdout;

// CLOCK_MONOTONIC does not jump when the wall clock is set, so stamps can be ordered and
// subtracted within one boot. For example, 2 s and 5000 ns give 2000005 µs.
long long nowMicroseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

// The format attribute lets the compiler check each call's arguments against its printf pattern.
void logLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes "<µs> <text>" and a newline, then flushes at once. A test reading the log while the show
// still runs therefore sees every event as soon as it happens.
void logLine(const char *format, ...)
{
    fprintf(g_log, "%lld ", nowMicroseconds());
    va_list args;
    va_start(args, format);
    vfprintf(g_log, format, args);
    va_end(args);
    fputc('\n', g_log);
    fflush(g_log);
}

// Interns the name and blocks on the reply. only_if_exists is 0, so the server creates the atom if
// needed, and a failed request yields XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

// The server's keyboard mapping, fetched once at start. It holds perCode keysyms for each keycode
// from first to the maximum keycode, flattened row after row into syms.
struct Keymap {
    xcb_keycode_t first = 0;
    int perCode = 0;
    std::vector<xcb_keysym_t> syms;

    void load(xcb_connection_t *c)
    {
        const xcb_setup_t *setup = xcb_get_setup(c);
        first = setup->min_keycode;
        auto *reply = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, first, setup->max_keycode - first + 1), nullptr);
        // On failure perCode stays 0 and syms stays empty, so symbol() returns 0 for every key and
        // keyName logs it as 0x0.
        if (!reply)
            return;
        perCode = reply->keysyms_per_keycode;
        xcb_keysym_t *data = xcb_get_keyboard_mapping_keysyms(reply);
        syms.assign(data, data + xcb_get_keyboard_mapping_keysyms_length(reply));
        free(reply);
    }

    xcb_keysym_t symbol(xcb_keycode_t code) const
    {
        // Only the first keysym of each row is used. A code below first turns negative and wraps
        // to a huge size_t, and any out-of-range index yields 0. For example, first 8, perCode 7
        // and code 10 give index 14.
        size_t index = size_t(code - first) * perCode;
        return index < syms.size() ? syms[index] : 0;
    }
};

// main compares these names, not keysyms, to decide how the slide moves, and the same names appear
// in the log.
std::string keyName(xcb_keysym_t sym)
{
    switch (sym) {
    case 0xff56: return "Next";
    case 0xff55: return "Prior";
    case 0xff53: return "Right";
    case 0xff51: return "Left";
    case 0xff1b: return "Escape";
    case 0xff0d: return "Return";
    case 0x0020: return "space";
    default: break;
    }
    // Keysyms 0x21 to 0x7e equal their printable ASCII characters and are logged as that
    // character. Anything else, including 0 from an unmapped key, is logged in hex.
    char buffer[32];
    if (sym >= 0x21 && sym <= 0x7e)
        snprintf(buffer, sizeof buffer, "%c", char(sym));
    else
        snprintf(buffer, sizeof buffer, "0x%x", unsigned(sym));
    return buffer;
}

// Distinct, flat colours so that screenshots tell the slides apart.
uint32_t slideColour(int slide)
{
    static const uint32_t colours[] = {0x202020, 0xc03030, 0x30a040, 0x3050c0, 0xd0a020, 0x8040a0};
    // The double modulo keeps negative slides in range. Slide -1 gives -1 % 6 = -1, then +6 and %6
    // give 5, so Prior from the first slide wraps to the last colour; slide 7 gives 1.
    return colours[(slide % 6 + 6) % 6];
}

} // namespace

int main(int argc, char **argv)
{
    bool fullscreenHint = true;
    bool raiseOnKey = false;
    bool unmanaged = false;
    // An unknown option, or --log given last with no file after it, falls to the usage message and
    // exit code 2.
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--log") && i + 1 < argc) {
            // Append mode keeps the lines of earlier runs that wrote to the same file.
            g_log = fopen(argv[++i], "a");
            if (!g_log) {
                perror("log");
                return 1;
            }
        } else if (!strcmp(argv[i], "--no-fullscreen")) {
            fullscreenHint = false;
        } else if (!strcmp(argv[i], "--raise-on-key")) {
            raiseOnKey = true;
        } else if (!strcmp(argv[i], "--unmanaged")) {
            unmanaged = true;
        } else {
            fprintf(stderr, "usage: %s --log FILE [--raise-on-key] [--no-fullscreen] [--unmanaged]\n", argv[0]);
            return 2;
        }
    }

    // A null display name means the DISPLAY environment variable. The window is then created on
    // the first screen listed in the setup.
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "cannot open display\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    Keymap keymap;
    keymap.load(c);

    xcb_window_t window = xcb_generate_id(c);
    // The value list must follow the mask bits in ascending order: background pixel, then
    // override-redirect (the unmanaged flag as 0 or 1), then the event mask.
    const uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK;
    const uint32_t values[] = {slideColour(0), unmanaged,
                               XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_EXPOSURE
                                   | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, mask,
                      values);

    const char title[] = "Slideshow stand-in";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 8,
                        sizeof title - 1, title);
    // sizeof counts the closing NUL, so both the instance and the class string in WM_CLASS end in
    // NUL. The titles above drop theirs with sizeof - 1.
    const char wmClass[] = "slideshow\0Slideshow";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);
    // WM_HINTS: flags = InputHint, input = True.
    const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    // The state is written before the window is mapped, which is when an EWMH window manager reads
    // a client's requested initial state.
    if (fullscreenHint) {
        const xcb_atom_t state = atom(c, "_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                            &state);
    }
    // Interned whether or not the hint was set, so _NET_WM_STATE notifications are logged in both
    // modes. The write above also produces one such event on this window itself.
    const xcb_atom_t netWmState = atom(c, "_NET_WM_STATE");

    // paint() reloads the foreground each time, so this initial value matters only until the first
    // paint.
    xcb_gcontext_t gc = xcb_generate_id(c);
    uint32_t gcValues[] = {slideColour(0)};
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND, gcValues);

    // The create and map requests are sent before the id is logged, so a test that reads the
    // "window" line finds a window already requested.
    xcb_map_window(c, window);
    xcb_flush(c);
    logLine("window 0x%x", window);

    int slide = 0;
    // Captures slide by reference and fills a screen-sized rectangle in the current colour. It
    // then flushes, so the new slide shows without waiting for the next event.
    auto paint = [&] {
        uint32_t colour[] = {slideColour(slide)};
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, colour);
        xcb_rectangle_t all = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
        xcb_poly_fill_rectangle(c, window, gc, 1, &all);
        xcb_flush(c);
    };

    // xcb_wait_for_event returns null once the connection fails or closes, which ends the loop and
    // the program with status 0.
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        // Masking with 0x7f drops the bit set on events sent with SendEvent, so synthetic events
        // are handled like real ones.
        switch (event->response_type & 0x7f) {
        case XCB_EXPOSE:
            // Only the last Expose of a run (count 0) repaints, because paint() fills the whole
            // window anyway.
            if (reinterpret_cast<xcb_expose_event_t *>(event)->count == 0)
                paint();
            break;
        case XCB_KEY_PRESS: {
            auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
            const std::string name = keyName(keymap.symbol(key->detail));
            // Every key is logged and repaints, even one such as Escape that leaves slide
            // unchanged.
            if (name == "Next" || name == "Right" || name == "space")
                ++slide;
            else if (name == "Prior" || name == "Left")
                --slide;
            logLine("key %s slide=%d", name.c_str(), slide);
            paint();
            // With --raise-on-key the window asks to be stacked above its siblings after each key,
            // so a test can see whether floating windows stay above it.
            if (raiseOnKey) {
                const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
                xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
                xcb_flush(c);
            }
            break;
        }
        case XCB_FOCUS_IN:
            // mode is logged as the raw X focus mode number.
            logLine("focus-in mode=%d", reinterpret_cast<xcb_focus_in_event_t *>(event)->mode);
            break;
        case XCB_FOCUS_OUT:
            logLine("focus-out mode=%d", reinterpret_cast<xcb_focus_out_event_t *>(event)->mode);
            break;
        case XCB_MAP_NOTIFY:
            logLine("mapped");
            break;
        case XCB_CONFIGURE_NOTIFY: {
            auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            // The logged size and position show whether the window ended up covering the screen.
            logLine("configure %dx%d+%d+%d", configure->width, configure->height, configure->x, configure->y);
            break;
        }
        case XCB_PROPERTY_NOTIFY:
            if (reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == netWmState)
                logLine("net-wm-state-changed");
            break;
        default:
            break;
        }
        // Each event is a malloc'd buffer that the caller owns and must free.
        free(event);
    }
    return 0;
}
