/* xprobe: small X11 probes for the side-by-side measurements (not part of the game).
 *
 *   xprobe launch CMD ARGS...   starts CMD; prints the milliseconds from the start to the first
 *                               top-level window mapped and to its first pixels painted, then
 *                               leaves CMD running and prints its pid
 *   xprobe click X Y            a left click at X,Y in the largest mapped top-level window
 *   xprobe wait-paint MS        waits until the largest top-level window's pixels stop changing
 *                               for MS milliseconds
 *   xprobe shot FILE.png        writes the largest top-level window's pixels as a PNG
 *   xprobe frames SECONDS       counts the frames the largest top-level window shows in that time
 *                               (bursts of damage at least 2 ms apart) and the pixels they changed
 *
 * Built by bench/peers/compare.sh with: cc -O2 xprobe.c -o xprobe -lX11 -lXext -lXdamage -lXfixes -lpng
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <poll.h>
#include <png.h>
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

/* A grid of samples of a window's pixels; the sample count in *n. */
static unsigned long *samples(Display *d, Window win, int x0, int y0, int w, int h, int *n) {
    XImage *img = XGetImage(d, win, x0, y0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    *n = 0;
    if (!img) return NULL;
    unsigned long *s = malloc(sizeof *s * (size_t)((w / 5 + 1) * (h / 7 + 1)));
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5) s[(*n)++] = XGetPixel(img, x, y);
    XDestroyImage(img);
    return s;
}

/* Pixels read through shared memory: the server copies them into a segment the probe maps
 * instead of sending them through the socket. The segment is made, attached and touched before
 * the launch, so a look at a 1280 x 720 window costs about a millisecond (XGetImage: 10 to 12 ms,
 * which the launch figure used to include). Not used where the server lacks MIT-SHM. */
typedef struct {
    XShmSegmentInfo shm;
    size_t bytes;
    int attached;
} ShmSegment;

static int shm_open_for_screen(Display *d, ShmSegment *g) {
    memset(g, 0, sizeof *g);
    if (getenv("XPROBE_NO_SHM") || !XShmQueryExtension(d)) return 0;
    const int scr = DefaultScreen(d);
    g->bytes = (size_t)DisplayWidth(d, scr) * (size_t)DisplayHeight(d, scr) * 4;
    g->shm.shmid = shmget(IPC_PRIVATE, g->bytes, IPC_CREAT | 0600);
    if (g->shm.shmid < 0) return 0;
    g->shm.shmaddr = shmat(g->shm.shmid, NULL, 0);
    shmctl(g->shm.shmid, IPC_RMID, NULL);
    if (g->shm.shmaddr == (char *)-1) return 0;
    memset(g->shm.shmaddr, 0, g->bytes);
    g->shm.readOnly = False;
    if (!XShmAttach(d, &g->shm)) return shmdt(g->shm.shmaddr), 0;
    /* One full-screen look, so the server has touched every page of the segment too. */
    XImage *img = XShmCreateImage(d, DefaultVisual(d, scr), (unsigned)DefaultDepth(d, scr), ZPixmap, g->shm.shmaddr,
                                  &g->shm, (unsigned)DisplayWidth(d, scr), (unsigned)DisplayHeight(d, scr));
    if (img) {
        XShmGetImage(d, DefaultRootWindow(d), img, 0, 0, AllPlanes);
        img->data = NULL;
        XDestroyImage(img);
    }
    XSync(d, False);
    g->attached = 1;
    return 1;
}

static void shm_close(Display *d, ShmSegment *g) {
    if (!g->attached) return;
    XShmDetach(d, &g->shm);
    XSync(d, False);
    shmdt(g->shm.shmaddr);
    g->attached = 0;
}

/* The same grid as samples(), from one look through the segment (NULL if it failed). */
static unsigned long *shm_samples(Display *d, Window win, ShmSegment *g, int w, int h, int *n) {
    *n = 0;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, win, &a)) return NULL;
    XImage *img = XShmCreateImage(d, a.visual, (unsigned)a.depth, ZPixmap, g->shm.shmaddr, &g->shm, (unsigned)w, (unsigned)h);
    if (!img) return NULL;
    unsigned long *s = NULL;
    if ((size_t)img->bytes_per_line * (size_t)h <= g->bytes && XShmGetImage(d, win, img, 0, 0, AllPlanes)) {
        s = malloc(sizeof *s * (size_t)((w / 5 + 1) * (h / 7 + 1)));
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 5) s[(*n)++] = XGetPixel(img, x, y);
    }
    img->data = NULL;
    XDestroyImage(img);
    return s;
}

/* A cheap digest of a window's pixels. */
static uint64_t digest(Display *d, Window win, int w, int h) {
    int n;
    unsigned long *s = samples(d, win, 0, 0, w, h, &n);
    uint64_t h64 = 1469598103934665603ull;
    for (int i = 0; i < n; ++i) h64 = (h64 ^ s[i]) * 1099511628211ull;
    free(s);
    return h64;
}

