#pragma once

#include <QAccessible>
#include <QObject>

// The accessible interface a screen reader's bridge finds for the object; one is always expected.
inline QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
    if (a == nullptr) qFatal("no accessible interface");
    return a;
}
