// Waits until a region of the X screen shows something new and prints when.
//
//   xwait X Y WIDTH HEIGHT MIN_NEW_COLOURS [CHANGED_PERCENT]
//
// Prints "ready" once it has counted the distinct colours the region shows
// now, then "shown <ms since the epoch>" as soon as the region has at least
// MIN_NEW_COLOURS more. With CHANGED_PERCENT it then keeps that picture and
// prints "changed <ms since the epoch>" once at least that share of the
// region's pixels differ from it.
//
// The region is read again only when the X server reports drawing in it
// (the DAMAGE extension), so the watcher takes no CPU from the program being
// timed while nothing is drawn; polling every few milliseconds cost a sixth
// of a core. Servers without the extension are polled.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct {
  Display* display;
  Window root;
  int x, y, w, h;
  int damage_event;  // -1 without the DAMAGE extension
} Watch;

static void print_time(const char* word) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  printf("%s %.1f\n", word, (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6);
  fflush(stdout);
}

static XImage* read_region(const Watch* watch) {
  return XGetImage(watch->display, watch->root, watch->x, watch->y, (unsigned)watch->w, (unsigned)watch->h, AllPlanes,
                   ZPixmap);
}

// Blocks until something may have been drawn in the region: a damage report
// that touches it, or a short pause where the server cannot report damage.
static void wait_for_drawing(const Watch* watch) {
  if (watch->damage_event < 0) {
    const struct timespec pause = {0, 2 * 1000 * 1000};
    nanosleep(&pause, NULL);
    return;
  }
  for (;;) {
    XEvent event;
    XNextEvent(watch->display, &event);
    if (event.type != watch->damage_event + XDamageNotify) continue;
    const XRectangle* area = &((XDamageNotifyEvent*)&event)->area;
    bool touches = area->x < watch->x + watch->w && area->x + area->width > watch->x && area->y < watch->y + watch->h &&
                   area->y + area->height > watch->y;
    if (!touches) continue;
    // One reading for the burst of reports a single drawing produces.
    while (XPending(watch->display)) XNextEvent(watch->display, &event);
    return;
  }
}

static int count_colours(const Watch* watch, uint32_t* seen, size_t slots) {
  XImage* image = read_region(watch);
  if (!image) return -1;
  memset(seen, 0, slots * sizeof *seen);
  int distinct = 0;
  for (int row = 0; row < watch->h; row++) {
    for (int col = 0; col < watch->w; col++) {
      // Open addressing over the 24-bit colour plus one, so 0 means empty.
      uint32_t colour = (uint32_t)(XGetPixel(image, col, row) & 0xffffff) + 1;
      size_t slot = (colour * 2654435761u) & (slots - 1);
      while (seen[slot] && seen[slot] != colour) slot = (slot + 1) & (slots - 1);
      if (!seen[slot]) {
        seen[slot] = colour;
        distinct++;
      }
    }
  }
  XDestroyImage(image);
  return distinct;
}

// How many of the region's pixels differ from `before`, or -1.
static long count_changed(const Watch* watch, XImage* before) {
  XImage* now = read_region(watch);
  if (!now) return -1;
  long differing = 0;
  for (int row = 0; row < watch->h; row++) {
    for (int col = 0; col < watch->w; col++) {
      if ((XGetPixel(now, col, row) & 0xffffff) != (XGetPixel(before, col, row) & 0xffffff)) differing++;
    }
  }
  XDestroyImage(now);
  return differing;
}

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    fprintf(stderr, "usage: xwait X Y WIDTH HEIGHT MIN_NEW_COLOURS [CHANGED_PERCENT]\n");
    return 2;
  }
  Watch watch = {.x = atoi(argv[1]), .y = atoi(argv[2]), .w = atoi(argv[3]), .h = atoi(argv[4]), .damage_event = -1};
  int extra = atoi(argv[5]);
  int changed_percent = argc == 7 ? atoi(argv[6]) : 0;
  if (changed_percent < 0 || changed_percent > 100) {
    fprintf(stderr, "xwait: CHANGED_PERCENT must be between 0 and 100\n");
    return 2;
  }
  if (watch.w <= 0 || watch.h <= 0 || watch.w * watch.h > 1 << 20) {
    fprintf(stderr, "xwait: the region must hold between 1 and 1048576 pixels\n");
    return 2;
  }
  watch.display = XOpenDisplay(NULL);
  if (!watch.display) {
    fprintf(stderr, "xwait: no X display\n");
    return 1;
  }
  watch.root = DefaultRootWindow(watch.display);
  int damage_error;
  if (XDamageQueryExtension(watch.display, &watch.damage_event, &damage_error)) {
    // Subscribed before the first reading, so no drawing falls in between.
    XDamageCreate(watch.display, watch.root, XDamageReportRawRectangles);
    XSync(watch.display, False);
  } else {
    watch.damage_event = -1;
  }
  size_t slots = 1;
  while (slots < (size_t)watch.w * watch.h * 2) slots <<= 1;
  uint32_t* seen = malloc(slots * sizeof *seen);
  int baseline = seen ? count_colours(&watch, seen, slots) : -1;
  if (baseline < 0) {
    fprintf(stderr, "xwait: cannot read the screen\n");
    return 1;
  }
  printf("ready %d\n", baseline);
  fflush(stdout);
  for (;;) {
    wait_for_drawing(&watch);
    int now = count_colours(&watch, seen, slots);
    if (now < 0) {
      fprintf(stderr, "xwait: cannot read the screen\n");
      return 1;
    }
    if (now >= baseline + extra) break;
  }
  print_time("shown");
  if (!changed_percent) return 0;
  XImage* shown = read_region(&watch);
  long needed = (long)watch.w * watch.h * changed_percent / 100;
  if (needed < 1) needed = 1;
  for (long differing = 0; differing < needed;) {
    wait_for_drawing(&watch);
    differing = shown ? count_changed(&watch, shown) : -1;
    if (differing < 0) {
      fprintf(stderr, "xwait: cannot read the screen\n");
      return 1;
    }
  }
  print_time("changed");
  return 0;
}
