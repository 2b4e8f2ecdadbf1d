#include "app/focus_first.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Holds a field's focus-in event back and posts a copy of it, which reaches the field after
// Qt has told the accessibility bridge of the new focus. A copy that arrives after the focus
// has already gone elsewhere is dropped, since the field has had its focus-out event by then.
struct deferred_focus_in : QObject {
    explicit deferred_focus_in(QLineEdit* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        if (event == posted_) {
            posted_ = nullptr;
            return !field_->hasFocus();
        }
        if (posted_ == nullptr) {
            auto* copy =
                new QFocusEvent(QEvent::FocusIn, static_cast<QFocusEvent*>(event)->reason());
            posted_ = copy;
            QCoreApplication::postEvent(field_, copy);
        }
        return true;
    }

    QLineEdit* field_;
    const QEvent* posted_ = nullptr;  // the copy on its way, which Qt owns
};

}  // namespace

void tell_focus_before_caret(QLineEdit* field) { new deferred_focus_in(field); }
