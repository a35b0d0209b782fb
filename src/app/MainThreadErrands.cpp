#include "app/MainThreadErrands.h"

namespace quill {

void MainThreadErrands::WorkerStarts() {
  const std::lock_guard lock(mutex_);
  ++workers_;
}

void MainThreadErrands::WorkerEnds() {
  {
    const std::lock_guard lock(mutex_);
    --workers_;
  }
  changed_.notify_all();
}

void MainThreadErrands::Run(const std::function<void()>& errand) {
  Errand handed{&errand};
  std::unique_lock lock(mutex_);
  waiting_.push_back(&handed);
  changed_.notify_all();
  changed_.wait(lock, [&handed] { return handed.done; });
}

void MainThreadErrands::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !waiting_.empty() || workers_ == 0; });
    if (waiting_.empty()) return;
    Errand* errand = waiting_.front();
    waiting_.pop_front();
    // The errand may take long (a modal message box) and must not hold the
    // workers that only report their end meanwhile.
    lock.unlock();
    (*errand->run)();
    lock.lock();
    errand->done = true;
    changed_.notify_all();
  }
}

}  // namespace quill
