#include "utils/austausch/tabelle_lesen.h"

#include "utils/dateien/eingabe_lesen.h"
#include "utils/dateien/entpacken.h"
#include "utils/austausch/lese_fehler.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace kulisso {

// ---- Delimited text ---------------------------------------------------------------

void tabelleZuVieleZeilen(qint64 grenze) {
    throw UnlesbarFehler(QStringLiteral("Die Tabelle hat mehr als %1 Zeilen.").arg(grenze),
                         QStringLiteral("The table has more than %1 rows.").arg(grenze));
}

void tabelleZuVieleZellen(qint64 grenze) {
    throw UnlesbarFehler(QStringLiteral("Die Tabelle hat mehr als %1 Zellen.").arg(grenze),
                         QStringLiteral("The table has more than %1 cells.").arg(grenze));
}

void tabelleZuVieleSpalten(qint64 grenze) {
    throw UnlesbarFehler(QStringLiteral("Eine Zeile der Tabelle hat mehr als %1 Spalten.").arg(grenze),
                         QStringLiteral("A row of the table has more than %1 columns.").arg(grenze));
}

Tabelle tabelleAusText(const QString& eingabe, const TabellenGrenzen& grenzen, const TabellenFortschritt& fortschritt) {
    // A view, not a copy: the text may be tens of megabytes.
    QStringView text(eingabe);
    if (text.startsWith(QChar(0xFEFF))) text = text.mid(1);

    // The delimiter: the most frequent of tab, ';' and ',' in the first non-blank line.
    QStringView ersteZeile;
    {
        qsizetype i = 0;
        while (i <= text.size()) {
            qsizetype j = i;
            while (j < text.size() && text[j] != QLatin1Char('\n') && text[j] != QLatin1Char('\r')) ++j;
            const QStringView zeile = text.mid(i, j - i);
            if (!zeile.trimmed().isEmpty()) {
                ersteZeile = zeile;
                break;
            }
            if (j >= text.size()) break;
            i = (text[j] == QLatin1Char('\r') && j + 1 < text.size() && text[j + 1] == QLatin1Char('\n')) ? j + 2 : j + 1;
        }
    }
    QChar trenner = QLatin1Char(',');
    {
        const qsizetype tabs = ersteZeile.count(QLatin1Char('\t'));
        const qsizetype semis = ersteZeile.count(QLatin1Char(';'));
        const qsizetype kommas = ersteZeile.count(QLatin1Char(','));
        if (tabs > 0 && tabs >= semis && tabs >= kommas) trenner = QLatin1Char('\t');
        else if (semis > 0 && semis >= kommas) trenner = QLatin1Char(';');
    }

    Tabelle zeilen;
    QStringList zeile;
    // The cell being read; reused, each cell gets a copy of exactly its length, so no
    // cell keeps the slack of a growing buffer.
    QString feld;
    qint64 zellen = 0;
    qsizetype breite = 0;  // cells of the last row, to size the next one
    bool inQuotes = false;
    const auto feldEnde = [&]() {
        if (++zellen > grenzen.zellen) tabelleZuVieleZellen(grenzen.zellen);
        if (zeile.size() >= grenzen.spalten) tabelleZuVieleSpalten(grenzen.spalten);
        if (zeile.isEmpty() && breite > 0) zeile.reserve(breite);
        zeile.append(QStringView(feld).trimmed().toString());
        feld.truncate(0);
    };
    const auto zeileEnde = [&]() {
        if (qint64(zeilen.size()) >= grenzen.zeilen) tabelleZuVieleZeilen(grenzen.zeilen);
        breite = zeile.size();
        if (zeile.capacity() > breite) zeile.squeeze();
        zeilen.append(std::move(zeile));
        zeile = QStringList();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (fortschritt && (i & 0xFFFF) == 0) fortschritt(int(qint64(i) * 100 / n));
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    feld.append(c);
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                feld.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"') && feld.isEmpty()) {
            inQuotes = true;
        } else if (c == trenner) {
            feldEnde();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            feldEnde();
            zeileEnde();
        } else {
            feld.append(c);
        }
    }
    if (!feld.isEmpty() || !zeile.isEmpty()) {
        feldEnde();
        zeileEnde();
    }
    if (fortschritt) fortschritt(100);
    return zeilen;
}

// ---- Workbook ---------------------------------------------------------------------

