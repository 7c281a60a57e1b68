// Every PDF the program writes speaks one language on every page: built from the example
// production (and, for the show report, a report that fills every section) with the
// program in German and in English, read back with pdftotext (a document of pictures, the
// prompt book with its marks, as Tesseract reads it), its title with it. No line of a
// German document may be the English half of one of the program's German/English pairs or
// read English, no line of an English one the German half or read German (letters, words
// of a text written only in German), but for what the production itself holds and the
// texts that are German in both languages by design. A document whose texts are German in
// both languages is German throughout.

#include "l10n/app_localizations.h"
#include "models/json_lesen.h"
#include "models/production.h"
#include "models/show_report.h"
#include "providers/beispiel/demo_produktion.h"
#include "providers/beispiel/demo_texte.h"
#include "services/regiebuch/regiebuch_pdf.h"
#include "utils/berichte/cue_sheet_pdf.h"
#include "utils/berichte/full_report_pdf.h"
#include "utils/berichte/show_report_pdf.h"
#include "utils/checkliste/checklist_pdf.h"
#include "utils/gewerk/gewerk_pdf.h"
#include "utils/gewerk/sicherheit_pdf.h"
#include "utils/grundbuehne/grundbuehne_bilder.h"
#include "utils/grundbuehne/grundbuehnen_pdf.h"
#include "utils/licht/verfolger_pdf.h"
#include "utils/licht/zugplan_pdf.h"
#include "utils/module/modules_pdf.h"
#include "utils/rehearsal_pdf/rehearsal_pdf.h"
#include "utils/requisite/requisitentische_pdf.h"
#include "utils/requisite/schnellumzuege_pdf.h"
#include "utils/tafel/tafel_pdf.h"
#include "utils/technik/technik_zuege_pdf.h"
#include "utils/technik/umbauplan_pdf.h"
#include "utils/technik/zugbuch_pdf.h"
#include "utils/termine/schedule_pdf.h"
#include "utils/termine/termine.h"
#include "utils/ton_video/inputliste_pdf.h"
#include "utils/ton_video/mikro_szenen_pdf.h"
#include "utils/ton_video/stageplot_pdf.h"
#include "utils/ton_video/video_flaechen_pdf.h"

#include "gemeinsam/pdf_lesen.h"
#include "gemeinsam/sprachpaare.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace kulisso;
using namespace kulisso::test;

