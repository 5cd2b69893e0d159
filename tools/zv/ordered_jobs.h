#pragma once
// One job per input run on several threads, with the jobs' results taken on the calling
// thread in the order of the inputs, as they come: the earliest unfinished input's results
// stream through, the others are held in memory up to a limit each, beyond which their job
// waits for its turn. With one thread the jobs run on the calling thread, one after the
// other, and every result is taken as soon as it is given.

#include <condition_variable>
#include <cstddef>
#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zv::tool {

template <typename Item>
class OrderedJobs {
 public:
  // Where a job gives its results; `weight` counts toward the limit (bytes, say).
  class Sink {
   public:
    void Put(Item item, size_t weight) { jobs_->Put(index_, std::move(item), weight); }

   private:
    friend class OrderedJobs;
    Sink(OrderedJobs* jobs, size_t index) : jobs_(jobs), index_(index) {}
    OrderedJobs* jobs_;
    size_t index_;
  };
  using Job = std::function<void(size_t input, Sink& sink)>;
  // Takes results of one input; false stops everything (jobs under way are told through
  // Sink::Put returning at once, and should end soon by their own means).
  using Take = std::function<bool(size_t input, std::vector<Item>& items)>;
  // The input's job has ended, having raised `error` or not. False stops everything.
  using Finish = std::function<bool(size_t input, std::exception_ptr error)>;

  OrderedJobs(size_t inputs, unsigned threads, size_t limit, Job job, Take take, Finish finish)
      : inputs_(inputs), threads_(threads < 1 ? 1 : threads), limit_(limit), job_(std::move(job)),
        take_(std::move(take)), finish_(std::move(finish)), slots_(inputs) {}

  // Runs every job; answers false when a Take or Finish stopped them.
  bool Run() {
    if (threads_ == 1 || inputs_ < 2) return RunHere();
    std::vector<std::thread> workers;
    const size_t count = std::min<size_t>(threads_, inputs_);
    for (size_t t = 0; t < count; ++t) workers.emplace_back([this] { Work(); });
    bool ok = true;
    for (size_t i = 0; i < inputs_ && ok; ++i) ok = Drain(i);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& w : workers) w.join();
    return ok;
  }

 private:
  struct Slot {
    std::vector<Item> items;
    size_t weight = 0;
    bool done = false;
    std::exception_ptr error;
  };

  bool RunHere() {
    direct_ = true;
    for (size_t i = 0; i < inputs_; ++i) {
      const std::exception_ptr error = RunJob(i);
      if (stop_ || !finish_(i, error)) return false;
    }
    return true;
  }

  std::exception_ptr RunJob(size_t index) {
    Sink sink(this, index);
    try {
      job_(index, sink);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  void Put(size_t index, Item item, size_t weight) {
    if (direct_) {
      if (stop_) return;
      std::vector<Item> one;
      one.push_back(std::move(item));
      if (!take_(index, one)) stop_ = true;
      return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_) return;
    Slot& slot = slots_[index];
    slot.items.push_back(std::move(item));
    slot.weight += weight;
    changed_.notify_all();
    changed_.wait(lock, [&] { return stop_ || slot.weight <= limit_; });
  }

  void Work() {
    for (;;) {
      size_t index;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_ || next_ >= inputs_) return;
        index = next_++;
      }
      const std::exception_ptr error = RunJob(index);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slots_[index].done = true;
        slots_[index].error = error;
      }
      changed_.notify_all();
    }
  }

  // Takes input i's results until its job has ended.
  bool Drain(size_t i) {
    Slot& slot = slots_[i];
    for (;;) {
      std::vector<Item> items;
      bool done;
      std::exception_ptr error;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return slot.done || !slot.items.empty(); });
        items.swap(slot.items);
        slot.weight = 0;
        done = slot.done;
        error = slot.error;
      }
      changed_.notify_all();
      if (!items.empty() && !take_(i, items)) return Stop();
      if (done) return finish_(i, error) || Stop();
    }
  }

  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    return false;
  }

  const size_t inputs_;
  const unsigned threads_;
  const size_t limit_;
  Job job_;
  Take take_;
  Finish finish_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t next_ = 0;
  bool stop_ = false;
  bool direct_ = false;
};

}  // namespace zv::tool
