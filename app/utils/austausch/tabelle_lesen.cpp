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

// How deep a workbook part may nest its elements; real ones stay below a dozen.
constexpr qint64 kMaxXlsxTiefe = 256;

[[noreturn]] void zellTextZuLang(const QString& name, qint64 grenze) {
    throw UnlesbarFehler(QStringLiteral("„%1“: Eine Zelle oder ein anderer Eintrag hat mehr als %2 Zeichen.").arg(name).arg(grenze),
                         QStringLiteral("“%1”: a cell or another entry has more than %2 characters.").arg(name).arg(grenze));
}

[[noreturn]] void tabellenTextZuLang(qint64 grenze) {
    throw UnlesbarFehler(QStringLiteral("Die Tabelle hat mehr als %1 Zeichen Text.").arg(grenze),
                         QStringLiteral("The table has more than %1 characters of text.").arg(grenze));
}

// One part of the workbook, read as a stream: the entry is unpacked piece by piece,
// each piece decoded as strict UTF-8 and handed to the XML reader when it runs dry.
// The reader holds back a stretch of text until its end, so a stretch longer than the
// bound of one cell is refused before it is complete; so are a part that unpacks
// beyond its bound and one nested too deep. Absent when the workbook has no such part.
class XlsxTeil {
public:
    XlsxTeil(const ZipLeser& zip, const QString& name, const TabellenGrenzen& grenzen)
        : m_eintrag(zip.oeffnen(name, grenzen.teil)), m_name(name), m_grenze(grenzen.zelle) {}
    bool vorhanden() const { return m_eintrag != nullptr; }
    const QString& name() const { return m_name; }
    QXmlStreamReader& xml() { return m_xml; }

    // The next token; NoToken at the end of the part. Raises for XML that is not
    // well-formed, a part that is not UTF-8 and the bounds.
    QXmlStreamReader::TokenType weiter() {
        while (true) {
            const QXmlStreamReader::TokenType t = m_xml.readNext();
            if (t != QXmlStreamReader::Invalid) {
                m_seitToken = 0;
                if (t == QXmlStreamReader::StartElement) {
                    m_wurzel = true;
                    if (++m_tiefe > kMaxXlsxTiefe)
                        throw UnlesbarFehler(QStringLiteral("„%1“ ist tiefer als %2 Ebenen verschachtelt.").arg(m_name).arg(kMaxXlsxTiefe),
                                             QStringLiteral("“%1” is nested deeper than %2 levels.").arg(m_name).arg(kMaxXlsxTiefe));
                }
                if (t == QXmlStreamReader::EndElement) --m_tiefe;
                if (t == QXmlStreamReader::EndDocument) return QXmlStreamReader::NoToken;
                return t;
            }
            if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) xmlFehler();
            if (m_ende) {
                // Fed piece by piece, the reader cannot know the text is complete: once
                // the root element has closed, its end is the document's.
                if (m_wurzel && m_tiefe == 0) return QXmlStreamReader::NoToken;
                xmlFehler();
            }
            nachfuellen();
        }
    }

    // The text inside the element whose start tag was just read, its children's
    // included, through its end tag; at most one cell's worth.
    QString elementText() {
        QString text;
        int tiefe = 0;
        while (true) {
            const auto t = weiter();
            if (t == QXmlStreamReader::NoToken) xmlFehler();
            if (t == QXmlStreamReader::StartElement) {
                ++tiefe;
            } else if (t == QXmlStreamReader::EndElement) {
                if (tiefe-- == 0) return text;
            } else if (t == QXmlStreamReader::Characters) {
                if (text.size() + m_xml.text().size() > m_grenze) zellTextZuLang(m_name, m_grenze);
                text += m_xml.text();
            }
        }
    }

    [[noreturn]] void zuLang() const { zellTextZuLang(m_name, m_grenze); }
    qint64 grenze() const { return m_grenze; }

private:
    void nachfuellen() {
        // Everything handed over since the last token is one stretch the reader holds
        // back whole (text, a tag with its attributes, a comment).
        if (m_seitToken > m_grenze) zellTextZuLang(m_name, m_grenze);
        const QByteArray roh = m_eintrag->weiter();
        if (roh.isEmpty()) {
            m_ende = true;
            // A sequence cut off by the end is no UTF-8 either.
            if (endetMittenInZeichen()) keinUtf8();
            return;
        }
        m_schwanz = (m_schwanz + roh).right(3);
        const QString text = m_dekoder.decode(roh);
        if (m_dekoder.hasError()) keinUtf8();
        m_seitToken += text.size();
        m_xml.addData(text);
    }

    // Whether the last bytes of the part begin a UTF-8 sequence they do not finish.
    bool endetMittenInZeichen() const {
        for (qsizetype i = m_schwanz.size() - 1, folge = 0; i >= 0; --i, ++folge) {
            const uchar b = uchar(m_schwanz[i]);
            if ((b & 0xC0) == 0x80) continue;  // a continuation byte
            const qsizetype laenge = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            return folge + 1 < laenge;
        }
        return false;
    }

    [[noreturn]] void keinUtf8() const {
        throw UnlesbarFehler(QStringLiteral("„%1“ ist kein gültiges UTF-8.").arg(m_name),
                             QStringLiteral("“%1” is not valid UTF-8.").arg(m_name));
    }

    [[noreturn]] void xmlFehler() const {
        throw UnlesbarFehler(QStringLiteral("„%1“, Zeile %2: %3").arg(m_name).arg(m_xml.lineNumber()).arg(m_xml.errorString()),
                             QStringLiteral("“%1”, line %2: %3").arg(m_name).arg(m_xml.lineNumber()).arg(m_xml.errorString()));
    }

    std::unique_ptr<ZipEintrag> m_eintrag;
    QString m_name;
    qint64 m_grenze;
    QXmlStreamReader m_xml;
    QStringDecoder m_dekoder{QStringDecoder::Utf8};
    QByteArray m_schwanz;    // the last bytes unpacked
    qint64 m_seitToken = 0;  // characters handed over since the last token
    qint64 m_tiefe = 0;
    bool m_wurzel = false;   // the root element has begun
    bool m_ende = false;
};

