// Drives the real desktop program under an X server and times it from the
// outside, the way a person meets it (bench/desktop runs it):
//
//   quillstash-bench-desktop [--keys TEXT] [--settle MS] -- PROGRAM [ARGUMENT...]
//
// Starts PROGRAM and takes the time until its library list shows painted rows;
// with --keys, opens the search window (Ctrl+F), types TEXT a key at a time and
// takes, for each key, the time from the key to the first change of the
// field's pixels ("echo_ms") and to the first change of the result list's or
// the preview's pixels ("key_ms", left out for a key that changes neither
// within a second); then asks the main window to close
// (WM_DELETE_WINDOW, as a window manager's close box does) and takes the time
// until the process has ended. Prints "start_ms", "echo_ms" (one per key),
// "key_ms" (one per key that changed what the search shows), "close_ms" and
// the process's peak resident memory "maxrss_kib".
//
// Pixels are read with XGetImage from the server, so a time counts only what
// the program has put on the screen; the poll's own cost (one small image
// read) bounds the resolution, and is printed as "poll_ms".
//
//   quillstash-bench-desktop --write-sync FILE...
//
// The yardstick of the close: writes each file's bytes (read beforehand, not
// timed) into a new file beside it, syncs it and removes it; prints "write_ms".
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "quillstash-bench-desktop: %s\n", what);
  std::exit(1);
}

struct Rect {
  int x, y, width, height;
};

// The program's windows as its layout places them (96-DPI pixels, scale 1).
constexpr Rect kLibraryRows{12, 58, 220, 60};     // the first rows of the library list
constexpr Rect kSearchField{101, 6, 300, 18};     // the search field's text
constexpr Rect kSearchResults{6, 52, 628, 90};    // the result rows below the header
constexpr Rect kSearchPreview{6, 152, 628, 120};  // the top of the preview

