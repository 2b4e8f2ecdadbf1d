#include "app/utf8_text.h"

#include <QByteArray>
#include <QStringDecoder>

QString from_utf8(std::string_view utf8) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string to_utf8(const QString& text) {
    // Encoding writes no byte-order mark of its own and keeps every U+FEFF of the text.
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
