#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quill {

// What threads that work beside the main thread must have done on it (a
// window shown, a message box): they hand it over and wait, and the main
// thread does it when it comes to Serve, in the order handed over.
class MainThreadErrands {
 public:
  // A worker that may hand errands over starts; Serve waits for it to end.
  void WorkerStarts();
  void WorkerEnds();

  // From a worker (never from the main thread, which would wait for itself):
  // runs `errand` on the main thread and returns once it ran.
  void Run(const std::function<void()>& errand);

  // On the main thread: runs what is handed over until every worker has ended.
  void Serve();

 private:
  struct Errand {
    const std::function<void()>* run;
    bool done = false;
  };
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Errand*> waiting_;
  int workers_ = 0;
};

}  // namespace quill
