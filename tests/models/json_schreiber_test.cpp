// The direct JSON writer against `toJson` + dump: the same bytes for every production the
// tests know, the examples in both languages and generated large ones full of texts that
// need escaping.

#include "models/json_schreiber.h"
#include "models/production.h"
#include "providers/beispiel/demo_produktion.h"
#include "providers/beispiel/demo_texte.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kulisso {
namespace {

std::string direkt(const Production& p) {
    std::string t;
    JsonSchreiber w(t);
    p.schreibeJson(w);
    return t;
}

void gleich(const Production& p, const std::string& wer) {
    SCOPED_TRACE(wer);
    const std::string erwartet = p.toJson().dump();
    const std::string text = direkt(p);
    ASSERT_EQ(text.size(), erwartet.size());
    EXPECT_TRUE(text == erwartet);
}

// Texts a production can hold: quotes, backslashes, every control character, umlauts,
// characters outside the basic plane, a lone surrogate and DEL.
QString schwierigerText(QRandomGenerator& z, int i) {
    static const QString teile[] = {
        QStringLiteral("Auf das Wort \"Morgen\""), QStringLiteral("C:\\Licht\\Stimmung"),
        QStringLiteral("Zeile\nZeile\r\n\tEingerückt"), QStringLiteral("Übergang – Bühne ß"),
        QString::fromUtf8("Emoji \xF0\x9F\x8E\xAD Maske"), QString(QChar(0xD800)) + QStringLiteral("allein"),
        QStringLiteral("Entf\x7F"), QString(), QStringLiteral("/Schräg/strich/"),
    };
    QString s = teile[(i + int(z.bounded(9))) % 9];
    s += QChar(char16_t(z.bounded(0x20)));  // a control character
    return s;
}

Production erzeugt(int nummer, int szenen) {
    QRandomGenerator z(100 + nummer);
    Production p;
    p.name = schwierigerText(z, nummer);
    p.textbook = schwierigerText(z, 3);
    p.geaendertMs = nummer % 2 ? 1700000000123 : 0;
    p.zugplanBreite = 16.5;
    p.focusColors.append(-1);
    p.tafelBudget.insert(QStringLiteral("licht"), 1234.5);
    p.tafelMassstab.insert(QStringLiteral("ton"), 1e-7);
    p.cueNummern.insert(QStringLiteral("licht"), CueNummerung());
    p.buehnenplanWeitere = {QStringLiteral("a"), schwierigerText(z, 4)};
    for (int s = 0; s < szenen; ++s) {
        Scene sz;
        sz.title = schwierigerText(z, s);
        sz.notes = QStringLiteral("Notiz %1").arg(s);
        if (s % 3 == 0) sz.startNummer = s * 100.0;
        if (s % 4 == 1) sz.startNummer = 0.1 + s;
        if (s % 7 == 0) sz.filters.append(OrdMap<QString>{});
        for (int c = 0; c < 12; ++c) {
            Cue cue;
            cue.gewerk = gewerkCodes()[(s + c) % 6];
            cue.num = QString::number(s * 100 + c);
            cue.title = schwierigerText(z, c);
            cue.status = cueStatusWerte()[c % 4];
            cue.notes = schwierigerText(z, c + s);
            if (c % 2) cue.fadeIn = z.generateDouble() * 10;
            if (c % 3) cue.fadeOut = double(c);
            if (c == 5) cue.fadeDelay = std::numeric_limits<double>::quiet_NaN();
            if (c == 6) cue.fadeDelay = -0.0;
            if (c == 7) cue.fadeDelay = 1e300;
            cue.fadeLinked = c % 2 == 0;
            cue.tagValues.insert(QStringLiteral("moods"), {QStringLiteral("warm"), schwierigerText(z, c)});
            if (c % 4 == 0) {
                OrdMap<QString> filter;
                filter.insert(QStringLiteral("brand"), QStringLiteral("Lee"));
                filter.insert(QStringLiteral("code"), schwierigerText(z, 2));
                cue.filters.append(filter);
            }
            if (c % 5 == 0) {
                FocusPoint f;
                f.x = z.generateDouble();
                f.y = 0.5;
                cue.focusPoints.append(f);
            }
            if (c % 3 == 0) cue.props.insert(schwierigerText(z, 1), schwierigerText(z, 5));
            if (c % 6 == 0) cue.linkedCueIds = {QStringLiteral("x"), QStringLiteral("y")};
            if (c == 8) cue.lengthMs = 4711;
            if (c == 9) cue.extTrigger = QStringLiteral("/cue/1/go");
            if (c == 10) cue.rollen = QStringList{};
            if (c == 11) cue.schild = schwierigerText(z, 6);
            sz.cues.append(cue);
        }
        p.scenes.append(sz);
    }
    Role r;
    r.name = schwierigerText(z, 7);
    p.roles.append(r);
    RehearsalNote n;
    n.text = schwierigerText(z, 8);
    p.rehearsalNotes.append(n);
    return p;
}

TEST(JsonSchreiber, GleicheBytesWieToJsonUndDump) {
    // A fresh production, with and without the defaults.
    gleich(Production(), "neu");
    Production leer;
    leer.sections.clear();
    leer.focusColors.clear();
    gleich(leer, "leer");

    // The model fixtures as read.
    const QDir fixtures(QStringLiteral(KULISSO_FIXTURES "/models"));
    const QStringList dateien = fixtures.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_FALSE(dateien.isEmpty());
    for (const QString& name : dateien) {
        QFile f(fixtures.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        gleich(Production::fromJson(Json::parse(f.readAll().toStdString())), name.toStdString());
    }

    // The example production in both languages.
    const Production de = baueDemoProduktion(QDate(2026, 3, 1));
    gleich(de, "Beispiel deutsch");
    gleich(Production::fromJson(demoInsEnglische(de.toJson())), "Beispiel englisch");

    // Generated ones, one of them large.
    for (int i = 0; i < 6; ++i) gleich(erzeugt(i, i == 5 ? 400 : 10 + i), "erzeugt " + std::to_string(i));
}

TEST(JsonSchreiber, ListenUndWerteMitTrennern) {
    std::string t;
    JsonSchreiber w(t);
    w.listeAuf();
    w.objektAuf();
    w.schluessel("a");
    w.ganz(-3);
    w.schluessel("b\"");
    w.texte({QStringLiteral("x"), QString()});
    w.schluessel("c");
    w.wert(Json::parse(R"({"d":[1,2.5,null]})"));
    w.objektZu();
    w.real(1.0);
    w.wahrheit(false);
    w.nichts();
    w.listeAuf();
    w.listeZu();
    w.listeZu();
    EXPECT_EQ(t, R"([{"a":-3,"b\"":["x",""],"c":{"d":[1,2.5,null]}},1.0,false,null,[]])");
}

}  // namespace
}  // namespace kulisso
