#pragma once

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
