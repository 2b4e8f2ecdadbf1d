#include "app/run/status_messages.h"

namespace {

QString prefix(lookup_kind kind) {
    switch (kind) {
        case lookup_kind::character_search:
            return QStringLiteral("캐릭터 검색");
        case lookup_kind::account_of_character:
            return QStringLiteral("계정 찾기");
        case lookup_kind::account_listing:
            return QStringLiteral("계정 조회");
    }
    return {};
}

QString reason_text(lookup_kind kind, const net::failure& why) {
    using net::failure_reason;
    switch (why.reason) {
        case failure_reason::could_not_connect:
            return QStringLiteral("서버에 연결할 수 없습니다.");
        case failure_reason::timed_out:
            return QStringLiteral("서버가 제때 응답하지 않았습니다.");
        case failure_reason::certificate_not_trusted:
            return QStringLiteral("서버의 인증서를 신뢰할 수 없습니다.");
        case failure_reason::too_many_redirects:
            return QStringLiteral("서버가 너무 여러 번 다른 주소로 보냈습니다.");
        case failure_reason::redirect_refused:
            return QStringLiteral("서버가 허용되지 않는 주소로 보냈습니다.");
        case failure_reason::body_too_large:
            return QStringLiteral("서버의 응답이 너무 큽니다.");
        case failure_reason::transfer_broken:
            return QStringLiteral("응답을 받는 중에 연결이 끊겼습니다.");
        case failure_reason::unreadable_page:
            return kind == lookup_kind::account_of_character
                       ? QStringLiteral("이 캐릭터의 계정을 찾지 못했습니다.")
                       : QStringLiteral("페이지를 읽을 수 없습니다 (필요한 항목이 없습니다).");
        case failure_reason::stopped:
            return QStringLiteral("중지했습니다.");
    }
    return {};
}

QString reason_text(const lookup::failure& why) {
    switch (why.reason) {
        case lookup::failure_reason::no_match:
            return QStringLiteral("일치하는 캐릭터가 없습니다.");
        case lookup::failure_reason::http_status:
            return QStringLiteral("서버가 오류 상태 %1을(를) 보냈습니다.").arg(why.status);
    }
    return {};
}

QString failed(lookup_kind kind, const QString& reason) {
    return QStringLiteral("%1 실패: %2").arg(prefix(kind), reason);
}

}  // namespace

QString start_status(lookup_kind kind) {
    switch (kind) {
        case lookup_kind::character_search:
            return QStringLiteral("캐릭터 검색 중…");
        case lookup_kind::account_of_character:
            return QStringLiteral("계정 찾는 중…");
        case lookup_kind::account_listing:
            return QStringLiteral("계정 조회 중…");
    }
    return {};
}

QString guild_pages_status(std::size_t read, std::size_t needed) {
    return QStringLiteral("길드 페이지 %1/%2").arg(read).arg(needed);
}

QString success_status(lookup_kind kind, std::size_t rows) {
    return QStringLiteral("%1: 캐릭터 %2명을 찾았습니다.").arg(prefix(kind)).arg(rows);
}

QString failure_status(lookup_kind kind, const lookup::failure& why) {
    // A search that found nobody ended as it should: it says so without calling it a failure.
    if (why.reason == lookup::failure_reason::no_match)
        return QStringLiteral("%1: %2").arg(prefix(kind), reason_text(why));
    return failed(kind, reason_text(why));
}

QString failure_status(lookup_kind kind, const net::failure& why) {
    // Stopped by the user, which is no failure of the site's.
    if (why.reason == net::failure_reason::stopped)
        return QStringLiteral("%1: %2").arg(prefix(kind), reason_text(kind, why));
    return failed(kind, reason_text(kind, why));
}

QString unexpected_failure_status(lookup_kind kind) {
    return failed(kind, QStringLiteral("알 수 없는 오류가 났습니다."));
}
