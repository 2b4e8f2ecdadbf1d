#include "app/run/start_after_call.h"

#include <QMainWindow>
#include <QMetaObject>
#include <memory>

#include "app/run/window_run.h"
#include "app/window/main_window.h"

std::function<void()> start_after_call(main_window& w, void (*handler)(main_window&)) {
    main_window* const at = &w;
    auto waiting = std::make_shared<bool>(false);
    return [at, handler, waiting] {
        if (run_in_progress() || *waiting) return;
        *waiting = true;
        QMetaObject::invokeMethod(
            at->window.get(),
            [at, handler, waiting] {
                *waiting = false;
                handler(*at);
            },
            Qt::QueuedConnection);
    };
}
