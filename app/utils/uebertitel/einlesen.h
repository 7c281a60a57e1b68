#pragma once
// The text judgements of the surtitle import: the language of a line, garbage left by
// text recognition, rows of instrument and tempo labels, number and section headings,
// letter-spaced words and the display form of role names. Pure functions; the word
// lists and patterns are compiled once per process.
//
// Patterns follow the script flavour the import was designed with: outside the few
// Unicode ones \b, \w and \d stay ASCII, while white space is the wide Unicode class
// (NBSP, U+FEFF, U+2028 …). Case is locale-free ("ß" upper-cases to "SS").

#include "utils/uebertitel/einlesen_typen.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace kulisso {

enum class _Sprache { de, it, en, fr };

_Sprache _spracheAus(EinleseSprache s);

// In the stop words of any language.
bool _stoppwort(const QString& wort);
// The language of a line: the most stop words, at least two, no tie.
std::optional<_Sprache> _spracheVon(const QString& text);
// Above 0 when the text leans to `zweite`, below 0 when to `erste`, 0 for one language.
int sprachHinweis(const QString& text, EinleseSprache erste, EinleseSprache zweite);
int _spuren(const QString& text, _Sprache sprache, _Sprache andere);

// The normal form of a running header: lower case, digits gone, non-letters as blanks.
QString _normiert(const QString& text);
// Every letter-spaced run ("K ö n i g") collapsed; the rest unchanged.
QString _entsperren(const QString& text);
// One letter-spaced run collapsed, a blank kept between a lower- and an upper-case letter.
QString _entsperrt(const QString& text);
// "KÖNIGIN DER NACHT" → "Königin der Nacht".
QString rollennameSchoen(const QString& name);

// Text helpers with the import's white-space and letter rules.
QString _kollabiert(const QString& text);
QStringList _woerterKlein(const QString& text);  // lower case, split at non-letter runs
// The letters of a text: every non-letter removed.
QString _buchstaben(const QString& text);
// A lower-cased word in the instrument and label words or the tempo words.
bool _instrumentOderTempo(const QString& wortKlein);
// Holds a vowel (German, Italian and French ones included).
bool _vokal(const QString& text);
// Begins with a lower-case letter.
bool _kleinAnfang(const QString& text);
// "Tamino. Ich komme": a mixed-case name of one to three words, a point, text.
const QRegularExpression& _nameVornMitText();

// Reads a source of running text once before the reader does: the list of persons and
// the lines it stands on, running headers, the main language, how often short lines
// recur and names open a line, and the words met in lower case. Read-only once built.
class _Vorlauf {
public:
    explicit _Vorlauf(const QList<EinleseSeite>& seiten);

    // The display name of the person a printed name stands for, a group name made
    // pretty, or none.
    std::optional<QString> person(const QString& name) const;
    // How many lines of the source read as this name (a final point or colon ignored).
    int wiederkehr(const QString& name) const;
    // How many lines of the source open with this name, a point and text.
    int anfang(const QString& name) const;

    const QStringList& personen() const { return m_personen; }
    const QSet<QString>& personenZeilen() const { return m_personenZeilen; }
    const QSet<QString>& kopfzeilen() const { return m_kopfzeilen; }
    const QSet<QString>& kleinWoerter() const { return m_kleinWoerter; }
    std::optional<_Sprache> sprache() const { return m_sprache; }

    static std::optional<QString> _personAus(const QString& zeile);
    static QString _schluessel(const QString& name);
    static QString _ohneArtikel(const QString& schluessel);
    static QString _anzeige(const QString& person);
    static int _abstand(const QString& a, const QString& b);

private:
    void _personenSuchen(const QList<EinleseSeite>& seiten);

    QStringList m_personen;
    QStringList m_personenSchluessel;  // _ohneArtikel(_schluessel) of each person
    QSet<QString> m_personenZeilen;
    QSet<QString> m_kopfzeilen;
    QHash<QString, int> m_wiederkehr;
    QHash<QString, int> m_anfang;
    QSet<QString> m_kleinWoerter;
    std::optional<_Sprache> m_sprache;
};

// Reads running libretto text: speakers, stage directions, numbers and sections, skipped
// headers and garbage, and wraps what is sung or spoken into titles under the line
// limits. One reader per import; feed it the pages in order, then take the result.
class _Einleser {
public:
    _Einleser(EinleseQuelle quelle, const EinleseRegeln& regeln, const QStringList& bekannteRollen,
              std::function<QString()> neueTitelId, const _Vorlauf& vorlauf);

    void personenMelden();
    void seite(const EinleseSeite& seite);
    EinleseErgebnis ergebnis();

    // "Nr. 12a Arie", "Zweiter Akt", or none.
    static std::optional<QString> _nummerAus(const QString& zeile);
    // Garbage left by text recognition.
    static bool _rauschen(const QString& text);
    // A row of one to five instrument or tempo words.
    static bool _etikett(const QString& zeile);

private:
    struct _Wort {
        QString text;
        int64_t seite = 0;
    };
    struct _Zeile {
        QString text;
        int64_t seite = 0;
    };
    struct _OffenerTitel {
        int64_t seite = 0;
        QList<UebertitelStimme> stimmen;
        int zeilen = 0;
    };
    struct _OffeneRegie {
        QString puffer;
        QString gelesen;
    };

    void _zeile(QString zeile);
    bool _rolleAus(const QString& zeile);
    std::optional<QStringList> _namen(const QString& text, bool allein) const;
    bool _gemischterName(const QString& name, int schwelle) const;
    bool _setztSatzFort(const QString& name) const;
    QString _rolleFuer(const QString& name) const;
    std::optional<QString> _bekannt(const QString& name) const;
    void _rolleSetzen(const QStringList& namen, const QString& zeile);
    void _text(const QString& text);
    void _regie(const QString& regie, const QString& zeile);
    void _neueNummer(const QString& label, const QString& zeile);
    void _passageAbschliessen();
    QList<_Zeile> _umbrechen(const QList<_Wort>& woerter) const;
    void _titelSchliessen();
    void _leertitel(const QString& nummer, const QString& hinweis);

    EinleseQuelle m_quelle;
    EinleseRegeln m_regeln;
    std::function<QString()> m_neueTitelId;
    const _Vorlauf& m_vorlauf;
    QList<QPair<QString, QString>> m_bekannt;  // lower-cased key → name, in first-seen order
    QHash<QString, int> m_bekanntIndex;

    QList<UebertitelTitel> m_titel;
    QStringList m_rollen;
    _FundZaehler m_funde;
    QString m_nummer;
    QString m_rolle;
    int64_t m_seite = 0;
    bool m_textGesehen = false;
    bool m_ende = false;
    QList<_Wort> m_passage;
    std::optional<_OffenerTitel> m_offen;
    std::optional<_OffeneRegie> m_regieOffen;
};

// Titles from the pages of a source. Block documents (and pasted text that looks like
// one) go to the block reader; running text to the libretto reader. Calls `neueTitelId`
// once for each title made, in order.
EinleseErgebnis uebertitelEinlesen(const QList<EinleseSeite>& seiten, const QStringList& bekannteRollen,
                                   EinleseSprache erste, const std::function<QString()>& neueTitelId,
                                   EinleseQuelle quelle, const EinleseRegeln& regeln,
                                   std::optional<EinleseSprache> zweite = std::nullopt);

}  // namespace kulisso