namespace {

const QString kSheet1 = QStringLiteral("xl/worksheets/sheet1.xml");

// A part of the workbook as text: strict UTF-8; absent when there is no such entry.
std::optional<QString> teil(const ZipLeser& zip, const QString& name) {
    const std::optional<QByteArray> roh = zip.eintrag(name);
    if (!roh) return std::nullopt;
    QStringDecoder dekoder(QStringDecoder::Utf8);
    QString text = dekoder.decode(*roh);
    if (dekoder.hasError()) throw UnlesbarFehler(QStringLiteral("„%1“ ist kein gültiges UTF-8.").arg(name),
                                                QStringLiteral("“%1” is not valid UTF-8.").arg(name));
    return text;
}

[[noreturn]] void xmlFehler(const QString& name, const QXmlStreamReader& xml) {
    throw UnlesbarFehler(QStringLiteral("„%1“, Zeile %2: %3").arg(name).arg(xml.lineNumber()).arg(xml.errorString()),
                         QStringLiteral("“%1”, line %2: %3").arg(name).arg(xml.lineNumber()).arg(xml.errorString()));
}

QString ersterSheetPfad(const ZipLeser& zip) {
    const std::optional<QString> workbook = teil(zip, QStringLiteral("xl/workbook.xml"));
    const QString relsName = QStringLiteral("xl/_rels/workbook.xml.rels");
    const std::optional<QString> rels = teil(zip, relsName);
    if (!workbook || !rels) return kSheet1;

    QString rid;
    bool gefunden = false;
    {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && !gefunden && xml.qualifiedName() == u"sheet") {
                gefunden = true;
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.name() == u"id") {
                        rid = a.value().toString();
                        break;
                    }
                }
            }
        }
        if (xml.hasError()) xmlFehler(QStringLiteral("xl/workbook.xml"), xml);
    }
    std::optional<QString> ziel;
    {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && !ziel && gefunden && !rid.isNull() &&
                xml.qualifiedName() == u"Relationship" && xml.attributes().value(QStringLiteral("Id")) == rid) {
                const QXmlStreamAttributes at = xml.attributes();
                ziel = at.hasAttribute(QStringLiteral("Target")) ? at.value(QStringLiteral("Target")).toString()
                                                                : QString();
            }
        }
        if (xml.hasError()) xmlFehler(relsName, xml);
    }
    if (!ziel || ziel->isEmpty()) return kSheet1;
    if (ziel->startsWith(QLatin1Char('/'))) return ziel->mid(1);
    return QStringLiteral("xl/") + *ziel;
}

QStringList geteilteTexte(const ZipLeser& zip) {
    const QString name = QStringLiteral("xl/sharedStrings.xml");
    const std::optional<QString> text = teil(zip, name);
    QStringList liste;
    if (!text) return liste;
    QXmlStreamReader xml(*text);
    int siTiefe = 0;  // open "si" elements
    QString aktuell;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.qualifiedName() == u"si") {
                if (siTiefe++ == 0) aktuell.clear();
            } else if (siTiefe > 0 && xml.qualifiedName() == u"t") {
                aktuell += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement && xml.qualifiedName() == u"si" && siTiefe > 0) {
            if (--siTiefe == 0) liste.append(aktuell);
        }
    }
    if (xml.hasError()) xmlFehler(name, xml);
    return liste;
}

// The column of a cell reference ("B7" -> 1). Nothing when it starts with no letter.
std::optional<int> spalteAusReferenz(QStringView r) {
    qint64 wert = 0;
    qsizetype i = 0;
    for (; i < r.size(); ++i) {
        const char16_t c = QChar(r[i]).toUpper().unicode();
        if (c < u'A' || c > u'Z') break;
        wert = wert * 26 + (c - u'A' + 1);
        if (wert > kMaxSpalten) throw UnlesbarFehler(QStringLiteral("Zelle „%1“ liegt jenseits der Spalte XFD.").arg(r),
                                                            QStringLiteral("Cell “%1” lies beyond column XFD.").arg(r));
    }
    if (i == 0) return std::nullopt;
    return int(wert - 1);
}

// One cell: reads through its end tag and gives its text.
QString zellText(QXmlStreamReader& xml, const QString& typ, const QStringList& geteilt) {
    std::optional<QString> roh;
    QString inline_;
    int tiefe = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (tiefe == 0 && !roh && xml.qualifiedName() == u"v") {
                roh = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            if (xml.qualifiedName() == u"t") {
                inline_ += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            ++tiefe;
        } else if (token == QXmlStreamReader::EndElement) {
            if (tiefe == 0) break;
            --tiefe;
        }
    }
    const QString wert = roh.value_or(QString());
    if (typ == u"s") {
        bool ok = false;
        const qlonglong index = wert.trimmed().toLongLong(&ok);
        return (ok && index >= 0 && index < geteilt.size()) ? geteilt.at(qsizetype(index)) : QString();
    }
    if (typ == u"inlineStr") return inline_;
    if (typ == u"b") return wert == u"1" ? QStringLiteral("ja") : QString();
    return wert.endsWith(QLatin1String(".0")) ? wert.chopped(2) : wert;
}

}  // namespace

