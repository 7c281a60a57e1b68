#pragma once
// The parts of the surtitle output view (uebertitel_ausgabe.h): the number and text
// fields, the rows of the settings panel, the region editor, the preview and the trial
// run. Each part is made once and brought up to date with `setzen`/`zeigen` on every
// build of the view; none keeps a copy of an output's settings beyond what it shows.

#include "screens/uebertitel/uebertitel_ausgabe_basis.h"
#include "views/knoepfe/hoverable.h"
#include "views/stil/icons.h"

#include <QAbstractButton>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QScrollArea;
class QSlider;
class QVBoxLayout;

namespace kulisso {

class FliessLayout;
class PillButton;
class PrimaryButton;
class UebertitelBild;
class UebertitelTitel;
class _UaTitelModell;

// ---- Colours and text styles of the output view (dark / light by AppTheme::dunkel)

namespace ua {
QColor akzent();
QColor gruen();
QColor warnung();
QColor fehler();
QColor stark();
QColor mittel();
QColor leise();
QFont labelStil();
QFont wertStil();
QFont hinweisStil();
}  // namespace ua

// ---- Number and text fields

// A whole number of pixels, committed on Enter or when the field loses the focus:
// comma or point as decimal point, clamped, rounded half away from zero; unreadable
// input shows the stored value again. While the user types (focused, edited since the
// last commit) the typed text stays; a committed field shows the stored value again, so
// leaving it later never writes an old number over a newer change.
class _ZahlFeld : public QWidget {
    Q_OBJECT
public:
    explicit _ZahlFeld(QWidget* parent = nullptr);
    // Update with new data.
    void setzen(double wert, double min, double max, std::function<void(double)> aenderung,
                const QString& label = {}, const QString& einheit = QStringLiteral("px"));
    void _uebernehmen();
    static QString _format(double wert);

    QLineEdit* feld() const { return feld_; }
    double wert() const { return wert_; }
    bool tipptHier() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* label_;
    QLineEdit* feld_;
    QLabel* einheit_;
    double wert_ = 0;
    double min_ = 0;
    double max_ = 0;
    // Typed into since the last commit: only then does leaving the field commit, and
    // only then does a build leave the text alone.
    bool bearbeitet_ = false;
    std::function<void(double)> aenderung_;
};

// One line of text reporting every change at once; keeps what is typed while focused.
class _TextFeld : public QWidget {
    Q_OBJECT
public:
    explicit _TextFeld(QWidget* parent = nullptr);
    // `schluessel` names what the field edits ("name-" + output id); a new one puts
    // the value in even while the field has the focus.
    void setzen(const QString& schluessel, const QString& wert, std::function<void(const QString&)> aenderung,
                const QString& hinweis = {}, const QString& label = {});
    QLineEdit* feld() const { return feld_; }

private:
    QLabel* label_;
    QLineEdit* feld_;
    QString schluessel_;
    std::function<void(const QString&)> aenderung_;
};

// ---- Rows of the settings panel

// A slider row: label and value text over a slider without divisions that reports every
// movement as a real value between its minimum and maximum.
class _Regler : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSchritte = 10000;
    explicit _Regler(QWidget* parent = nullptr);
    void setzen(const QString& label, const QString& wertText, double wert, double min, double max,
                std::function<void(double)> aenderung);
    QSlider* slider() const { return slider_; }
    QString wertText() const;
    // The slider position that stands for `v`.
    int position(double v) const;

private:
    QLabel* label_;
    QLabel* wert_;
    QSlider* slider_;
    double min_ = 0, max_ = 1;
    std::function<void(double)> aenderung_;
};

class _Schalter : public QAbstractButton {
    Q_OBJECT
public:
    explicit _Schalter(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {34, 20}; }

protected:
    void paintEvent(QPaintEvent* e) override;
};

class _SchalterZeile : public QWidget {
    Q_OBJECT
public:
    explicit _SchalterZeile(QWidget* parent = nullptr);
    void setzen(const QString& label, bool wert, std::function<void(bool)> aenderung);
    _Schalter* schalter() const { return schalter_; }

private:
    QLabel* label_;
    _Schalter* schalter_;
    std::function<void(bool)> aenderung_;
};