QString ersterSheetPfad(const ZipLeser& zip, const TabellenGrenzen& grenzen) {
    XlsxTeil workbook(zip, QStringLiteral("xl/workbook.xml"), grenzen);
    XlsxTeil rels(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), grenzen);
    // Both parts are read where present, so a damaged one is refused even without the other.
    QString rid;
    bool gefunden = false;
    for (auto t = workbook.vorhanden() ? workbook.weiter() : QXmlStreamReader::NoToken; t != QXmlStreamReader::NoToken;
         t = workbook.weiter()) {
        QXmlStreamReader& xml = workbook.xml();
        if (t == QXmlStreamReader::StartElement && !gefunden && xml.qualifiedName() == u"sheet") {
            gefunden = true;
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.name() == u"id") {
                    rid = a.value().toString();
                    break;
                }
            }
        }
    }
    std::optional<QString> ziel;
    for (auto t = rels.vorhanden() ? rels.weiter() : QXmlStreamReader::NoToken; t != QXmlStreamReader::NoToken;
         t = rels.weiter()) {
        QXmlStreamReader& xml = rels.xml();
        if (t == QXmlStreamReader::StartElement && !ziel && gefunden && !rid.isNull() &&
            xml.qualifiedName() == u"Relationship" && xml.attributes().value(QStringLiteral("Id")) == rid) {
            const QXmlStreamAttributes at = xml.attributes();
            ziel = at.hasAttribute(QStringLiteral("Target")) ? at.value(QStringLiteral("Target")).toString() : QString();
        }
    }
    if (!workbook.vorhanden() || !rels.vorhanden() || !ziel || ziel->isEmpty()) return kSheet1;
    if (ziel->startsWith(QLatin1Char('/'))) return ziel->mid(1);
    return QStringLiteral("xl/") + *ziel;
}

// The shared strings; `text` counts the characters they keep.
QStringList geteilteTexte(const ZipLeser& zip, const TabellenGrenzen& grenzen, qint64& text) {
    XlsxTeil teil(zip, QStringLiteral("xl/sharedStrings.xml"), grenzen);
    QStringList liste;
    if (!teil.vorhanden()) return liste;
    int siTiefe = 0;  // open "si" elements
    QString aktuell;
    for (auto token = teil.weiter(); token != QXmlStreamReader::NoToken; token = teil.weiter()) {
        QXmlStreamReader& xml = teil.xml();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.qualifiedName() == u"si") {
                if (siTiefe++ == 0) aktuell.clear();
            } else if (siTiefe > 0 && xml.qualifiedName() == u"t") {
                const QString t = teil.elementText();
                if (aktuell.size() + t.size() > teil.grenze()) teil.zuLang();
                aktuell += t;
            }
        } else if (token == QXmlStreamReader::EndElement && xml.qualifiedName() == u"si" && siTiefe > 0) {
            if (--siTiefe == 0) {
                // A string counts as a cell: a table of more strings than cells is no table.
                if (qint64(liste.size()) >= grenzen.zellen) tabelleZuVieleZellen(grenzen.zellen);
                text += aktuell.size();
                if (text > grenzen.bytes) tabellenTextZuLang(grenzen.bytes);
                liste.append(aktuell);
            }
        }
    }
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
QString zellText(XlsxTeil& teil, const QString& typ, const QStringList& geteilt) {
    std::optional<QString> roh;
    QString inline_;
    int tiefe = 0;
    while (true) {
        const auto token = teil.weiter();
        if (token == QXmlStreamReader::NoToken) break;
        QXmlStreamReader& xml = teil.xml();
        if (token == QXmlStreamReader::StartElement) {
            if (tiefe == 0 && !roh && xml.qualifiedName() == u"v") {
                roh = teil.elementText();
                continue;
            }
            if (xml.qualifiedName() == u"t") {
                const QString t = teil.elementText();
                if (inline_.size() + t.size() > teil.grenze()) teil.zuLang();
                inline_ += t;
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
    const QString pfad = ersterSheetPfad(zip, grenzen);
    std::optional<XlsxTeil> sheet;
    sheet.emplace(zip, pfad, grenzen);
    if (!sheet->vorhanden() && pfad != kSheet1) sheet.emplace(zip, kSheet1, grenzen);
    if (!sheet->vorhanden()) return {};
    qint64 text = 0;  // characters the table keeps
    const QStringList geteilt = geteilteTexte(zip, grenzen, text);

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
    for (auto token = sheet->weiter(); token != QXmlStreamReader::NoToken; token = sheet->weiter()) {
        QXmlStreamReader& xml = sheet->xml();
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
                const QString zelle = zellText(*sheet, typ, geteilt).trimmed();
                --tiefe;  // zellText consumed the cell's end tag
                // A shared string is kept once, in its list.
                if (typ != u"s" && (text += zelle.size()) > grenzen.bytes) tabellenTextZuLang(grenzen.bytes);
                z.zellen.insert(s, zelle);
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
