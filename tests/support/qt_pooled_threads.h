#pragma once
// Qt paints large areas and converts large images on the threads of its
// global pool, handing each piece over under locks of its own, which the
// thread sanitizer cannot see (Qt is not built with it): all that work looks
// unsynchronised, and Qt's unexported functions leave no name to list it by.
// Those threads run Qt's code only: no code of ours starts work on a Qt
// pool (the test qt_pool_left_to_qt fails if any does). In the
// thread-sanitizer build the test application starts them all at once, each
// told to ignore its own memory accesses until it ends, and keeps them for
// good, so that the pool never makes another; races of every other thread
// stay reported. A program that ends its pool as it quits ends those ignores
// with the threads, before the sanitizer checks that a finished thread left
// none on.

#include "plot/thread_handover.h"

#if defined(__SANITIZE_THREAD__)
#include <QThreadPool>

#include <latch>
#include <memory>
#endif

namespace didevod::test {

inline void IgnoreQtPooledThreads()
{
#if defined(__SANITIZE_THREAD__)
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    // Every task holds its thread until all have one, so each runs on a thread of its own.
    auto allStarted = std::make_shared<std::latch>(threads + 1);
    for (int i = 0; i < threads; ++i) {
        pool->start([allStarted] {
            thread_local const ThreadAccessesUnseen unseen;
            allStarted->arrive_and_wait();
        });
    }
    allStarted->arrive_and_wait();
#endif
}

}  // namespace didevod::test
