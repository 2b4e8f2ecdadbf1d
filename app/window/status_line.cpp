#include "app/window/status_line.h"

#include <QLabel>
#include <QStatusBar>

#include "app/accessibility/accessibility.h"

namespace {

constexpr const char* progress_name = "progress";

QLabel* progress_of(QStatusBar* status_line) {
    return status_line->findChild<QLabel*>(progress_name, Qt::FindDirectChildrenOnly);
}

}  // namespace

void set_up_status_line(QStatusBar* status_line) {
    // A permanent widget stays in view beside a message.
    auto* progress = new QLabel(status_line);
    progress->setObjectName(progress_name);
    status_line->addPermanentWidget(progress);
}

void show_progress(QStatusBar* status_line, const QString& message) {
    progress_of(status_line)->setText(message);
}

void show_message(QStatusBar* status_line, const QString& message) {
    progress_of(status_line)->clear();
    const bool again = status_line->currentMessage() == message;
    status_line->showMessage(message);
    if (again) accessibility::tell_name_again(status_line);
}
