#pragma once

// The program's no-GUI mode (boxes printed instead of shown) set for as
// long as the object lives, the earlier mode back after it: a test that
// depends on either mode says so, whatever tests ran before it in the
// process.

#include "app/message_helpers.h"

namespace didevod::test {

class ScopedNoGuiMode {
public:
    explicit ScopedNoGuiMode(bool noGui) : earlier_(IsNoGuiMode()) { SetNoGuiMode(noGui); }
    ~ScopedNoGuiMode() { SetNoGuiMode(earlier_); }
    ScopedNoGuiMode(const ScopedNoGuiMode&) = delete;
    ScopedNoGuiMode& operator=(const ScopedNoGuiMode&) = delete;

private:
    bool earlier_;
};

}  // namespace didevod::test
