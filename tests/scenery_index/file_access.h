// Root passes every file permission check; the tests of unreadable files
// and read-only databases need the checks.  While a WithoutFileOverride
// lives, this thread runs without the capabilities that bypass them
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so permissions hold for root as
// for anyone; they are restored at the end.
#ifndef SCENERY_INDEX_TESTS_FILE_ACCESS_H
#define SCENERY_INDEX_TESTS_FILE_ACCESS_H

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace library_test {

class WithoutFileOverride {
 public:
  WithoutFileOverride() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed_ = syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~WithoutFileOverride() {
    if (changed_) syscall(SYS_capset, &header_, saved_);
  }
  // False when permissions may still be bypassed (root, and the system
  // refused to drop the capabilities): tests of them must be skipped.
  bool holds() const { return changed_ || geteuid() != 0; }

  WithoutFileOverride(const WithoutFileOverride&) = delete;
  WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool changed_ = false;
};

}  // namespace library_test

#endif
