#pragma once

// Every check of a case noted as it is made, so that a failure tells all that differs at once, not
// only the first: where several ways into the window each may have acted, which did is the point.

#include <QDebug>
#include <QString>
#include <QStringList>

struct findings {
    QStringList differ;

    void expect(bool holds, const QString& what) {
        if (!holds) differ << what;
    }
    template <typename T>
    void expect_equal(const T& seen, const T& expected, const QString& what) {
        if (seen != expected)
            differ << QStringLiteral("%1:\n      saw      %2\n      expected %3")
                          .arg(what, shown(seen), shown(expected));
    }
    // Prints every check that differs (Qt Test cuts a failure's own message short) and says
    // whether none did.
    bool all_held() const {
        for (const QString& what : differ) qWarning("differs: %s", qPrintable(what));
        return differ.isEmpty();
    }
    QString summary() const {
        return QStringLiteral("%1 check(s) differ, each printed above").arg(differ.size());
    }

  private:
    static QString shown(const QString& s) { return '"' + s + '"'; }
    static QString shown(const QStringList& l) { return "[" + l.join("\n               ") + "]"; }
    static QString shown(int n) { return QString::number(n); }
};
