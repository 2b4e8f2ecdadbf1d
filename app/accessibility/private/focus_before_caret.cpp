// Readers hear that a text field has the focus before they hear of its caret and selection. Qt
// tells them of the focus only after the field has handled its focus-in event, which places the
// caret and, when tabbed into, selects the text; Orca 43, hearing of the caret first, took
// the field for focused already and said nothing of it (an empty field was not spoken at all).
// Needed on every Qt so far (Orca 48 was heard with it in place); can go once Qt tells of a
// field's focus before its caret.
#include "app/accessibility/private/focus_before_caret.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace accessibility {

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

}  // namespace accessibility