// Label, "#RRGGBB" and a swatch that opens the colour dialog.
class _FarbZeile : public QWidget {
    Q_OBJECT
public:
    explicit _FarbZeile(QWidget* parent = nullptr);
    void setzen(const QString& label, uint32_t farbe, std::function<void(uint32_t)> aenderung);
    QAbstractButton* muster() const { return muster_; }
    QString hexText() const;

private:
    QLabel* label_;
    QLabel* hex_;
    QAbstractButton* muster_;
    QString labelText_;
    uint32_t farbe_ = 0;
    std::function<void(uint32_t)> aenderung_;
};

// Icon and label in a small rounded box, with the label as tooltip.
class _KleinKnopf : public Hoverable {
    Q_OBJECT
public:
    _KleinKnopf(Icon icon, QWidget* parent = nullptr);
    void setzen(const QString& label, std::function<void()> tap);
    QString label() const { return label_; }
    void klick();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    Icon icon_;
    QString label_;
    std::function<void()> tap_;
};

struct _WahlOption {
    QVariant wert;
    QString label;
    std::optional<Icon> icon;
};

class _WahlChip : public Hoverable {
    Q_OBJECT
public:
    explicit _WahlChip(QWidget* parent = nullptr);
    void setzen(const _WahlOption& option, bool gewaehlt);
    bool gewaehlt() const { return gewaehlt_; }
    QString label() const { return option_.label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void malen(QPainter& p) override;

private:
    _WahlOption option_;
    bool gewaehlt_ = false;
};

// Choice chips for one value; the chip equal to the current value is selected.
class _Wahl : public QWidget {
    Q_OBJECT
public:
    explicit _Wahl(QWidget* parent = nullptr);
    void setzen(const QList<_WahlOption>& optionen, const QVariant& aktuell, std::function<void(const QVariant&)> waehlen);
    QList<_WahlChip*> chips() const { return chips_; }

private:
    FliessLayout* fluss_;
    QList<_WahlChip*> chips_;
    QList<_WahlOption> optionen_;
    std::function<void(const QVariant&)> waehlen_;
};

// A tinted box with a text and an optional action at the right.
class _HinweisKasten : public QWidget {
    Q_OBJECT
public:
    explicit _HinweisKasten(QWidget* parent = nullptr);
    void setzen(const QString& text, const QColor& farbe, const QString& aktionText = {},
                std::function<void()> aktion = {});
    QString text() const;
    QAbstractButton* aktionKnopf() const { return aktion_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* text_;
    QAbstractButton* aktion_;
    QColor farbe_;
    std::function<void()> aktionFn_;
};

// A collapsible section: a heading with a turning arrow over its rows.
class _Abschnitt : public QWidget {
    Q_OBJECT
public:
    _Abschnitt(const QString& schluessel, Icon icon, QWidget* parent = nullptr);
    void setzen(const QString& titel, bool offen);
    const QString& schluessel() const { return schluessel_; }
    QVBoxLayout* zeilen() const { return zeilenLayout_; }
    QWidget* koerper() const { return koerper_; }
    QWidget* kopf() const { return kopf_; }
    bool offen() const { return offen_; }
    std::function<void()> umschalten;

private:
    QString schluessel_;
    Icon icon_;
    Hoverable* kopf_;
    QWidget* koerper_;
    QVBoxLayout* zeilenLayout_;
    QString titel_;
    bool offen_ = true;
};

// ---- The settings panel

class _AusgabeEinstellungen : public QWidget {
    Q_OBJECT
public:
    explicit _AusgabeEinstellungen(UebertitelAusgabeSteuerung& ansicht, QWidget* parent = nullptr);
    // Shows the settings of `konfig` as the service holds them now.
    void zeigen(const AusgabeKonfig& konfig);

