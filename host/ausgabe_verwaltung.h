#pragma once
// The host's surtitle outputs: one real top-level window per output, placed on the
// chosen screen, and the channel "kulisso/ausgabe" over which the application opens,
// changes, closes and removes them and sends each its state (a JSON text the host keeps
// and forwards but never reads).
//
// Every output (`Ausgang`) runs the library's output-window entry point in a content
// area of its own and talks to it over its own "kulisso/ausgabe_fenster". The content
// area moves between the borderless and the ordinary window (reparented, never
// restarted), so a mode change keeps the picture. Nothing on the audience's picture: the
// borderless window has no frame, takes no focus and hides the pointer; errors go to the
// application, never onto the picture.

#include "utils/host/kanal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScreen;

namespace kulisso {

class AusgabeVerwaltung;

// The library's output-window entry point: fills `flaeche` and talks over `bote`; false
// when it could not start.
using AusgabeEinstieg = std::function<bool(Bote& bote, QWidget& flaeche)>;

// The output's top-level window; tells its output when the user closes it.
class AusgabeFenster : public QWidget {
    Q_OBJECT
public:
    AusgabeFenster(bool randlos, std::function<void()> schliessenGewuenscht);
    bool randlos() const { return randlos_; }

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    bool randlos_;
    std::function<void()> schliessenGewuenscht_;
};

class Ausgang : public QObject {
    Q_OBJECT
public:
    Ausgang(QString id, AusgabeVerwaltung* verwaltung);
    ~Ausgang() override;

    const QString id;
    std::optional<QString> bildschirmId;
    QString modus = QStringLiteral("vollbild");
    QString titel;
    double bildBreite = 1920;
    double bildHoehe = 1080;
    bool sollOffen = false;
    bool bereit = false;
    bool gestartetVersucht = false;
    std::optional<QString> letzteDaten;
    std::optional<QString> letzterStatus;

    // Shows, moves or hides the window; returns "geschlossen", "sichtbar", "fenster",
    // "ausweich" or "wartet".
    QString platzieren();
    QString anwenden(bool melden);
    void senden(const QString& daten);
    void verbergen();
    void beenden();

    AusgabeFenster* fenster() const { return fenster_; }
    QWidget& flaeche() { return *flaeche_; }

private:
    void zeigeAlsFenster();
    // "Kulisso · " and the output's name, for both kinds of window.
    QString fensterTitel() const;
    AusgabeFenster* fensterFuer(bool randlos);
    void startenFallsNoetig();
    void fensterAbgeben();
    void rahmenMerken();
    void behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis);

    QPointer<AusgabeVerwaltung> verwaltung_;
    KanalLeitung leitung_;
    Kanal kanal_;
    std::unique_ptr<QWidget> flaeche_;  // the engine's content area, moved between windows
    QPointer<AusgabeFenster> fenster_;
};

class AusgabeVerwaltung : public QObject {
    Q_OBJECT
public:
    // The one instance of the run, made on first use and kept until the process ends.
    static AusgabeVerwaltung& shared();

    explicit AusgabeVerwaltung(QObject* parent = nullptr);
    ~AusgabeVerwaltung() override;

    // Binds "kulisso/ausgabe" on the host's end and follows the screens and `haupt`.
    void einrichten(Bote& bote, QWidget* haupt);
    void setzeEinstieg(AusgabeEinstieg einstieg) { einstieg_ = std::move(einstieg); }
    const AusgabeEinstieg& einstieg() const { return einstieg_; }
    // How long a started output may take to report ready.
    int bereitFristMs = 5000;

    QVariantList bildschirmListe() const;
    static QString kennung(const QScreen* screen);
    QScreen* bildschirm(const std::optional<QString>& kennung) const;
    QScreen* hauptBildschirm() const;

    Ausgang* ausgang(const QString& id) const { return ausgaenge_.value(id); }

    void statusMelden(const QString& id, const QString& status);
    void fehlerMelden(const QString& id, const QString& text);
    void spurMelden(const QString& id, const QString& text);

    void bildschirmeGeaendert();
    void hauptfensterBewegt();
    void hauptfensterSchliesst();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void behandle(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis);
    void neuPlatzieren(bool nurGewollte);
    void bildschirmBeobachten(QScreen* screen);

    Kanal kanal_;
    QPointer<QWidget> haupt_;
    QHash<QString, Ausgang*> ausgaenge_;  // owned
    AusgabeEinstieg einstieg_;
};

}  // namespace kulisso
