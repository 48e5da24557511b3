// Waits until a region of the X screen shows something new and prints when.
//
//   xwait X Y WIDTH HEIGHT MIN_NEW_COLOURS [CHANGED_PERCENT]
//
// Prints "ready" once it has counted the distinct colours the region shows
// now, then "shown <ms since the epoch>" as soon as the region has at least
// MIN_NEW_COLOURS more. With CHANGED_PERCENT it then keeps that picture and
// prints "changed <ms since the epoch>" once at least that share of the
// region's pixels differ from it. Polls with XGetImage on the region alone,
// so the watching costs next to nothing next to the program being timed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void print_time(const char* word) {
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  printf("%s %.1f\n", word, (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6);
  fflush(stdout);
}

static const struct timespec kPause = {0, 2 * 1000 * 1000};

// Waits until at least `percent` of the region's pixels differ from `before`.
static int wait_for_change(Display* display, Window root, int x, int y, int w, int h, XImage* before, int percent) {
  long needed = (long)w * h * percent / 100;
  for (;;) {
    XImage* now = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!now) return 1;
    long differing = 0;
    for (int row = 0; row < h; row++) {
      for (int col = 0; col < w; col++) {
        if ((XGetPixel(now, col, row) & 0xffffff) != (XGetPixel(before, col, row) & 0xffffff)) differing++;
      }
    }
    XDestroyImage(now);
    if (differing >= needed && needed > 0) return 0;
    nanosleep(&kPause, NULL);
  }
}

static int count_colours(Display* display, Window root, int x, int y, int w, int h, uint32_t* seen, size_t slots) {
  XImage* image = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return -1;
  memset(seen, 0, slots * sizeof *seen);
  int distinct = 0;
  for (int row = 0; row < h; row++) {
    for (int col = 0; col < w; col++) {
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

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    fprintf(stderr, "usage: xwait X Y WIDTH HEIGHT MIN_NEW_COLOURS [CHANGED_PERCENT]\n");
    return 2;
  }
  int x = atoi(argv[1]), y = atoi(argv[2]), w = atoi(argv[3]), h = atoi(argv[4]), extra = atoi(argv[5]);
  int changed_percent = argc == 7 ? atoi(argv[6]) : 0;
  if (changed_percent < 0 || changed_percent > 100) {
    fprintf(stderr, "xwait: CHANGED_PERCENT must be between 0 and 100\n");
    return 2;
  }
  if (w <= 0 || h <= 0 || w * h > 1 << 20) {
    fprintf(stderr, "xwait: the region must hold between 1 and 1048576 pixels\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xwait: no X display\n");
    return 1;
  }
  Window root = DefaultRootWindow(display);
  size_t slots = 1;
  while (slots < (size_t)w * h * 2) slots <<= 1;
  uint32_t* seen = malloc(slots * sizeof *seen);
  int baseline = count_colours(display, root, x, y, w, h, seen, slots);
  if (!seen || baseline < 0) {
    fprintf(stderr, "xwait: cannot read the screen\n");
    return 1;
  }
  printf("ready %d\n", baseline);
  fflush(stdout);
  for (;;) {
    int now = count_colours(display, root, x, y, w, h, seen, slots);
    if (now >= baseline + extra) break;
    nanosleep(&kPause, NULL);
  }
  print_time("shown");
  if (!changed_percent) return 0;
  XImage* shown = XGetImage(display, root, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!shown || wait_for_change(display, root, x, y, w, h, shown, changed_percent)) {
    fprintf(stderr, "xwait: cannot read the screen\n");
    return 1;
  }
  print_time("changed");
  return 0;
}
