#pragma once
// The surtitle editor: numbers in a sidebar, the titles as cards under a header with
// search and tools, and an inspector for the selected title. Every change goes through
// the surtitle operations of the state; the editor rebuilds when the state notifies.
//
// The list builds only the cards in view (and a margin). A card whose field holds the
// focus survives scrolling, and a line field keeps its editing state (text, selection,
// its own undo) exactly while its address stays the same.

#include "models/uebertitel_titel.h"
#include "screens/uebertitel/uebertitel_bearbeiten_basis.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kulisso {

class AppState;
class FarbFeld;
class UebertitelBearbeiten;
class _EingabeFeld;
class _RollenBereich;

// The address of one text field of a title card. Voice −1 is a blank title's note field.
struct _Adresse {
    QString titel;
    int stimme = 0;
    int zeile = 0;
    bool zweite = false;
    bool operator==(const _Adresse&) const = default;
};
size_t qHash(const _Adresse& a, size_t seed = 0);

// One title: an optional section head, the number and place, its voices with a line
// field per line (and a second-language field under each when shown).
class _TitelKarte : public QFrame {
    Q_OBJECT
public:
    _TitelKarte(UebertitelBearbeiten& editor, QWidget* parent);
    void setze(const UebertitelTitel& titel, bool kopf, bool gewaehlt, bool zweite, bool schmal = false);
    const QString& titelId() const { return m_id; }
    bool hatFokus() const;
    // Whether the screen's border warns that the title breaks a limit.
    bool zuLang() const { return m_zuLang; }
    FarbFeld* feld(const _Adresse& a) const { return m_felder.value(a); }
    // The height a card of this title takes, known before it is built.
    static int hoehe(const UebertitelTitel& titel, bool kopf, bool zweite);
    // The same with the height of one line field given.
    static int hoehe(const UebertitelTitel& titel, bool kopf, bool zweite, int feld);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    FarbFeld* feldFuer(const _Adresse& a, const QString& text, QHash<_Adresse, FarbFeld*>& alt);
    void fokusWunschBedienen();

    // What the card was last built from.
    struct _Stand {
        UebertitelTitel titel;
        bool kopf = false;
        bool gewaehlt = false;
        bool zweite = false;
        bool schmal = false;
        int index = 0;
        int zeichen = 0;
        int zeilen = 0;
        QString rollen;
        bool englisch = false;
        bool operator==(const _Stand&) const = default;
    };
    std::optional<_Stand> m_stand;
    // The black screen behind the lines: its top and bottom, and whether it warns.
    int m_schirmOben = 0;
    int m_feld = 0;  // the height of a line field, asked once for each build
    int m_schirmUnten = 0;
    bool m_zuLang = false;

    UebertitelBearbeiten& m_editor;
    QString m_id;
    QHash<_Adresse, FarbFeld*> m_felder;
    QList<QWidget*> m_rest;  // labels rebuilt with each update
};

// The lazily built list of title cards.
class _TitelListe : public QAbstractScrollArea {
    Q_OBJECT
public:
    _TitelListe(UebertitelBearbeiten& editor, QWidget* parent);
    void setze(const QList<UebertitelTitel>& titel, const QList<bool>& koepfe, bool naechster);
    void zeige(const QString& titelId);
    QList<_TitelKarte*> karten() const;
    _TitelKarte* karte(const QString& titelId) const { return m_karten.value(titelId); }
    QPushButton* naechsterKnopf() const { return m_naechster; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* e) override;

private:
    void aufbauen();

    UebertitelBearbeiten& m_editor;
    QList<UebertitelTitel> m_titel;
    QList<bool> m_koepfe;
    QList<int> m_oben;  // top of each row
    QList<int> m_hoehe;
    int m_gesamt = 0;
    bool m_mitNaechstem = false;
    QHash<QString, _TitelKarte*> m_karten;
    QPushButton* m_naechster = nullptr;
    QLabel* m_nichts = nullptr;
};

class UebertitelBearbeiten : public QWidget, public UebertitelBearbeitenSteuerung {
    Q_OBJECT
public:
    // The preview of the inspector: the outputs' picture of one title. Set by the
    // surtitle outputs; without it the inspector shows no preview.
    static inline std::function<QWidget*(const UebertitelTitel&, QWidget*)> vorschauFabrik;
    // The sample titles of the outputs, taken by "Beispiel übernehmen".
    static inline std::function<QList<UebertitelTitel>()> beispielTitel;

    explicit UebertitelBearbeiten(AppState& state, bool zweiteSprache = false, QWidget* parent = nullptr);

    AppState& state() override { return m_state; }
    QWidget* ansicht() override { return this; }

    // ---- State
    std::optional<QString> _gewaehlterTitel;
    std::optional<QString> _nummerFilter;
    QString _suche;
    bool _zweite = false;
    QPointer<FarbFeld> _fokusText;
    std::optional<_Adresse> _fokusZeile;
    std::optional<_Adresse> _fokusWunsch;