static int launch(char **argv) {
    Display *d = XOpenDisplay(NULL);
    if (!d) return fprintf(stderr, "xprobe: no display\n"), 1;
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XWindowAttributes ra;
    XGetWindowAttributes(d, root, &ra);
    const int before_w = ra.width, before_h = ra.height;
    XImage *before = XGetImage(d, root, 0, 0, (unsigned)before_w, (unsigned)before_h, AllPlanes, ZPixmap);
    if (!before) return fprintf(stderr, "xprobe: cannot read the screen\n"), 1;
    ShmSegment segment;
    const int use_shm = shm_open_for_screen(d, &segment);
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
        /* A program that cannot start, or ends without a window, fails the launch after a while
         * instead of leaving the probe waiting. Its own end is not enough to tell: a launcher may
         * hand over to a process of its own (kpat does) and end before the window is mapped. */
        if (!XPending(d)) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127)
                return fprintf(stderr, "xprobe: cannot start %s\n", argv[0]), 1;
            if (now_ms() - t0 > 20000) return fprintf(stderr, "xprobe: no window from %s in 20 s\n", argv[0]), 1;
            struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 100);
            continue;
        }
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
    int wx = 0, wy = 0;
    Window ignored;
    XTranslateCoordinates(d, mapped, root, 0, 0, &wx, &wy, &ignored);
    /* A window shows what lay under it until it paints (or its background colour): its first
     * frame is the first look that differs from the screen before the launch and is not one
     * flat colour. */
    double painted_at = 0;
    for (int i = 0; i < 40000 && !painted_at; ++i) {
        int n = 0, m = 0;
        unsigned long *now = use_shm ? shm_samples(d, mapped, &segment, a.width, a.height, &n)
                                     : samples(d, mapped, 0, 0, a.width, a.height, &n);
        const double at = now_ms();
        int differs = 0, flat = 1;
        for (int k = 0; k < n; ++k) {
            const int bx = wx + (k % ((a.width + 4) / 5)) * 5, by = wy + (k / ((a.width + 4) / 5)) * 7;
            const int inside = bx >= 0 && by >= 0 && bx < before_w && by < before_h;
            if (!inside || now[k] != XGetPixel(before, bx, by)) differs = 1;
            if (now[k] != now[0]) flat = 0;
        }
        (void)m;
        free(now);
        if (n > 0 && differs && !flat) painted_at = at;
        else usleep(200);
    }
    shm_close(d, &segment);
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

static int shot(const char *path) {
    Display *d = XOpenDisplay(NULL);
    if (!d) return fprintf(stderr, "xprobe: no display\n"), 1;
    int w = 0, h = 0;
    Window win = largest_window(d, &w, &h);
    if (!win) return fprintf(stderr, "xprobe: no window\n"), 1;
    XImage *img = XGetImage(d, win, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!img) return 1;
    FILE *f = fopen(path, "wb");
    if (!f) return 1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_bytep row = malloc((size_t)w * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            row[x * 3] = (p >> 16) & 255, row[x * 3 + 1] = (p >> 8) & 255, row[x * 3 + 2] = p & 255;
        }
        png_write_row(png, row);
    }
    png_write_end(png, NULL);
    png_destroy_write_struct(&png, &info);
    free(row);
    fclose(f);
    XDestroyImage(img);
    XCloseDisplay(d);
    return 0;
}

static int frames(double seconds) {
    Display *d = XOpenDisplay(NULL);
    if (!d) return fprintf(stderr, "xprobe: no display\n"), 1;
    int ev = 0, er = 0;
    if (!XDamageQueryExtension(d, &ev, &er)) return fprintf(stderr, "xprobe: no DAMAGE extension\n"), 1;
    int w = 0, h = 0;
    Window win = largest_window(d, &w, &h);
    if (!win) return fprintf(stderr, "xprobe: no window\n"), 1;
    /* Every rectangle drawn into the window or any of its children. */
    Damage dmg = XDamageCreate(d, win, XDamageReportRawRectangles);
    XSync(d, False);
    /* The server reports the whole window as damaged when the damage object is made: that is
       the probe's own start, not a frame of the program, so it is not counted. */
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    const double start = now_ms(), end = start + seconds * 1000;
    long count = 0;
    double last = -1e9, pixels = 0;
    while (now_ms() < end) {
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        if (!XPending(d) && poll(&p, 1, (int)(end - now_ms()) + 1) <= 0) continue;
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != ev + XDamageNotify) continue;
            const XDamageNotifyEvent *n = (const XDamageNotifyEvent *)&e;
            /* The server's own time of the drawing, not when this program got round to reading it. */
            const double at = (double)n->timestamp;
            if (at - last > 2.0) ++count;
            last = at;
            pixels += (double)n->area.width * n->area.height;
        }
    }
    printf("frames %ld\nshare %.4f\n", count, count ? pixels / count / ((double)w * h) : 0.0);
    XDamageDestroy(d, dmg);
    XCloseDisplay(d);
    return 0;
}

int main(int argc, char **argv) {
    if (argc == 3 && strcmp(argv[1], "frames") == 0) return frames(atof(argv[2]));
    if (argc == 3 && strcmp(argv[1], "shot") == 0) return shot(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "launch") == 0) return launch(argv + 2);
    if (argc == 4 && strcmp(argv[1], "click") == 0) return click(atoi(argv[2]), atoi(argv[3]));
    if (argc == 3 && strcmp(argv[1], "wait-paint") == 0) return wait_paint(atoi(argv[2]));
    fprintf(stderr, "usage: xprobe launch CMD... | click X Y | wait-paint MS\n");
    return 2;
}
