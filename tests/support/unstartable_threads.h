#pragma once
// While it lives, no thread started with the default attributes can start:
// their stack is made larger than any address space. A limit on the address
// space would not do: the C library keeps the stacks of ended threads and
// gives one to a new thread without asking the system for memory, so after
// other threads have come and gone a new one would still start.

#include <gtest/gtest.h>

#include <cstddef>

#include <pthread.h>

namespace didevod::test {

class UnstartableThreads {
public:
    UnstartableThreads()
    {
        EXPECT_EQ(pthread_getattr_default_np(&usual_), 0);
        pthread_attr_t impossible;
        EXPECT_EQ(pthread_attr_init(&impossible), 0);
        EXPECT_EQ(pthread_attr_setstacksize(&impossible, std::size_t{1} << 60), 0);
        EXPECT_EQ(pthread_setattr_default_np(&impossible), 0);
        pthread_attr_destroy(&impossible);
    }
    ~UnstartableThreads()
    {
        pthread_setattr_default_np(&usual_);
        pthread_attr_destroy(&usual_);
    }
    UnstartableThreads(const UnstartableThreads&) = delete;
    UnstartableThreads& operator=(const UnstartableThreads&) = delete;

private:
    pthread_attr_t usual_{};
};

}  // namespace didevod::test
