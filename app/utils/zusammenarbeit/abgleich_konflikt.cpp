#include "utils/zusammenarbeit/abgleich_konflikt.h"

#include "l10n/app_localizations.h"
#include "models/probe.h"

namespace kulisso {

namespace {

const Json* konfliktListe(const Json& map, const char* key) {
    if (!map.is_object()) return nullptr;
    const auto it = map.find(key);
    return it != map.end() && it->is_array() ? &*it : nullptr;
}

std::string konfliktTextFeld(const Json& rec, const char* key) {
    if (!rec.is_object()) return {};
    const auto it = rec.find(key);
    return it != rec.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json* konfliktDatensatz(const Json* liste, const std::string& id) {
    if (!liste) return nullptr;
    for (const Json& e : *liste)
        if (e.is_object() && konfliktTextFeld(e, "id") == id) return &e;
    return nullptr;
}

QString konfliktWert(const Json& v, bool kurz) {
    QString t = v.is_null() ? tr2(QStringLiteral("(leer)"), QStringLiteral("(empty)"))
                : v.is_string() ? QString::fromStdString(v.get<std::string>())
                                : QString::fromStdString(v.dump());
    if (kurz && t.size() > 80) t = t.left(79) + QChar(0x2026);
    return tr2(QStringLiteral("„"), QStringLiteral("“")) + t + tr2(QStringLiteral("“"), QStringLiteral("”"));
}

QString konfliktFeldName(const std::string& feld) {
    static const std::pair<const char*, std::pair<const char*, const char*>> namen[] = {
        {"title", {"Titel", "title"}}, {"num", {"Nummer", "number"}}, {"notes", {"Notizen", "notes"}},
        {"text", {"Text", "text"}},    {"name", {"Name", "name"}},    {"status", {"Status", "status"}}};
    for (const auto& [k, n] : namen)
        if (feld == k) return tr2(QString::fromUtf8(n.first), QString::fromUtf8(n.second));
    return QString::fromStdString(feld);
}

// "Cue 12 „Auftritt“", "Szene „Eins“", or the list and what names the record.
QString konfliktWas(const MergeKonflikt& k, const Json& ergebnis) {
    const Json* szenen = konfliktListe(ergebnis, "scenes");
    const QString auf = tr2(QStringLiteral("„"), QStringLiteral("“")), zu = tr2(QStringLiteral("“"), QStringLiteral("”"));
    if (k.liste == "cues") {
        const Json* szene = konfliktDatensatz(szenen, k.eltern);
        const Json* cue = szene ? konfliktDatensatz(konfliktListe(*szene, "cues"), k.id) : nullptr;
        QString r = QStringLiteral("Cue");
        if (cue) {
            const std::string num = konfliktTextFeld(*cue, "num"), titel = konfliktTextFeld(*cue, "title");
            if (!num.empty()) r += QLatin1Char(' ') + QString::fromStdString(num);
            if (!titel.empty() && k.feld != "title") r += QLatin1Char(' ') + auf + QString::fromStdString(titel) + zu;
        }
        if (szene && !konfliktTextFeld(*szene, "title").empty())
            r += tr2(QStringLiteral(" (Szene "), QStringLiteral(" (scene ")) + auf +
                 QString::fromStdString(konfliktTextFeld(*szene, "title")) + zu + QLatin1Char(')');
        return r;
    }
    if (k.liste == "scenes") {
        const Json* szene = konfliktDatensatz(szenen, k.id);
        const std::string titel = szene ? konfliktTextFeld(*szene, "title") : std::string();
        return tr2(QStringLiteral("Szene"), QStringLiteral("Scene")) +
               (titel.empty() || k.feld == "title" ? QString() : QLatin1Char(' ') + auf + QString::fromStdString(titel) + zu);
    }
    if (k.id.empty()) return tr2(QStringLiteral("Einstellung "), QStringLiteral("setting ")) + QString::fromStdString(k.liste);
    const Json* rec = konfliktDatensatz(konfliktListe(ergebnis, k.liste.c_str()), k.id);
    std::string name;
    for (const char* f : {"title", "name", "text", "label"})
        if (rec && name.empty() && f != k.feld) name = konfliktTextFeld(*rec, f);
    return tr2(QStringLiteral("Eintrag in "), QStringLiteral("entry in ")) + QString::fromStdString(k.liste) +
           (name.empty() ? QString() : QLatin1Char(' ') + auf + QString::fromStdString(name).left(60) + zu);
}

}  // namespace

bool istKonfliktNotiz(const QString& id) { return id.startsWith(QLatin1String(kKonfliktNotizVorsilbe)); }

QStringList konfliktNotizIds(const Json& produktion) {
    QStringList r;
    if (const Json* notizen = konfliktListe(produktion, "rehearsalNotes"))
        for (const Json& n : *notizen) {
            const QString id = QString::fromStdString(konfliktTextFeld(n, "id"));
            if (istKonfliktNotiz(id)) r << id;
        }
    return r;
}

QStringList neueKonfliktNotizen(const Json& produktion, const QStringList& vorher) {
    QStringList r;
    if (const Json* notizen = konfliktListe(produktion, "rehearsalNotes"))
        for (const Json& n : *notizen) {
            const QString id = QString::fromStdString(konfliktTextFeld(n, "id"));
            if (istKonfliktNotiz(id) && !vorher.contains(id)) r << QString::fromStdString(konfliktTextFeld(n, "text"));
        }
    return r;
}

QString letzterAndererSchreiber(const Json& datei, const QString& eigeneMid) {
    if (!datei.is_object()) return {};
    const auto rollen = datei.find("_collabRoles");
    if (rollen == datei.end() || !rollen->is_object()) return {};
    qint64 neuester = -1;
    QString host;
    for (const Json& a : *rollen) {
        if (!a.is_object() || QString::fromStdString(konfliktTextFeld(a, "mid")) == eigeneMid) continue;
        const auto ts = a.find("ts");
        const qint64 wann = ts != a.end() && ts->is_number_integer() ? ts->get<qint64>() : 0;
        if (wann > neuester) {
            neuester = wann;
            host = QString::fromStdString(konfliktTextFeld(a, "host"));
        }
    }
    return host;
}

QString konfliktText(const MergeKonflikt& k, const Json& ergebnis, const QString& hier, const QString& dort, bool kurz) {
    const auto von = [](const QString& host, const QString& sonst) {
        return QStringLiteral(" (") + (host.isEmpty() ? sonst : host) + QLatin1Char(')');
    };
    QString r = tr2(QStringLiteral("Abgleich-Konflikt: "), QStringLiteral("Sync conflict: ")) + konfliktWas(k, ergebnis);
    if (!k.feld.empty()) r += QStringLiteral(", ") + konfliktFeldName(k.feld);
    r += tr2(QStringLiteral(". Gilt jetzt: "), QStringLiteral(". Now in force: ")) + konfliktWert(k.gewinnt, kurz) +
         von(hier, tr2(QStringLiteral("dieser Rechner"), QStringLiteral("this computer")));
    r += tr2(QStringLiteral(". Überschrieben: "), QStringLiteral(". Overwritten: ")) + konfliktWert(k.verliert, kurz) +
         von(dort, tr2(QStringLiteral("anderer Rechner"), QStringLiteral("another computer"))) + QLatin1Char('.');
    return r;
}

void konfliktNotizenAnhaengen(Json& ergebnis, const MergeKonflikte& konflikte, const QString& hier, const QString& dort) {
    if (konflikte.empty() || !ergebnis.is_object()) return;
    Json& notizen = ergebnis["rehearsalNotes"];
    if (!notizen.is_array()) notizen = Json::array();
    for (const MergeKonflikt& k : konflikte) {
        RehearsalNote n;
        n.id = QLatin1String(kKonfliktNotizVorsilbe) + neueId();
        n.text = konfliktText(k, ergebnis, hier, dort);
        n.category = QStringLiteral("allgemein");
        if (k.liste == "cues") {
            n.cueId = QString::fromStdString(k.id);
            n.sceneId = QString::fromStdString(k.eltern);
        } else if (k.liste == "scenes") {
            n.sceneId = QString::fromStdString(k.id);
        }
        notizen.push_back(n.toJson());
    }
}

}  // namespace kulisso
