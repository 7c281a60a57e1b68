/*
 * Reads typed values out of the box and converts between JSON texts and maps or lists. Each reader
 * answers unusable content with a default or an empty result, so no parse error reaches the
 * caller.
 */
#include "providers/box_werte.h"

#include <cmath>

namespace kulisso {

bool boxBool(const BoxImpl& b, const char* key, bool def) { return b.get(key).toBool(def); }

QString boxText(const BoxImpl& b, const char* key, const QString& def) {
    const QuelmValue v = b.get(key);
    const QuelmText* t = v.getIf<QuelmText>();
    return t ? t->toQString() : def;
}

double boxReal(const BoxImpl& b, const char* key, double def) { return b.get(key).toDouble(def); }

int64_t boxGanz(const BoxImpl& b, const char* key, int64_t def) {
    const QuelmValue v = b.get(key);
    if (const qint64* i = v.getIf<qint64>()) return *i;
    // 2.9 gives 2 and -2.9 gives -2. Infinity and NaN have no integer value and give the default.
    if (const double* d = v.getIf<double>()) return std::isfinite(*d) ? jsonTruncated(*d) : def;
    return def;
}

QString jsonAlsText(const Json& v) { return v.is_string() ? qText(v) : QString::fromStdString(v.dump()); }

std::optional<OrdMap<QString>> textMapAusJson(const QString& text) {
    try {
        const Json o = Json::parse(text.toStdString());
        if (!o.is_object()) return std::nullopt;
        OrdMap<QString> m;
        // Values need not be texts: the number 3 becomes "3" and null becomes "null".
        for (auto it = o.begin(); it != o.end(); ++it) m.insert(QString::fromStdString(it.key()), jsonAlsText(it.value()));
        return m;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QList<Json> objektListeAus(const QuelmValue& v) {
    const QuelmText* t = v.getIf<QuelmText>();
    if (!t) return {};
    try {
        Json a = Json::parse(t->utf8().constData(), t->utf8().constData() + t->utf8().size());
        if (!a.is_array()) return {};
        QList<Json> r;
        for (Json& e : a) {
            // One wrong element discards the whole list, including the objects already collected.
            if (!e.is_object()) return {};
            r.append(std::move(e));
        }
        return r;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace kulisso

namespace kulisso {

QString textMapAlsJson(const OrdMap<QString>& m) {
    // Starting from an object makes an empty map come out as "{}"; a default Json value would give
    // "null".
    Json o = Json::object();
    for (const auto& [k, v] : m) o[k.toStdString()] = jText(v);
    return QString::fromStdString(o.dump());
}

}  // namespace kulisso