    void build();
    void _neu(bool leer = false);
    void _enter(const QString& titelId, int stimme, int zeile);
    void _zeileDazu(const QString& titelId, std::optional<int> stimme = std::nullopt,
                    std::optional<int> nach = std::nullopt);
    void _teilen(const QString& titelId, int stimme, int zeile);
    void _zeileWeg(const QString& titelId, int stimme, int zeile);
    void _naechsterTitel();
    // Removes the title; the one that takes its place, or the new last, is selected.
    void _entfernen(const QString& titelId);
    // Asks for the title's position and stores it on the title as it stands then.
    void _stelleAendern(const QString& titelId);
    void _grenzenAendern();
    // Asks for a new text for the number `alt` and gives it to every title numbered so.
    void _nummerUmbenennen(const QString& alt);
    // The one-line text dialog with "Abbrechen" and "Fertig"; `fertig` gets the text or none.
    void _textDialog(const QString& titel, const QString& text, std::function<void(std::optional<QString>)> fertig);
    // Colours the selection of the field that last had the focus.
    void _faerben(std::optional<int64_t> farbe);
    // A field took the focus.
    void _fokus(const _Adresse& a, FarbFeld* feld);
    void waehle(const QString& titelId);
    // "Ü 12 · Pamina, Papageno · Nr. 3 · ohne Takt"
    QString _meta(const UebertitelTitel& t) const;
    QWidget* _stimmenZeile(const UebertitelTitel& t, int stimme);

    // ---- Parts, for the tests
    _TitelListe* liste() const { return m_liste; }
    QWidget* seitenleiste() const { return m_seite; }
    QWidget* inspektor() const { return m_inspektor; }
    QLineEdit* suchFeld() const { return m_suchFeld; }
    QListWidget* nummernListe() const { return m_nummernListe; }
    bool kopfEinzeilig() const { return m_kopfBreit; }
    QLabel* nummernHinweis() const { return m_nummernHinweis; }
    QWidget* leerAnsicht() const { return m_leer; }
    QList<QPushButton*> farbKnoepfe() const { return m_farbKnoepfe; }
    QList<QComboBox*> rollenWahl() const { return m_rollenWahl; }
    QPushButton* stimmeDazuKnopf() const { return m_stimmeDazu; }
    QLabel* metaText() const { return m_meta; }
    _EingabeFeld* nummerFeld() const { return m_nummer; }
    _EingabeFeld* stelleFeld() const { return m_stelle; }
    _EingabeFeld* hinweisFeld() const { return m_hinweis; }
    QWidget* farbBereich() const { return m_farbBereich; }
    QLabel* leertitelHinweis() const { return m_leertitelHinweis; }
    _RollenBereich* rollenBereich() const { return m_rollen; }
    const QString& rollenStand() const { return m_rollenStand; }
    int seitenBreite() const;
    int inspektorBreite() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void spaltenSetzen();
    // The header in one row from 760 wide, else in two.
    void kopfOrdnen(bool breit);
    void seitenleisteBauen(const QList<UebertitelTitel>& alle);
    void inspektorBauen();
    void stimmenBauen(const UebertitelTitel& t);
    void spaeterBauen();

    AppState& m_state;
    bool m_bauGeplant = false;
    bool m_veraltet = false;  // a change came in while hidden
    QString m_seitenStand;  // what the sidebar shows; rebuilt only when it changes
    QString m_rollenStand;  // the roles' names and colours, which the cards show
    QWidget* m_kopf = nullptr;
    QGridLayout* m_kopfRaster = nullptr;
    bool m_kopfBreit = true;
    QWidget* m_zweiteKnopf = nullptr;
    QWidget* m_aendern = nullptr;
    QWidget* m_leerKnopf = nullptr;
    QWidget* m_neuKnopf = nullptr;
    QLineEdit* m_suchFeld = nullptr;
    QLabel* m_grenzen = nullptr;
    QWidget* m_seite = nullptr;
    QVBoxLayout* m_seitenLayout = nullptr;
    QListWidget* m_nummernListe = nullptr;
    QLabel* m_nummernHinweis = nullptr;
    QToolButton* m_stift = nullptr;
    QString m_stiftNummer;
    QWidget* m_mitte = nullptr;
    _TitelListe* m_liste = nullptr;
    QWidget* m_inspektor = nullptr;
    QLabel* m_keinTitel = nullptr;
    QScrollArea* m_inspektorScroll = nullptr;
    QString m_inspektorTitel;
    _EingabeFeld* m_nummer = nullptr;
    _EingabeFeld* m_stelle = nullptr;
    _EingabeFeld* m_hinweis = nullptr;
    QLabel* m_meta = nullptr;
    QWidget* m_vorschau = nullptr;
    QVBoxLayout* m_vorschauPlatz = nullptr;
    QVBoxLayout* m_inspektorLayout = nullptr;
    QLabel* m_leertitelHinweis = nullptr;
    QWidget* m_stimmenBox = nullptr;
    QVBoxLayout* m_stimmenLayout = nullptr;
    QString m_stimmenStand;
    QList<QWidget*> m_stimmenZeilen;
    QList<QComboBox*> m_rollenWahl;
    QPushButton* m_stimmeDazu = nullptr;
    QWidget* m_farbBereich = nullptr;
    _RollenBereich* m_rollen = nullptr;
    QList<QPushButton*> m_farbKnoepfe;
    QWidget* m_leer = nullptr;
    QLabel* m_leerTitel = nullptr;
    QPushButton* m_beispiel = nullptr;
};

}  // namespace kulisso
