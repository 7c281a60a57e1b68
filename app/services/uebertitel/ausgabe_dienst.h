#pragma once
// The surtitle output service of the main window: the outputs and their settings (kept
// in the preferences), their status on the host, the running position in the titles and
// the operator's commands. After every change each open output gets its state over
// "kulisso/ausgabe", but only when the state text differs from the last one it got.

#include "models/uebertitel_titel.h"
#include "services/einstellungen/einstellungs_schreiber.h"
#include "utils/uebertitel/ausgabe_modell.h"
#include "utils/host/kanal.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

namespace kulisso {

class AppLocalizations;

enum class AusgangStatus { geschlossen, sichtbar, fenster, ausweich, wartet, fehler };

struct AusgabeBildschirm {
    QString id;
    QString name;
    int64_t pixelBreite = 1;
    int64_t pixelHoehe = 1;
    bool mitKulisso = false;
    QSizeF groesse() const { return QSizeF(double(pixelBreite), double(pixelHoehe)); }
    static std::optional<AusgabeBildschirm> ausNativ(const QVariant& wert);
};

// The state one output window paints from; the same state always gives the same text.
struct AusgabeZustand {
    AusgabeKonfig konfig;
    QSizeF bildGroesse;
    std::optional<UebertitelTitel> titel;
    bool an = true;
    bool testbild = false;
    QString kodieren() const;
    static std::optional<AusgabeZustand> dekodieren(const QString& text);
};

class AusgabeDienst : public QObject {
    Q_OBJECT
public:
    explicit AusgabeDienst(Kanal kanal, QObject* parent = nullptr);
    ~AusgabeDienst() override;

    static constexpr const char* kSchluessel = "uebertitel_ausgaenge_v1";

    void laden();
    void speichernJetzt();

    const QList<AusgabeKonfig>& ausgaenge() const { return ausgaenge_; }
    const AusgabeKonfig* konfig(const QString& id) const;
    // The output's name as the screens show it: its own, else "Ausgang " / "Output " and
    // its place in the list. The host titles the output's window with it.
    QString anzeigeName(const AusgabeKonfig& k, const AppLocalizations& texte) const;
    const std::optional<QString>& gewaehltId() const { return gewaehltId_; }
    // The selected output, else the first; none only with no outputs at all.
    const AusgabeKonfig* gewaehlt() const;
    void waehlen(const QString& id);
    // A copy of the selected output's settings with a new id, no name and no screen;
    // appended and selected. The host learns of it when it is opened.
    AusgabeKonfig ausgangHinzufuegen();
    // Removes an output once the host has forgotten its window; the last one stays.
    void ausgangEntfernen(const QString& id);
    void bildschirmWaehlen(const QString& id, const std::optional<AusgabeBildschirm>& bildschirm);
    void bereichUmrechnen(const QString& id);
    const QList<AusgabeBildschirm>& bildschirme() const { return bildschirme_; }
    const QStringList& schriftarten() const { return schriftarten_; }
    bool kanalVerfuegbar() const { return kanalVerfuegbar_; }
    const std::optional<QString>& letzterFehler() const { return letzterFehler_; }

    void aendern(const QString& id, const std::function<void(AusgabeKonfig&)>& aenderung);
    const AusgabeBildschirm* bildschirmVon(const AusgabeKonfig& k) const;
    QSizeF bildGroesse(const AusgabeKonfig& k) const;
    void bildschirmeAktualisieren();

    void oeffnen(const QString& id);
    void schliessen(const QString& id);
    AusgangStatus status(const QString& id) const { return status_.value(id, AusgangStatus::geschlossen); }
    bool istOffen(const QString& id) const;

    // Running the titles. Without titles of the production's own the sample titles run.
    void titelQuelleSetzen(std::function<QList<UebertitelTitel>()> quelle);
    void quelleGeaendert();
    QList<UebertitelTitel> titel() const;
    bool beispielTitel() const;
    std::optional<UebertitelTitel> aktuellerTitel() const;
    // The title after the position; blank and own text do not count.
    std::optional<UebertitelTitel> naechsterTitel() const;
    int index() const { return index_; }
    bool an() const { return an_; }
    bool leer() const { return leer_; }
    const std::optional<UebertitelTitel>& eigenerText() const { return eigenerText_; }
    bool testbild(const QString& id) const { return mitTestbild_.contains(id); }
    void go();
    void zurueck();
    void springe(int i);
    void leerUmschalten();
    void ausgabeUmschalten();
    // Shows a typed text (its non-blank lines) instead of the title at the position,
    // until the next GO, back or jump.
    void eigenenTextZeigen(const QString& text);
    void testbildUmschalten(const QString& id);

    // Writes a pending save now and sends no more notifications.
    void entsorgen();
    bool entsorgt() const { return entsorgt_; }

    AusgabeZustand zustandFuer(const AusgabeKonfig& k) const;
    void allenSenden();

signals:
    void geaendert();

private:
    void rufen(const QString& methode, const QVariant& args, std::function<void(std::optional<QVariant>)> fertig);
    void vonNativ(const KanalAufruf& aufruf, const KanalErgebnis& ergebnis);
    void statusSetzen(const QString& id, AusgangStatus s);
    void senden(const AusgabeKonfig& k);
    void spaeterSpeichern();
    void standMerken();
    void standAbgleichen();
    void melden();
    void gefahren();
    static void spurMitschreiben(const QString& zeile);

    Kanal kanal_;
    QList<AusgabeKonfig> ausgaenge_;
    std::optional<QString> gewaehltId_;
    QList<AusgabeBildschirm> bildschirme_;
    QStringList schriftarten_;
    bool kanalVerfuegbar_ = true;
    std::optional<QString> letzterFehler_;
    QHash<QString, AusgangStatus> status_;
    QHash<QString, QString> zuletztGesendet_;
    QSet<QString> mitTestbild_;
    bool geladen_ = false;
    bool entsorgt_ = false;
    QTimer speicherTimer_;
    EinstellungsSchreiber einstellungen_{QStringLiteral("Übertitel: Ausgänge speichern")};

    std::function<QList<UebertitelTitel>()> titelQuelle_;
    int index_ = -1;
    std::optional<QString> standId_;
    bool an_ = true;
    bool leer_ = false;
    std::optional<UebertitelTitel> eigenerText_;
    int eigenZaehler_ = 0;
};

}  // namespace kulisso