    // The rows, for the tests.
    QScrollArea* liste() const { return liste_; }
    _Abschnitt* abschnitt(const QString& schluessel) const;
    QLabel* titel() const { return titel_; }
    QLabel* zustandZeile() const { return zustand_; }
    _TextFeld* nameFeld() const { return name_; }
    QComboBox* bildschirmWahl() const { return bildschirm_; }
    QAbstractButton* bildschirmeNeu() const { return bildschirmeNeu_; }
    _Wahl* modusWahl() const { return modus_; }
    QWidget* fensterGroesse() const { return fensterGroesse_; }
    _ZahlFeld* bildBreite() const { return bildBreite_; }
    _ZahlFeld* bildHoehe() const { return bildHoehe_; }
    _Wahl* groessenWahl() const { return groessen_; }
    QLabel* statusText() const { return statusText_; }
    _HinweisKasten* fehlerKasten() const { return fehler_; }
    QWidget* oeffnenKnopf() const;
    QWidget* schliessenKnopf() const;
    _HinweisKasten* bereichHinweis() const { return bereichHinweis_; }
    _SchalterZeile* ganzesBild() const { return ganzesBild_; }
    _ZahlFeld* bereichFeld(int i) const { return bereichFelder_[i]; }  // X, Y, width, height
    _KleinKnopf* vorlage(int i) const { return vorlagen_[i]; }         // whole, band top, band bottom
    _SchalterZeile* schalter(const QString& feld) const { return schalter_.value(feld); }
    _Regler* regler(const QString& feld) const { return regler_.value(feld); }
    _FarbZeile* farbe(const QString& feld) const { return farben_.value(feld); }
    _ZahlFeld* punktFeld(int i) const { return punkt_[i]; }
    _KleinKnopf* mittig() const { return mittig_; }
    QComboBox* schriftMenue() const { return schriftMenue_; }
    _TextFeld* schriftFeld() const { return schriftFeld_; }
    _Wahl* sprachWahl() const { return sprache_; }
    _HinweisKasten* sprachHinweis() const { return sprachHinweis_; }
    _Wahl* rollenWahl() const { return rollen_; }

private:
    void aendern(const std::function<void(AusgabeKonfig&)>& aenderung);
    void bauen();
    void ausgangZeigen(const AusgabeKonfig& k);
    void bereichZeigen(const AusgabeKonfig& k);
    void textZeigen(const AusgabeKonfig& k);
    void farbenZeigen(const AusgabeKonfig& k);
    void sprachenZeigen(const AusgabeKonfig& k);
    void schriftZeigen(const AusgabeKonfig& k);
    void statusZeigen(const AusgabeKonfig& k);
    _Regler* neuerRegler(QVBoxLayout* l, const QString& feld);
    _SchalterZeile* neuerSchalter(QVBoxLayout* l, const QString& feld);
    _FarbZeile* neueFarbe(QVBoxLayout* l, const QString& feld);
    QLabel* neuesLabel(QVBoxLayout* l, bool hinweis);

    UebertitelAusgabeSteuerung& ansicht_;
    QString id_;  // the output shown at the last build
    QSizeF groesse_;
    QRectF bereich_;
    QHash<QString, int> rollStand_;
    QScrollArea* liste_;
    QList<_Abschnitt*> abschnitte_;
    QLabel* titel_;
    QLabel* zustand_;
    _TextFeld* name_;
    QComboBox* bildschirm_;
    QAbstractButton* bildschirmeNeu_;
    _Wahl* modus_;
    QWidget* fensterGroesse_;
    QLabel* fensterLabel_;
    _ZahlFeld* bildBreite_;
    _ZahlFeld* bildHoehe_;
    _Wahl* groessen_;
    QLabel* statusIcon_;
    QLabel* statusText_;
    _HinweisKasten* fehler_;
    PrimaryButton* oeffnen_;
    PillButton* schliessen_;
    _HinweisKasten* bereichHinweis_;
    _SchalterZeile* ganzesBild_;
    QList<_ZahlFeld*> bereichFelder_;
    QList<_KleinKnopf*> vorlagen_;
    QLabel* ledText_;
    QHash<QString, _SchalterZeile*> schalter_;
    QHash<QString, _Regler*> regler_;
    QHash<QString, _FarbZeile*> farben_;
    QLabel* punktLabel_;
    QList<_ZahlFeld*> punkt_;
    _KleinKnopf* mittig_;
    QWidget* schriftPlatz_;
    QComboBox* schriftMenue_ = nullptr;
    QString schriftMenueSchluessel_;
    _TextFeld* schriftFeld_;
    QLabel* helligkeitText_;
    QLabel* spracheLabel_;
    _Wahl* sprache_;
    _HinweisKasten* sprachHinweis_;
    QLabel* rollenLabel_;
    _Wahl* rollen_;
};

// ---- The region editor

class _UaGriff;
class _UaSchild;
class _UaTextFlaeche;
class _UaEditorUeberlage;

class _VorschauEditor : public QWidget {
    Q_OBJECT
public:
    using Aenderung = std::function<void(AusgabeKonfig&)>;
    explicit _VorschauEditor(QWidget* parent = nullptr);
    ~_VorschauEditor() override;

