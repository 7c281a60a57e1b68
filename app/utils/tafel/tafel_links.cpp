/*
 * Completes typed links, decides which ones may be opened, and keeps the replaceable opener in a
 * single static object that the getter and the setter share.
 */
#include "utils/tafel/tafel_links.h"

#include <QRegularExpression>
#include <QUrl>

namespace kulisso {

QString kostenAdresse(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression schema(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    if (t.isEmpty() || schema.match(t).hasMatch()) return t;
    return QStringLiteral("https://") + t;
}

bool haendlerLinkOeffenbar(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString schema = url.scheme().toLower();
    // A mailto link has no host; its recipient stands in the path, so that is what must not be
    // empty.
    if (schema == u"mailto") return !url.path().isEmpty();
    return (schema == u"http" || schema == u"https") && !url.host().isEmpty();
}

namespace {

TafelOeffner& oeffner() {
    static TafelOeffner o;
    return o;
}

}  // namespace

const TafelOeffner& tafelOeffnen() { return oeffner(); }

void setTafelOeffnen(TafelOeffner o) { oeffner() = std::move(o); }

}  // namespace kulisso
