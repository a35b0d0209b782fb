#include "app/MainThreadErrands.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quill {
namespace {

// Two workers hand errands over, the second only after the first's errand
// ran: both run on the main thread, in the order handed over, and Serve ends
// once both workers have.
TEST(MainThreadErrandsTest, ErrandsRunOnTheServingThreadInTheirOrderUntilTheWorkersEnd) {
  MainThreadErrands errands;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::string> ran;
  std::vector<std::thread::id> ranOn;
  const auto errand = [&](const char* name) {
    return [&, name] {
      ran.emplace_back(name);
      ranOn.push_back(std::this_thread::get_id());
    };
  };
  std::thread second;
  errands.WorkerStarts();
  std::thread first([&] {
    errands.Run(errand("first"));
    // A worker that starts another keeps Serve going until that one ends.
    errands.WorkerStarts();
    second = std::thread([&] {
      errands.Run(errand("second"));
      errands.Run(errand("third"));
      errands.WorkerEnds();
    });
    errands.WorkerEnds();
  });

  errands.Serve();
  first.join();
  second.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, mainThread));
}

TEST(MainThreadErrandsTest, ServeWithoutWorkersReturnsAtOnce) {
  MainThreadErrands errands;
  errands.Serve();
  errands.WorkerStarts();
  std::thread worker([&] { errands.WorkerEnds(); });
  errands.Serve();
  worker.join();
}

}  // namespace
}  // namespace quill
