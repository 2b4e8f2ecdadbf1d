#pragma once

// What the program leaves for later, it leaves to the event loop: one thread, no timers of its
// own, so a call it queues (a lookup started once the call asking for it has returned, a click
// kept) waits in the loop's queue of posted events. A test that shows nothing came of an action
// lets that queue run past the action instead of waiting a while.

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>
#include <memory>

// Posts a call now and waits, at most `deadline_ms`, until it has run: the queue keeps its order,
// so by then every call and event posted before it has been delivered. False if it never ran.
inline bool posted_until_now_delivered(int deadline_ms = 10000) {
    const auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return *reached; }, deadline_ms);
}
