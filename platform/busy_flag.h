#pragma once
// BusyFlag: holds a bool flag true for the life of the guard and false again on every way
// out of the scope, so a re-entrant call (from a yield hook, a log write inside a log
// write) can see that the work is under way and refuse it.

namespace zv::platform {

class BusyFlag {
 public:
  explicit BusyFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyFlag() { flag_ = false; }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace zv::platform
