// Tabbed to from no control (at start the window itself has the focus), Orca 48, whose focus is
// then the window, finds the drop-down focused while it handles the Tab, takes it for the focus
// without a word and then drops the focus event as old news. It speaks the focused control again
// on a name change that is news to it, so the drop-down tells its name once more, after the
// focus; where Orca heard the focus, the name is old news. Orca 43 speaks that focus and drops a
// drop-down's name changes. Can go once the Orca in use speaks a focus that came with the Tab.
#include <QApplication>
#include <QComboBox>
#include <QMetaObject>

#include "app/accessibility/accessibility.h"
#include "app/accessibility/private/drop_down_name_again.h"

namespace accessibility {

void tell_name_after_first_focus(QComboBox* combo) {
    QObject::connect(qApp, &QApplication::focusChanged, combo, [combo](QWidget* old, QWidget* now) {
        if (now != combo || (old != nullptr && (old->focusPolicy() & Qt::TabFocus) != 0)) return;
        QMetaObject::invokeMethod(
            combo,
            [combo] {
                if (combo->hasFocus()) tell_name_again(combo);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace accessibility
