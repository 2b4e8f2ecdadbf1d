#pragma once

#include <QApplication>

// Shows the busy cursor while a lookup holds the window still; restored however the handler ends.
struct busy_cursor {
    busy_cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy_cursor() { QApplication::restoreOverrideCursor(); }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};