Tabelle tabelleAusXlsx(const QByteArray& bytes, const TabellenGrenzen& grenzen) {
    const ZipLeser zip(bytes);
    QString pfad = ersterSheetPfad(zip);
    std::optional<QString> sheet = teil(zip, pfad);
    if (!sheet && pfad != kSheet1) {
        pfad = kSheet1;
        sheet = teil(zip, pfad);
    }
    if (!sheet) return {};
    const QStringList geteilt = geteilteTexte(zip);

    // Rows are kept in the order their start tags appear; a row inside another (not
    // met in real files) gets its own slot after its parent.
    struct OffeneZeile {
        qsizetype slot;
        qint64 tiefe;
        QHash<int, QString> zellen;
        int hoechste = -1;
        int vorige = -1;
    };
    Tabelle tabelle;
    QList<OffeneZeile> offen;
    qint64 zellenGesamt = 0;
    qint64 tiefe = 0;
    QXmlStreamReader xml(*sheet);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++tiefe;
            const QStringView name = xml.qualifiedName();
            if (name == u"row") {
                if (qint64(tabelle.size()) >= grenzen.zeilen) tabelleZuVieleZeilen(grenzen.zeilen);
                offen.append(OffeneZeile{tabelle.size(), tiefe, {}, -1, -1});
                tabelle.append(QStringList());
            } else if (name == u"c" && !offen.isEmpty() && offen.last().tiefe == tiefe - 1) {
                OffeneZeile& z = offen.last();
                const QXmlStreamAttributes at = xml.attributes();
                std::optional<int> spalte;
                if (at.hasAttribute(QStringLiteral("r"))) spalte = spalteAusReferenz(at.value(QStringLiteral("r")));
                // A reference without column letters counts like none: the next column.
                const int s = spalte.value_or(z.vorige + 1);
                if (s >= kMaxSpalten) throw UnlesbarFehler(QStringLiteral("Eine Zeile reicht über die Spalte XFD hinaus."),
                                                                QStringLiteral("A row reaches beyond column XFD."));
                const QString typ = at.value(QStringLiteral("t")).toString();
                const QString text = zellText(xml, typ, geteilt).trimmed();
                --tiefe;  // zellText consumed the cell's end tag
                z.zellen.insert(s, text);
                z.hoechste = std::max(z.hoechste, s);
                z.vorige = s;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (!offen.isEmpty() && offen.last().tiefe == tiefe) {
                const OffeneZeile z = offen.takeLast();
                // An empty row counts as one cell, so a sheet of bare rows is bounded too.
                zellenGesamt += std::max(1, z.hoechste + 1);
                if (zellenGesamt > grenzen.zellen) tabelleZuVieleZellen(grenzen.zellen);
                QStringList zeile;
                zeile.reserve(z.hoechste + 1);
                for (int i = 0; i <= z.hoechste; ++i) zeile.append(z.zellen.value(i));
                tabelle[z.slot] = zeile;
            }
            --tiefe;
        }
    }
    if (xml.hasError()) xmlFehler(pfad, xml);
    return tabelle;
}

// ---- Files ------------------------------------------------------------------------

Tabelle tabelleDateiLesen(const QString& path, const TabellenGrenzen& grenzen, const TabellenFortschritt& fortschritt) {
    const qsizetype punkt = path.lastIndexOf(QLatin1Char('.'));
    const QString endung = (punkt < 0 ? path : path.mid(punkt + 1)).toLower();
    if (endung != u"xlsx" && endung != u"csv" && endung != u"tsv" && endung != u"txt")
        throw UnlesbarFehler(QStringLiteral("Dieses Format kann Kulisso nicht lesen."),
                             QStringLiteral("Kulisso cannot read this format."));
    QByteArray bytes = eingabeDateiLesen(path, grenzen.bytes);
    if (endung == u"xlsx") return tabelleAusXlsx(bytes, grenzen);
    QString text;
    {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) text = QString::fromLatin1(bytes);
        bytes = {};
    }
    return tabelleAusText(text, grenzen, fortschritt);
}

std::optional<Tabelle> tabelleLesen(const QString& path) {
    try {
        return tabelleDateiLesen(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kulisso
