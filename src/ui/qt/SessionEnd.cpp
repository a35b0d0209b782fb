#include "ui/qt/SessionEnd.h"

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace quill {
namespace {

// A signal handler may do next to nothing; writing a byte into a pipe is one
// of the things it may, and Qt's loop hears the pipe.
int signalPipe[2] = {-1, -1};

void OnSessionEndSignal(int) {
  const char byte = 1;
  (void)::write(signalPipe[1], &byte, 1);
}

}  // namespace

void CloseOnSessionEnd(std::function<void()> requestClose) {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier =
      new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [requestClose = std::move(requestClose)] {
                     char bytes[16];
                     while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
                     }
                     requestClose();
                   });
  struct sigaction action {};
  action.sa_handler = OnSessionEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace quill
