/* xprobe: small X11 probes for the side-by-side measurements (not part of the game).
 *
 *   xprobe launch CMD ARGS...   starts CMD; prints the milliseconds from the start to the first
 *                               top-level window mapped and to its first pixels painted, then
 *                               leaves CMD running and prints its pid
 *   xprobe click X Y            a left click at X,Y in the largest mapped top-level window
 *   xprobe wait-paint MS        waits until the largest top-level window's pixels stop changing
 *                               for MS milliseconds
 *
 * Built by bench/peers/compare.sh with: cc -O2 xprobe.c -o xprobe -lX11
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static int ignore_errors(Display *d, XErrorEvent *e) { (void)d; (void)e; return 0; }

/* The largest mapped child of the root window. */
static Window largest_window(Display *d, int *w, int *h) {
    Window root = DefaultRootWindow(d), r, p, *kids = NULL, best = 0;
    unsigned n = 0;
    long best_area = 0;
    if (!XQueryTree(d, root, &r, &p, &kids, &n)) return 0;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable || a.class != InputOutput) continue;
        if ((long)a.width * a.height > best_area) best_area = (long)a.width * a.height, best = kids[i], *w = a.width, *h = a.height;
    }
    if (kids) XFree(kids);
    return best;
}

/* A cheap digest of a window's pixels: a grid of samples. */
static uint64_t digest(Display *d, Window win, int w, int h) {
    XImage *img = XGetImage(d, win, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!img) return 0;
    uint64_t s = 1469598103934665603ull;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5) s = (s ^ XGetPixel(img, x, y)) * 1099511628211ull;
    XDestroyImage(img);
    return s;
}

static int launch(char **argv) {
    Display *d = XOpenDisplay(NULL);
    if (!d) return fprintf(stderr, "xprobe: no display\n"), 1;
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    const double t0 = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    Window mapped = 0;
    double mapped_at = 0;
    while (!mapped) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.event == root) {
            XWindowAttributes a;
            /* Skip tiny helper windows (tooltips, input-method windows). */
            if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width >= 200 && a.height >= 150) mapped = e.xmap.window, mapped_at = now_ms();
        }
    }
    XWindowAttributes a;
    XGetWindowAttributes(d, mapped, &a);
    /* A mapped window shows what lay under it (or its background) until it paints: its first
     * pixels are the first change of the digest after the map. */
    const uint64_t first = digest(d, mapped, a.width, a.height);
    double painted_at = 0;
    for (int i = 0; i < 20000 && !painted_at; ++i) {
        if (digest(d, mapped, a.width, a.height) != first) painted_at = now_ms();
        else usleep(200);
    }
    printf("mapped_ms %.1f\npainted_ms %.1f\npid %d\n", mapped_at - t0, painted_at ? painted_at - t0 : -1.0, (int)pid);
    XCloseDisplay(d);
    return 0;
}

static int click(int x, int y) {
    Display *d = XOpenDisplay(NULL);
    if (!d) return fprintf(stderr, "xprobe: no display\n"), 1;
    int w = 0, h = 0;
    Window win = largest_window(d, &w, &h);
    if (!win) return fprintf(stderr, "xprobe: no window\n"), 1;
    /* The deepest child under the point gets the click, as a real pointer's would. */
    Window target = win, child = 0;
    int cx = x, cy = y;
    for (int depth = 0; depth < 16; ++depth) {
        if (!XTranslateCoordinates(d, win, target, x, y, &cx, &cy, &child) || !child) break;
        target = child;
    }
    XTranslateCoordinates(d, win, target, x, y, &cx, &cy, &child);
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xbutton.display = d;
    e.xbutton.window = target;
    e.xbutton.root = DefaultRootWindow(d);
    e.xbutton.x = cx, e.xbutton.y = cy;
    e.xbutton.same_screen = True;
    e.xbutton.button = Button1;
    e.xbutton.time = CurrentTime;
    e.type = MotionNotify;
    XSendEvent(d, target, True, PointerMotionMask, &e);
    e.type = ButtonPress;
    XSendEvent(d, target, True, ButtonPressMask, &e);
    XFlush(d);
    usleep(30000);
    e.type = ButtonRelease;
    e.xbutton.state = Button1Mask;
    XSendEvent(d, target, True, ButtonReleaseMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}

static int wait_paint(int quiet_ms) {
    Display *d = XOpenDisplay(NULL);
    if (!d) return fprintf(stderr, "xprobe: no display\n"), 1;
    int w = 0, h = 0;
    Window win = largest_window(d, &w, &h);
    if (!win) return 1;
    uint64_t last = digest(d, win, w, h);
    double since = now_ms();
    while (now_ms() - since < quiet_ms) {
        usleep(20000);
        const uint64_t s = digest(d, win, w, h);
        if (s != last) last = s, since = now_ms();
    }
    XCloseDisplay(d);
    return 0;
}

int main(int argc, char **argv) {
    if (argc >= 3 && strcmp(argv[1], "launch") == 0) return launch(argv + 2);
    if (argc == 4 && strcmp(argv[1], "click") == 0) return click(atoi(argv[2]), atoi(argv[3]));
    if (argc == 3 && strcmp(argv[1], "wait-paint") == 0) return wait_paint(atoi(argv[2]));
    fprintf(stderr, "usage: xprobe launch CMD... | click X Y | wait-paint MS\n");
    return 2;
}
