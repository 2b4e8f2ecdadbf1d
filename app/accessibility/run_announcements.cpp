// When and how urgently readers are told of a run: the whole of the window's announcement policy.
#include <QWidget>

#include "app/accessibility/accessibility.h"
#include "app/accessibility/private/announcement.h"
#include "app/accessibility/private/announcement_sending.h"

namespace accessibility {

void announce_news(QWidget* source, const QString& message) {
    send_announcement(source, message, politeness::polite);
}

// On Windows Qt raises an assertive announcement with NotificationProcessing_ImportantAll, which
// readers are not to drop for the polite start before it (NotificationProcessing_All).
void announce_outcome(QWidget* source, const QString& message) {
    send_announcement(source, message, politeness::assertive);
}

void run_announcements::began(const QString& message) { start_message = message; }

void run_announcements::going_on(QWidget* source) {
    if (start_announced_at || !has_begun()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - run_began < start_after) return;
    announce_news(source, start_message);
    start_announced_at = now;
}

std::chrono::steady_clock::time_point run_announcements::outcome_not_before() const {
    return start_announced_at ? *start_announced_at + apart : run_began;
}

void run_announcements::outcome(QWidget* source, const QString& message) const {
    announce_outcome(source, message);
}

}  // namespace accessibility
