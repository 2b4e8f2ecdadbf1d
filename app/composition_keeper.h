#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

// Keeps the Hangul syllable that an input method is still composing in a field, and commits it
// when Return is pressed or the field loses focus (to the search button, say). Desktop input
// methods commit it themselves as QInputMethod::commit() asks, and then this finds nothing left
// to do; where the platform has no input method to ask, Qt would drop the syllable instead.
struct composition_keeper : QObject {
    explicit composition_keeper(QLineEdit* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::InputMethod:
                composing_ = static_cast<QInputMethodEvent*>(event)->preeditString();
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) commit();
                break;
            }
            case QEvent::FocusOut:
                commit();
                break;
            default:
                break;
        }
        return false;
    }

    void commit() {
        if (composing_.isEmpty()) return;
        QInputMethodEvent done;
        done.setCommitString(std::exchange(composing_, {}));
        QCoreApplication::sendEvent(field_, &done);
    }

    QLineEdit* field_;
    QString composing_;  // as the field shows it, not yet part of its text
};
