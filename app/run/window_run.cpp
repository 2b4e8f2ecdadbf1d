#include "app/run/window_run.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTreeWidget>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/event_hook.h"
#include "app/run/private/window_still.h"
#include "app/window/main_window.h"
#include "app/window/status_line.h"
#include "net/http/web_request.h"

namespace {

const window_run* the_run = nullptr;

// What a person does with the mouse, keyboard, pen, touch or drag and drop.
bool is_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::Gesture:
        case QEvent::NativeGesture:
            return true;
        default:
            return false;
    }
}

// Decides each event that reaches any object of the program during the run: true drops it.
bool take_during_run(window_run& run, QObject* target, QEvent* event,
                     Qt::MouseButtons& held_at_start) {
    if (event->type() == QEvent::Close && target == run.w.window.get()) {
        run.stop_asked = run.close_asked = true;
        event->ignore();  // the window stays until the run has ended, and then closes
        return true;
    }
    if (!is_input(event->type())) return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape)
        run.stop_asked = true;
    // A button that was down when the run began is let up, so that the control it pressed is
    // not left thinking it is still held; the release chooses nothing (a button held down was
    // let up when the run began, so its release does not click it).
    if (event->type() == QEvent::MouseButtonRelease) {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        if (held_at_start & button) {
            if (target->isWidgetType()) held_at_start &= ~button;
            return false;
        }
    }
    return true;
}

// How often the window is served while the network keeps it waiting: once per wait on the
// sockets at most, which is often enough that it never looks hung, and no more often, since a
// turn repaints what changed and the network is the one waited for.
constexpr auto turn_every = net::wait_slice;

// Everything the window system has sent is handled, input through the gate, and what it changed
// of the window is put back.
void take_turn(window_run& run) {
    const window_still still = window_as_it_is(run.w);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    put_back(run.w, still);
    run.last_turn = std::chrono::steady_clock::now();
}

// Called between two waits on the network: when a turn is due, the window is served, and
// screen readers hear of the run as it goes on. Returns whether the run goes on.
bool serve_window(window_run& run) {
    if (std::chrono::steady_clock::now() - run.last_turn >= turn_every) take_turn(run);
    run.announcements.going_on(run.w.status_line);
    return !run.stop_asked;
}

// Up without a click: a release sees the button is not down and clicks nothing.
void let_buttons_up(const main_window& w) {
    for (QAbstractButton* button : w.window->findChildren<QAbstractButton*>())
        if (button->isDown()) button->setDown(false);
}

}  // namespace

window_run::window_run(main_window& window)
    : w(window),
      results_selection(window.treeview->selectionMode()),
      accounts_selection(window.treeview1->selectionMode()) {
    // Every handler asks run_in_progress first; a second run here is a fault of the program's.
    if (the_run != nullptr) throw std::logic_error("a run began inside another");
    input_gate = std::make_unique<application_gate>(
        [this, held = QGuiApplication::mouseButtons()](QObject* target, QEvent* event) mutable {
            return take_during_run(*this, target, event, held);
        });
    site = lookup::site_for_run(w.lookup_settings, [this] { return serve_window(*this); });
    // Last, once nothing can throw: the destructor, which undoes these, runs only after.
    let_buttons_up(w);
    // A screen reader's choice of a row is refused by the tables themselves.
    w.treeview->setSelectionMode(QAbstractItemView::NoSelection);
    w.treeview1->setSelectionMode(QAbstractItemView::NoSelection);
    the_run = this;
}

window_run::~window_run() {
    input_gate.reset();
    w.treeview->setSelectionMode(results_selection);
    w.treeview1->setSelectionMode(accounts_selection);
    the_run = nullptr;
    if (close_asked) w.window->close();
}

bool run_in_progress() { return the_run != nullptr; }

void report_outcome(window_run& run, const QString& message) {
    const auto not_before = run.announcements.outcome_not_before();
    while (std::chrono::steady_clock::now() < not_before) {
        take_turn(run);
        std::this_thread::sleep_for(turn_every);
    }
    show_message(run.w.status_line, message);
    run.announcements.outcome(run.w.status_line, message);
}