    void setzen(const AusgabeKonfig& konfig, QSizeF bildGroesse, QRectF bereich,
                const std::optional<UebertitelTitel>& titel, bool testbild, std::function<void(Aenderung)> aendern);

    // Geometry of the last layout, in this widget's coordinates.
    double skala() const { return k_; }
    QRect kasten() const;
    QRectF bereichAufSchirm() const;
    QPointF ankerAufSchirm() const;
    bool einrastenX() const { return einrastenX_; }
    bool einrastenY() const { return einrastenY_; }
    QWidget* fokus() const;
    QWidget* griff(BereichGriff g) const;
    QWidget* schild() const;
    QWidget* textFlaeche() const;
    QString schildText() const;
    UebertitelBild* bild() const { return bild_; }

    // Drag steps, called by the handle, the tag and the text area.
    void textZugBeginn();
    void textZug(QPointF schritt);
    void textZugEnde();
    void bereichZugBeginn();
    void bereichZug(BereichGriff teil, QPointF schritt);
    bool _pfeil(QKeyEvent* e);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void anordnen();

    std::function<void(Aenderung)> aendern_;
    QSizeF bildGroesse_{1920, 1080};
    QRectF bereich_;
    double textX_ = 0.5, textY_ = 0.5;
    double k_ = 0;
    // Drag state
    QRectF startBereich_;
    double startX_ = 0.5, startY_ = 0.5;
    QPointF zug_;
    bool einrastenX_ = false, einrastenY_ = false;

    QWidget* kasten_;
    UebertitelBild* bild_;
    _UaTextFlaeche* text_;
    _UaEditorUeberlage* ueberlage_;
    QList<_UaGriff*> griffe_;
    _UaSchild* schild_;
};

// ---- Preview and trial run

class _Vorschau : public QWidget {
    Q_OBJECT
public:
    explicit _Vorschau(UebertitelAusgabeSteuerung& ansicht, QWidget* parent = nullptr);
    void zeigen(const AusgabeKonfig& konfig);
    _VorschauEditor* editor() const { return editor_; }
    QLabel* groesse() const { return groesse_; }
    QStringList chips() const;
    QLabel* hinweis() const { return hinweis_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void chipsLegen();
    UebertitelAusgabeSteuerung& ansicht_;
    QWidget* kopfLabel_;
    QLabel* groesse_;
    QWidget* flaeche_;
    _VorschauEditor* editor_;
    QWidget* chipTraeger_;
    QList<QLabel*> chips_;
    QLabel* hinweis_;
};

class _UaFahrKnopf;
class _UaFarbPunkt;
class _UaFarbTextFeld;

class _Probelauf : public QWidget {
    Q_OBJECT
public:
    explicit _Probelauf(UebertitelAusgabeSteuerung& ansicht, QWidget* parent = nullptr);
    void zeigen();

    QWidget* beispielIcon() const { return beispiel_; }
    QLabel* tastenZeile() const { return tasten_; }
    QListView* titelListe() const { return liste_; }
    QWidget* goKnopf() const { return go_; }
    QWidget* zurueckKnopf() const;
    QWidget* leerKnopf() const;
    QWidget* eigenerText() const;
    QWidget* zeigenKnopf() const { return senden_; }
    QList<QWidget*> farbPunkte() const;

private:
    UebertitelAusgabeSteuerung& ansicht_;
    QWidget* kopfLabel_;
    QWidget* beispiel_;
    _UaFahrKnopf* zurueck_;
    Hoverable* go_;
    _UaFahrKnopf* leer_;
    QLabel* tasten_;
    _UaTitelModell* modell_;
    QListView* liste_;
    _UaFarbTextFeld* text_;
    Hoverable* senden_;
    QLabel* farbHinweis_;
    QList<_UaFarbPunkt*> punkte_;
};

// The colour dialog of the colour rows: nine dots and the colour mixer; every pick is
// handed on at once. Opens without blocking; `fertig` runs when it is closed.
QWidget* _farbeWaehlen(QWidget* eltern, const QString& titel, uint32_t farbe, std::function<void(uint32_t)> aktion,
                       std::function<void()> fertig = {});

}  // namespace kulisso
