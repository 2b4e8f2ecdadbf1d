#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>

// Runs a function for every event of one type that reaches a widget, before the widget sees it
// (for a resize, the new size is already in place). Qt lets an object watch another's events only
// through an event filter, so this is that object: a child of the watched one, living as long.
struct event_hook : QObject {
    event_hook(QObject* watched, QEvent::Type type, std::function<void()> run)
        : QObject(watched), type_(type), run_(std::move(run)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) run_();
        return false;
    }

    QEvent::Type type_;
    std::function<void()> run_;
};

// Shows every event that reaches a widget to a function before the widget sees it; where the
// function returns true, the widget never sees the event. A child of the watched object.
struct event_gate : QObject {
    event_gate(QObject* watched, std::function<bool(QEvent*)> take)
        : QObject(watched), take_(std::move(take)) {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override { return take_(event); }

    std::function<bool(QEvent*)> take_;
};

// Shows every event that reaches any object of the program, and the object it is for, to a
// function before that object sees it; where the function returns true, the object never sees
// the event. Watches for as long as it lives.
struct application_gate : QObject {
    explicit application_gate(std::function<bool(QObject*, QEvent*)> take)
        : take_(std::move(take)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* target, QEvent* event) override { return take_(target, event); }

    std::function<bool(QObject*, QEvent*)> take_;
};