namespace {

const QDate kHeute(2026, 3, 4);

// The example production as the program makes it in each language.
const Production& beispiel(bool englisch) {
    static const Production de = baueDemoProduktion(kHeute);
    static const Production en = Production::fromJson(demoInsEnglische(de.toJson()));
    return englisch ? en : de;
}

// A show report with something in every section.
ShowReport vollerBericht() {
    ShowReport b(QStringLiteral("2026-03-07"), {}, {});
    b.venue = QStringLiteral("Großes Haus");
    b.begin = QStringLiteral("19:30");
    b.end = QStringLiteral("22:10");
    b.applaus = QStringLiteral("8 min");
    b.standingOvations = true;
    b.seatsSold = QStringLiteral("412");
    b.seatsTotal = QStringLiteral("500");
    b.revenue = QStringLiteral("9.800 €");
    ReportPerson ton;
    ton.role = QStringLiteral("Tontechnik");
    ton.name = QStringLiteral("Eva Roth");
    ton.vertretung = QStringLiteral("Udo Berg");
    b.personal = {ton};
    ReportCastEntry krank;
    krank.art = QStringLiteral("krank");
    krank.role = QStringLiteral("Ophelia");
    krank.krank = QStringLiteral("Lena Voss");
    krank.actor = QStringLiteral("Mira Holt");
    ReportCastEntry gast;
    gast.einspringer = true;
    gast.role = QStringLiteral("Horatio");
    gast.actor = QStringLiteral("Jon Falk");
    b.cast = {krank, gast};
    for (const char* k : {"technik", "kunst", "medizin", "publikum", "sonst"}) {
        ReportIncident v(QString::fromLatin1(k));
        v.time = QStringLiteral("20:14");
        v.text = QStringLiteral("Vorfall ") + QString::fromLatin1(k);
        b.incidents << v;
    }
    b.remarks = QStringLiteral("Gute Stimmung");
    return b;
}

QByteArray planBild(const Production& p) {
    for (const Grundbuehne& g : p.grundbuehnen)
        if (auto png = grundbuehnePngJetzt(g, true)) return *png;
    return {};
}

QByteArray tafelBild() {
    QImage b(400, 300, QImage::Format_RGB32);
    b.fill(Qt::white);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    b.save(&puffer, "PNG");
    return png;
}

// One document of the program: its name and how it is built for the production, in the
// language the process is set to (a document made for each of a kind: one for each); the
// texts it prints the same in both languages by design; whether it is German throughout.
struct Dokument {
    const char* name;
    std::function<QList<QByteArray>(const Production&)> bauen;
    QStringList gleich = {};
    bool immerDeutsch = false;
};

// Words German writes as English does: no sign of either language.
const QStringList kUeberall{QStringLiteral("Name"), QStringLiteral("Audio")};

// A writer of one document as one of a list.
template <class F>
std::function<QList<QByteArray>(const Production&)> eins(F f) {
    return [f](const Production& p) -> QList<QByteArray> {
        if constexpr (std::is_same_v<decltype(f(p)), QList<QByteArray>>)
            return f(p);
        else
            return {f(p)};
    };
}

// The prompt book written with its marks, on white pages (the script's own pages hold
// the user's text): the example's marks, and an exit of one role, of all and of a role
// that is gone, whose plates name them in the program's words.
QByteArray regiebuchMitMarken(const Production& p) {
    RegiebuchPdfDaten d;
    d.produktion = p;
    d.texte = regiebuchPdfTexte(texte());
    const auto abgang = [&](double y, QStringList rollen, bool alle) {
        TextbookMarker m;
        m.type = QStringLiteral("abgang");
        m.page = 1;
        m.x = 0.82;
        m.y = y;
        m.rollen = std::move(rollen);
        m.alle = alle;
        if (!p.scenes.isEmpty()) m.sceneId = p.scenes.first().id;
        d.produktion.textbookMarkers << m;
    };
    abgang(0.30, {p.roles.isEmpty() ? QString() : p.roles.first().id}, false);
    abgang(0.45, {}, true);
    abgang(0.85, {QStringLiteral("weg")}, false);
    int seiten = 1;
    for (const TextbookMarker& m : d.produktion.textbookMarkers) seiten = std::max<int>(seiten, int(m.page) + 1);
    QImage weiss(595, 842, QImage::Format_RGB32);
    weiss.fill(Qt::white);
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    weiss.save(&puffer, "PNG");
    QTemporaryDir ordner;
    const QString ziel = ordner.filePath(QStringLiteral("regiebuch.pdf"));
    const RegiebuchPdfErgebnis erg = regiebuchPdfSchreiben(d, seiten, [&](int) { return png; }, ziel);
    if (erg.fehler) return {};
    QFile f(ziel);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const Dokument kDokumente[] = {
    {"Abendbericht", eins([](const Production& p) { return ShowReportPdf::bauen(vollerBericht(), p.name, 3, texte().istEnglisch()); })},
    {"Regiebuch komplett", eins([](const Production& p) { return FullReportPdf::bauen(p, kHeute, texte().istEnglisch()); })},
    {"Cue-Liste", eins([](const Production& p) { return CueSheetPdf::bauen(p, {}, {}, kHeute); }), {"Fade In", "Fade Out", "Fade", "Out"}, true},
    {"Grundbühnen-Bibliothek",
     eins([](const Production& p) {
         QList<GbPdfItem> items;
         for (const Grundbuehne& g : p.grundbuehnen) items << GbPdfItem{g.name, int(g.elems.size()), grundbuehnePngJetzt(g, true)};
         items << GbPdfItem{QString(), 0, std::nullopt};
         return GrundbuehnenPdf::erzeugen(p.name, items);
     })},
    {"Terminplan",
     eins([](const Production& p) {
         SchedulePdfEingabe e;
         e.eintraege = p.schedule;
         e.typen = p.scheduleTypes;
         e.name = p.name;
         e.heute = kHeute;
         e.englisch = texte().istEnglisch();
         return SchedulePdf::erzeugen(e);
     })},
    {"Checkliste",
     eins([](const Production& p) {
         QList<QByteArray> alle;
         for (const Checklist& c : p.checklists) alle << ChecklistPdf::bytes(c, &p, p.name, texte());
         return alle;
     })},
    {"Requisitenliste", eins([](const Production& p) { return GewerkPdf::erzeugen(p, QStringLiteral("requisiten"), texte(), kHeute); }), {}, true},
    {"Mikrofonplan", eins([](const Production& p) { return GewerkPdf::erzeugen(p, QStringLiteral("audio"), texte(), kHeute); }), {}, true},
    {"Scheinwerferliste", eins([](const Production& p) { return GewerkPdf::erzeugen(p, QStringLiteral("licht"), texte(), kHeute); }), {}, true},
    {"Bühnenbild", eins([](const Production& p) { return GewerkPdf::erzeugen(p, QStringLiteral("technik"), texte(), kHeute); })},
    {"Video-Plan", eins([](const Production& p) { return GewerkPdf::erzeugen(p, QStringLiteral("video"), texte(), kHeute); })},
    {"Sicherheit", eins([](const Production& p) { return sicherheitPdfBytes(sicherheitPdfDaten(p, texte())); }), {"Stand"}},
    {"Zugplan Licht", eins([](const Production& p) { return zugplanPdfBytes(p, {}, false, texte()); })},
    {"Verfolger", eins([](const Production& p) { return verfolgerPdfBytes(p, texte()); })},
    {"Module",
     eins([](const Production& p) {
         ModulesPdfDaten d;
         d.englisch = texte().istEnglisch();
         d.gewerk = QStringLiteral("licht");
         d.gewerkLabel = gewerkLabel(texte(), d.gewerk);
         d.produktion = p.name;
         d.module = p.customModules;
         d.heute = kHeute;
         return ModulesPdf::erzeugen(d);
     })},
    {"Probenbericht", eins([](const Production& p) { return RehearsalPdf::generate(p); }), {}, true},
    {"Requisitentische", eins([](const Production& p) { return requisitentischePdfBytes(p, texte()); })},
    {"Schnellumzüge", eins([](const Production& p) { return schnellumzuegePdfBytes(p, texte()); })},
    {"Technik-Züge", eins([](const Production& p) { return technikZuegePdfBytes(p, texte()); })},
    {"Umbauplan", eins([](const Production& p) { return umbauplanPdfBytes(p, texte()); })},
    {"Zugbuch", eins([](const Production& p) { return zugbuchPdfBytes(p, texte()); })},
    {"Inputliste", eins([](const Production& p) { return inputlistePdfBytes(p); })},
    {"Mikrofone je Szene", eins([](const Production& p) { return mikroSzenenPdfBytes(p); })},
    {"Stageplot", eins([](const Production& p) { return stageplotPdfBytes(p, planBild(p)); })},
    {"Video-Flächen", eins([](const Production& p) { return videoFlaechenPdfBytes(p); })},
    {"Regiebuch mit Marken", eins([](const Production& p) { return regiebuchMitMarken(p); })},
    {"Tafel", eins([](const Production& p) { return tafelPdf(tafelBild(), QDateTime(kHeute, QTime(18, 0)), gewerkLabel(texte(), "licht"), p.name); })},
};

// A text as it is compared: without the figures, dates and marks around it.
QString vergleichbar(const QString& t) {
    static const QRegularExpression rand(QStringLiteral(R"(^[\d\s/.:·,()+\-–—*]+|[\d\s/.:·,()+\-–—*]+$)"));
    return QString(t).remove(rand);
}

QSet<QString> vergleichbar(const QSet<QString>& texte, bool gross = false) {
    QSet<QString> r;
    for (const QString& t : texte)
        if (const QString v = vergleichbar(t); v.size() >= 2) r.insert(gross ? v.toUpper() : v);
    return r;
}

// The signs of one language in a document: its halves of the pairs that the other
// language does not have as well, also in capitals (headings are printed so), and the
// texts a figure follows.
struct Zeichen {
    QSet<QString> texte, gross;
    QSet<QString> vorsaetze;
};

// The built-in appointment types keep their German names in both languages; a name
// that wraps prints its words on lines of their own.
QStringList termintypen() {
    QStringList r;
    for (const EingebauterTermintyp& t : eingebauteTermintypen()) {
        r << QString::fromUtf8(t.label);
        for (const QString& w : QString::fromUtf8(t.label).split(u' ')) r << w;
    }
    return r;
}

Zeichen zeichen(bool englisch) {
    const Sprachpaare& p = sprachpaare();
    QSet<QString> gleich;
    for (const QString& t : deutschInBeidenSprachen()) gleich.insert(t);
    for (const QString& t : termintypen()) gleich.insert(t);
    const QSet<QString> deutsch = vergleichbar(p.alleDeutsch) - vergleichbar(gleich);
    const QSet<QString> eigen = englisch ? vergleichbar(p.alleEnglisch) : deutsch;
    const QSet<QString> ander = englisch ? deutsch : vergleichbar(p.alleEnglisch);
    const QSet<QString> beide = vergleichbar(p.beideGleich);
    Zeichen z;
    z.texte = eigen - ander - beide;
    z.gross = vergleichbar(eigen, true) - vergleichbar(ander, true) - vergleichbar(p.beideGleich, true);
    z.vorsaetze = englisch ? p.englischeVorsaetze : p.deutscheVorsaetze;
    return z;
}

// What the production holds: the user's own words are no program text.
QSet<QString> datenTexte(const Production& p) {
    QSet<QString> r;
    const std::function<void(const Json&)> sammeln = [&](const Json& j) {
        if (j.is_string()) {
            const QString v = vergleichbar(QString::fromStdString(j.get<std::string>()));
            r << v << v.toUpper();
        }
        if (j.is_array() || j.is_object())
            for (const Json& k : j) sammeln(k);
    };
    sammeln(p.toJson());
    return r;
}

// The pieces of a line of pdftotext's output a text of the program can be: the line and
// its parts between wide gaps and " · ".
QStringList stuecke(const QString& zeile) {
    static const QRegularExpression trenner(QStringLiteral(R"(\s{2,}|\s·\s|\t)"));
    QStringList r{zeile.trimmed()};
    for (const QString& t : zeile.split(trenner, Qt::SkipEmptyParts)) r << t.trimmed();
    r.removeDuplicates();
    return r;
}

// The user's texts in the documents: the productions' and the show report's.
const Nutzertexte& nutzertexte() {
    static const Nutzertexte n = [] {
        QSet<QString> r;
        const std::function<void(const Json&)> sammeln = [&](const Json& j) {
            if (j.is_string()) r << QString::fromStdString(j.get<std::string>()).trimmed();
            if (j.is_array() || j.is_object())
                for (const Json& k : j) sammeln(k);
        };
        sammeln(beispiel(false).toJson());
        sammeln(beispiel(true).toJson());
        sammeln(vollerBericht().toJson());
        return Nutzertexte(r);
    }();
    return n;
}

// The pieces of a document's text that read in the other language though they are the
// half of no pair: German words or letters on an English page, English words on a German
// one; but for the user's texts and what the document keeps the same in both languages.
// A line is judged whole once its parts kept by design are taken out.
QStringList anders(const QString& text, bool englisch, const QSet<QString>& daten, const QSet<QString>& gewollt,
                   int mindestens) {
    QStringList funde;
    for (const QString& zeile : text.split(u'\n', Qt::SkipEmptyParts)) {
        QString rest = zeile;
        for (const QString& s : stuecke(zeile)) {
            const QString v = vergleichbar(s);
            if (v.isEmpty()) continue;
            if (daten.contains(v) || gewollt.contains(v) || gewollt.contains(v.toUpper()) || (englisch && deutschGewollt(s)))
                rest.replace(s, QStringLiteral(" "));
        }
        rest = nutzertexte().ohne(rest);
        const QStringList zeichen = englisch ? deutscheZeichen(rest, mindestens) : englischeZeichen(rest, mindestens);
        if (!zeichen.isEmpty()) funde << u'"' + zeile.trimmed() + QStringLiteral("\" (") + zeichen.join(QStringLiteral(", ")) + u')';
    }
    funde.removeDuplicates();
    return funde;
}

// The texts of the other language's signs in a document's text.
QStringList fremdeTexte(const QString& text, const Zeichen& fremd, const QSet<QString>& daten, const QSet<QString>& gewollt) {
    static const QRegularExpression zahl(QStringLiteral(R"(^[\d\s/.:,]+$)"));
    QStringList funde;
    for (const QString& zeile : text.split(u'\n', Qt::SkipEmptyParts))
        for (const QString& s : stuecke(zeile)) {
            const QString v = vergleichbar(s);
            if (daten.contains(v) || gewollt.contains(v) || gewollt.contains(v.toUpper())) continue;
            bool fund = fremd.texte.contains(v) || (v == v.toUpper() && fremd.gross.contains(v));
            for (const QString& vor : fremd.vorsaetze)
                fund = fund || (s.startsWith(vor) && zahl.match(s.mid(vor.size())).hasMatch());
            if (fund) funde << u'"' + s + u'"';
        }
    funde.removeDuplicates();
    return funde;
}

class PdfSprache : public ::testing::TestWithParam<Dokument> {};

TEST_P(PdfSprache, JedeZeileInDerSpracheDesProgramms) {
    const Dokument& dok = GetParam();
    static const Zeichen deutsch = zeichen(false), englisch_ = zeichen(true);
    ASSERT_GT(deutsch.texte.size(), 1000);
    ASSERT_GT(englisch_.texte.size(), 1000);
    static const QSet<QString> daten = datenTexte(beispiel(false)) + datenTexte(beispiel(true));
    for (const bool en : {false, true}) {
        Sprache sprache(en ? QStringLiteral("en") : QStringLiteral("de"));
        const QList<QByteArray> dateien = dok.bauen(beispiel(en));
        ASSERT_FALSE(dateien.isEmpty()) << dok.name;
        // Each document's title (shown by every reader) and its pages; a document of
        // pictures as a reader sees it.
        QString text;
        bool erkannt = false;
        for (const QByteArray& bytes : dateien) {
            ASSERT_TRUE(bytes.startsWith("%PDF")) << dok.name;
            const PdfGelesen pdf(bytes);
            const QString eigen = pdf.text();
            erkannt = erkannt || eigen.trimmed().isEmpty();
            text += pdf.feld(QStringLiteral("Title")) + u'\n' + (eigen.trimmed().isEmpty() ? pdf.erkannt() : eigen);
        }
        ASSERT_FALSE(text.trimmed().isEmpty()) << dok.name;
        QSet<QString> gewollt;
        for (const QString& t : dok.gleich + kUeberall + termintypen()) gewollt << vergleichbar(t) << vergleichbar(t).toUpper();
        const bool englisch = en && !dok.immerDeutsch;
        const QStringList funde = fremdeTexte(text, englisch ? deutsch : englisch_, daten, gewollt);
        EXPECT_TRUE(funde.isEmpty()) << dok.name << (en ? " in English: " : " in German: ") << funde.size()
                                     << " texts of the other language:\n"
                                     << funde.join(u'\n').toStdString();
        // Read from pictures, a stray word of one or two letters is no sign.
        const QStringList geschrieben = anders(text, englisch, daten, gewollt, erkannt ? 3 : 1);
        EXPECT_TRUE(geschrieben.isEmpty()) << dok.name << (en ? " in English: " : " in German: ") << geschrieben.size()
                                           << " texts that read " << (englisch ? "German" : "English") << ":\n"
                                           << geschrieben.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(JedesDokument, PdfSprache, ::testing::ValuesIn(kDokumente), [](const auto& info) {
    QString n = QString::fromUtf8(info.param.name);
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return n.toStdString();
});

}  // namespace