class XServer {
 public:
  XServer() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) Fail("cannot open the display");
    // A window that goes away between two requests is no reason to stop.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) Fail("no XTEST extension");
  }
  ~XServer() { XCloseDisplay(display_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // A viewable top-level window of that exact title; 0 when there is none.
  Window FindWindow(std::string_view title) {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display_, root, &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = count; i-- > 0 && found == 0;) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
          attributes.map_state != IsViewable) {
        continue;
      }
      char* name = nullptr;
      if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
        if (title == name) found = children[i];
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  Window WaitForWindow(std::string_view title, double timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
      if (const Window window = FindWindow(title)) return window;
      if (MillisecondsSince(start) > timeoutMs) return 0;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }

  // The rectangle's pixels as bytes; empty when the window is gone.
  std::string Pixels(Window window, const Rect& rect) {
    XImage* image = XGetImage(display_, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) *
                                       static_cast<std::size_t>(image->height));
    XDestroyImage(image);
    return bytes;
  }

  // Whether the rectangle shows text on a light ground: a window not yet
  // painted reads back black, or as whatever stood there before.
  bool ShowsText(Window window, const Rect& rect) {
    XImage* image = XGetImage(display_, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    int dark = 0;
    int light = 0;
    for (int y = 0; y < rect.height; ++y) {
      for (int x = 0; x < rect.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const unsigned long sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
        if (sum < 3 * 96) ++dark;
        if (sum > 3 * 224) ++light;
      }
    }
    XDestroyImage(image);
    return dark > 50 && light > rect.width * rect.height / 2;
  }

  void Focus(Window window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }

  void Key(KeySym symbol, bool withControl = false) {
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    if (withControl) XTestFakeKeyEvent(display_, control, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    if (withControl) XTestFakeKeyEvent(display_, control, False, CurrentTime);
    XSync(display_, False);
  }

  void AskToClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

KeySym SymbolOf(char c) {
  if (c == ' ') return XK_space;
  const char text[2] = {c, '\0'};
  return XStringToKeysym(text);
}

// What the search shows: the first result rows and the top of the preview.
// The field is read apart: the program lets the typed character paint while
// it looks for more typing, before the search.
std::string ResultPixels(XServer& screen, Window window) {
  return screen.Pixels(window, kSearchResults) + screen.Pixels(window, kSearchPreview);
}

// The milliseconds from a key until the field showed it and until the
// results or the preview changed; -1 for what did not change within the
// timeout (a space after a word changes no result).
struct KeyTimes {
  double echo = -1;
  double results = -1;
};

KeyTimes WaitForChange(XServer& screen, Window window, const std::string& fieldBefore,
                       const std::string& resultsBefore, Clock::time_point start,
                       double timeoutMs) {
  KeyTimes times;
  while (times.results < 0 && MillisecondsSince(start) <= timeoutMs) {
    if (times.echo < 0 && screen.Pixels(window, kSearchField) != fieldBefore) {
      times.echo = MillisecondsSince(start);
    }
    if (ResultPixels(screen, window) != resultsBefore) times.results = MillisecondsSince(start);
  }
  return times;
}

// Waits until the results and the preview have not changed for `quietMs` (the
// field is left out: its caret blinks).
void WaitUntilQuiet(XServer& screen, Window window, double quietMs) {
  std::string last = screen.Pixels(window, kSearchResults) + screen.Pixels(window, kSearchPreview);
  auto since = Clock::now();
  while (MillisecondsSince(since) < quietMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::string now = screen.Pixels(window, kSearchResults) + screen.Pixels(window, kSearchPreview);
    if (now != last) {
      last = std::move(now);
      since = Clock::now();
    }
  }
}

int WriteAndSync(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) Fail("cannot read a file");
    files.emplace_back(std::string(argv[i]) + ".bench-copy",
                       std::string(std::istreambuf_iterator<char>(in), {}));
  }
  const auto start = Clock::now();
  for (const auto& [path, bytes] : files) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) Fail("cannot create the copy");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote <= 0) Fail("cannot write the copy");
      done += static_cast<std::size_t>(wrote);
    }
    if (::fsync(fd) != 0) Fail("cannot sync the copy");
    ::close(fd);
  }
  std::printf("write_ms %.2f\n", MillisecondsSince(start));
  for (const auto& file : files) ::unlink(file.first.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--write-sync") == 0) return WriteAndSync(argc, argv);
  std::string keys;
  double settleMs = 400;
  int first = 1;
  for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
    if (std::strcmp(argv[first], "--keys") == 0 && first + 1 < argc) {
      keys = argv[++first];
    } else if (std::strcmp(argv[first], "--settle") == 0 && first + 1 < argc) {
      settleMs = std::atof(argv[++first]);
    } else {
      Fail("usage: quillstash-bench-desktop [--keys TEXT] [--settle MS] -- PROGRAM [ARGUMENT...]");
    }
  }
  if (first + 1 >= argc) Fail("no program given");

  XServer screen;
  const auto started = Clock::now();
  const pid_t child = ::fork();
  if (child < 0) Fail("cannot start the program");
  if (child == 0) {
    ::execv(argv[first + 1], argv + first + 1);
    std::perror(argv[first + 1]);
    ::_exit(127);
  }

  const Window main = screen.WaitForWindow("Quillstash", 60000);
  if (main == 0) Fail("the main window did not appear");
  while (!screen.ShowsText(main, kLibraryRows)) {
    if (MillisecondsSince(started) > 60000) Fail("the library list was not painted");
  }
  std::printf("start_ms %.1f\n", MillisecondsSince(started));

  if (!keys.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(settleMs)));
    screen.Focus(main);
    screen.Key(XK_f, /*withControl=*/true);
    const Window search = screen.WaitForWindow("Suchen", 10000);
    if (search == 0) Fail("the search window did not appear");
    screen.Focus(search);
    WaitUntilQuiet(screen, search, settleMs);
    const auto pollStart = Clock::now();
    const int polls = 20;
    for (int i = 0; i < polls; ++i) {
      (void)screen.Pixels(search, kSearchField);
      (void)ResultPixels(screen, search);
    }
    std::printf("poll_ms %.2f\n", MillisecondsSince(pollStart) / polls);
    for (const char c : keys) {
      const std::string field = screen.Pixels(search, kSearchField);
      const std::string results = ResultPixels(screen, search);
      const auto pressed = Clock::now();
      screen.Key(SymbolOf(c));
      const KeyTimes times = WaitForChange(screen, search, field, results, pressed, 1000);
      const char shown = c == ' ' ? '_' : c;
      std::printf("echo_ms %c %.2f\n", shown, times.echo);
      // A key that changed no result has no time to the results.
      if (times.results >= 0) std::printf("key_ms %c %.2f\n", shown, times.results);
      WaitUntilQuiet(screen, search, settleMs);
    }
  }

  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(settleMs)));
  const auto closing = Clock::now();
  screen.AskToClose(main);
  int status = 0;
  struct rusage usage {};
  if (::wait4(child, &status, 0, &usage) < 0) Fail("lost the program");
  std::printf("close_ms %.1f\n", MillisecondsSince(closing));
  std::printf("maxrss_kib %ld\n", usage.ru_maxrss);
  std::fflush(stdout);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
