/*
 * Builds the dialog in which one department's cue step, its own range per scene and the scene
 * start numbers are chosen. A click or a finished edit calls an AppStateNummern operation and
 * changes no widget itself. The state's changed signal then runs aufbauen, which reads the
 * numbering back and sets texts, highlights and visibility. The scene rows are matched to the
 * production's scenes by id in the same pass, and each row works out its next number anew. The
 * constructor only creates widgets, so aufbauen has to run once before the dialog opens.
 */
#include "views/cues/cue_nummern_fenster.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/cues/app_state_nummern.h"
#include "utils/cues/cue_nummern.h"
#include "views/dialoge/app_dialog.h"
#include "views/stil/icons.h"
#include "views/listen/id_liste.h"
#include "views/felder/stand_feld.h"
#include "views/stil/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kulisso {

namespace {

// A code outside gewerkCodes() gets the accent colour, so gewerkFarbe is asked for known codes
// only. fromRgba keeps the alpha part of the value.
QColor nummernGewerkFarbe(const QString& g) {
    return gewerkCodes().contains(g) ? QColor::fromRgba(QRgb(gewerkFarbe(g))) : farben::akzent;
}
// The letter put before the next number: an unknown department whose next number is 12 reads
// "Q12".
QString nummernBuchstabe(const QString& g) { return gewerkCodes().contains(g) ? gewerkBuchstabe(g) : QStringLiteral("Q"); }

// Paints a button as chosen or not. Both styles share border width, radius, padding and font
// weight, so a button keeps its size when the choice moves. The colours are written into the style
// sheet as fixed values, so a new department colour or theme shows only after another call.
void wahlStil(QPushButton* b, bool gewaehlt, const QColor& farbe) {
    b->setMinimumWidth(44);
    b->setCursor(Qt::PointingHandCursor);
    b->setProperty("gewaehlt", gewaehlt);
    // HexArgb is needed for the tinted colours: a plain name() drops the alpha, and the 18 % fill
    // would turn into the full colour, hiding the text drawn in that same colour.
    b->setStyleSheet(gewaehlt ? QStringLiteral("QPushButton{background:%1;border:1px solid %2;color:%3;border-radius:8px;"
                                               "padding:4px 10px;font-weight:600}")
                                    .arg(mitDeckkraft(farbe, 0.18).name(QColor::HexArgb),
                                         mitDeckkraft(farbe, 0.6).name(QColor::HexArgb), farbe.name())
                              : QStringLiteral("QPushButton{border:1px solid %1;border-radius:8px;padding:4px 10px;"
                                               "font-weight:600}QPushButton:hover{background:%2;border-color:%3;color:%4}")
                                    .arg(AppTheme::aktuell().linie.name(),
                                         mitDeckkraft(farbe, 0.08).name(QColor::HexArgb),
                                         mitDeckkraft(farbe, 0.6).name(QColor::HexArgb), farbe.name()));
}

// One scene row: title, "ab", the start field and the next number.
class SzenenZeile : public QWidget {
public:
    // Creates the empty row; zeigen fills it. The scene id is part of the object names, which
    // keeps the fields of different rows distinguishable.
    SzenenZeile(AppState& state, const QString& sceneId, QWidget* parent) : QWidget(parent), state_(state), id_(sceneId) {
        auto* z = new QHBoxLayout(this);
        z->setContentsMargins(0, 2, 0, 2);
        titel_ = new QLabel(this);
        titel_->setMinimumWidth(60);
        z->addWidget(titel_, 1);
        ab_ = new QLabel(this);
        z->addWidget(ab_);
        feld_ = new StandFeld(this);
        feld_->setObjectName(QStringLiteral("nummern-ab-") + sceneId);
        feld_->setFixedWidth(64);
        z->addWidget(feld_);
        naechster_ = new QLabel(this);
        naechster_->setObjectName(QStringLiteral("nummern-naechster-") + sceneId);
        naechster_->setFixedWidth(104);
        z->addWidget(naechster_);
        // Stored when the edit ends: "1" on the way to "101" would number the scene's
        // next cues from 1.
        feld_->setBeimBeenden([this](const QString& t) { setzen(t); });
    }

    // Fills the row from the current state. The scene is looked up by id on every call and no
    // pointer to it is kept, as the scene list can change between two notifications. With no
    // production or no such scene the row keeps its last texts.
    void zeigen(const QString& gewerk) {
        const AppLocalizations& l = AppLocalizations::of(this);
        const Production* p = state_.currentProduction();
        if (!p) return;
        const Scene* s = nullptr;
        for (const Scene& x : p->scenes)
            if (x.id == id_) s = &x;
        if (!s) return;
        const QString t = s->title.isEmpty() ? QStringLiteral("·") : s->title;
        // Shortened to the label's present width, but never to less than 60 pixels, the label's
        // minimum; the tooltip carries the full title.
        titel_->setText(titel_->fontMetrics().elidedText(t, Qt::ElideRight, std::max(60, titel_->width())));
        titel_->setToolTip(s->title);
        ab_->setText(l.waehle(QStringLiteral("ab"), QStringLiteral("from")));
        feld_->setPlaceholderText(l.waehle(QStringLiteral("wie davor"), QStringLiteral("as above")));
        // A scene without a start number leaves the field empty, so the placeholder tells that it
        // continues from the scene above.
        feld_->setStand(s->startNummer ? nummerText(*s->startNummer) : QString());
        const QColor farbe = nummernGewerkFarbe(gewerk);
        naechster_->setStyleSheet(QStringLiteral("color:%1;font-weight:600").arg(farbe.name()));
        const QString text = l.waehle(QStringLiteral("nächster "), QStringLiteral("next ")) + nummernBuchstabe(gewerk) +
                             AppStateNummern::naechsteNummerFuer(state_, gewerk, id_);
        // 104 is the fixed width given to this label in the constructor; the two have to change
        // together.
        naechster_->setText(naechster_->fontMetrics().elidedText(text, Qt::ElideRight, 104));
    }

private:
    // Turns the typed text into a start number. Empty text removes the scene's own start, which is
    // different from storing 0. Text that is no number is dropped without touching the state.
    void setzen(QString text) {
        text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        if (text.isEmpty()) {
            AppStateNummern::szenenStartSetzen(state_, id_, std::nullopt);
            return;
        }
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok) return;
        AppStateNummern::szenenStartSetzen(state_, id_, v);
    }

    AppState& state_;
    QString id_;
    QLabel* titel_;
    QLabel* ab_;
    StandFeld* feld_;
    QLabel* naechster_;
};

class NummernInhalt : public QWidget {
public:
    // Takes a copy of the department code, so the content stays with that department for its whole
    // life. Labels and most buttons get their text in aufbauen; only the step buttons are labelled
    // here.
    NummernInhalt(AppState& state, const QString& gewerk) : state_(state), gewerk_(gewerk) {
        auto* spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 0, 0, 0);
        schrittTitel_ = ueberschrift(spalte);
        auto* sz = new QHBoxLayout;
        // The label doubles as the value: aufbauen reads the button's text back as a number to
        // find the chosen step, so it has to remain a bare number.
        for (int v : {1, 5, 10}) {
            auto* b = new QPushButton(QString::number(v), this);
            b->setObjectName(QStringLiteral("nummern-schritt-%1").arg(v));
            connect(b, &QPushButton::clicked, this, [this, v] { AppStateNummern::cueSchrittSetzen(state_, gewerk_, v); });
            sz->addWidget(b);
            schritte_.append(b);
        }
        sz->addStretch();
        spalte->addLayout(sz);
        jeTitel_ = ueberschrift(spalte);
        auto* jz = new QHBoxLayout;
        aus_ = new QPushButton(this);
        aus_->setObjectName(QStringLiteral("nummern-je-szene-aus"));
        an_ = new QPushButton(this);
        an_->setObjectName(QStringLiteral("nummern-je-szene-an"));
        connect(aus_, &QPushButton::clicked, this, [this] { AppStateNummern::cueJeSzeneSetzen(state_, gewerk_, false); });
        connect(an_, &QPushButton::clicked, this, [this] { AppStateNummern::cueJeSzeneSetzen(state_, gewerk_, true); });
        jz->addWidget(aus_);
        jz->addWidget(an_);
        jz->addStretch();
        spalte->addLayout(jz);
        szenenTeil_ = new QWidget(this);
        auto* st = new QVBoxLayout(szenenTeil_);
        st->setContentsMargins(0, 0, 0, 0);
        szenenTitel_ = ueberschrift(st);
        auto* scroll = new QScrollArea(szenenTeil_);
        scroll->setObjectName(QStringLiteral("nummern-szenen"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(260);
        // Made without a parent because setWidget hands it to the scroll area, which then owns it.
        auto* liste = new QWidget;
        auto* ll = new QVBoxLayout(liste);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->addStretch();
        scroll->setWidget(liste);
        st->addWidget(scroll);
        // Rows are created per scene id as children of the list widget and refreshed through
        // zeigen. The second function reads gewerk_ at the time of the call. Both capture this,
        // which holds because the list object is a member and goes before the child widgets do.
        zeilen_ = std::make_unique<IdListe<SzenenZeile>>(
            ll, [this, liste](const QString& id) { return new SzenenZeile(state_, id, liste); },
            [this](SzenenZeile* z, const QString&) { z->zeigen(gewerk_); });
        auto* vz = new QHBoxLayout;
        verteilen_ = new QLabel(szenenTeil_);
        verteilen_->setStyleSheet(QStringLiteral("color:grey"));
        vz->addWidget(verteilen_);
        // aufbauen labels these buttons by position, so the order 100, 1000 has to match there.
        for (int v : {100, 1000}) {
            auto* b = new QPushButton(szenenTeil_);
            b->setObjectName(QStringLiteral("nummern-verteilen-%1").arg(v));
            // No department is passed, as the start numbers belong to the scenes and apply to all
            // departments.
            connect(b, &QPushButton::clicked, this, [this, v] { AppStateNummern::szenenStartsVerteilen(state_, v); });
            vz->addWidget(b);
            verteilKnoepfe_.append(b);
        }
        vz->addStretch();
        st->addLayout(vz);
        spalte->addWidget(szenenTeil_);
        spalte->addStretch();
        setFixedWidth(380);
    }

    // Brings every widget in line with the state; it can run any number of times, since it creates
    // no fixed widgets and only sets their contents.
    void aufbauen() {
        const AppLocalizations& l = AppLocalizations::of(this);
        const QColor farbe = nummernGewerkFarbe(gewerk_);
        const CueNummerung n = AppStateNummern::cueNummerung(state_, gewerk_);
        schrittTitel_->setText(l.waehle(QStringLiteral("Schrittweite"), QStringLiteral("Step")));
        // With a stored step of 5 only the "5" button is highlighted; with a step of 3 none is.
        for (QPushButton* b : schritte_) wahlStil(b, b->text().toLongLong() == n.schritt, farbe);
        jeTitel_->setText(l.waehle(QStringLiteral("Eigener Bereich je Szene"), QStringLiteral("Own range per scene")));
        aus_->setText(l.waehle(QStringLiteral("Aus"), QStringLiteral("Off")));
        an_->setText(l.waehle(QStringLiteral("An"), QStringLiteral("On")));
        wahlStil(aus_, !n.jeSzene, farbe);
        wahlStil(an_, n.jeSzene, farbe);
        const Production* p = state_.currentProduction();
        // The scene section needs the option switched on, a production and at least one scene. A
        // true value also proves that p is not null, which the loop over the scenes below relies
        // on.
        const bool szenen = n.jeSzene && p && !p->scenes.isEmpty();
        szenenTeil_->setVisible(szenen);
        szenenTitel_->setText(l.waehle(QStringLiteral("Startnummern der Szenen, für alle Gewerke gleich"),
                                       QStringLiteral("Scene start numbers, the same for every department")));
        verteilen_->setText(l.waehle(QStringLiteral("Neu verteilen:"), QStringLiteral("Redistribute:")));
        for (int i = 0; i < verteilKnoepfe_.size(); ++i) {
            const QString v = i == 0 ? QStringLiteral("100") : QStringLiteral("1000");
            verteilKnoepfe_[i]->setText(l.waehle(v + QStringLiteral("er"), QStringLiteral("by ") + v));
            // Never drawn as chosen: redistributing is a single action, not a setting that stays
            // on.
            wahlStil(verteilKnoepfe_[i], false, farbe);
        }
        QStringList ids;
        if (szenen)
            for (const Scene& s : p->scenes) ids << s.id;
        // With the section hidden the list of ids is empty, so no scene is asked for.
        zeilen_->abgleichen(ids);
    }

private:
    // Adds a small grey heading to the given layout and returns it without text, for aufbauen to
    // fill in the current language.
    QLabel* ueberschrift(QVBoxLayout* in) {
        auto* l = new QLabel(this);
        QFont f = l->font();
        f.setPointSize(12);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color:grey;margin-bottom:4px"));
        in->addWidget(l);
        return l;
    }

    AppState& state_;
    QString gewerk_;
    QLabel* schrittTitel_;
    QList<QPushButton*> schritte_;
    QLabel* jeTitel_;
    QPushButton* aus_;
    QPushButton* an_;
    QWidget* szenenTeil_;
    QLabel* szenenTitel_;
    QLabel* verteilen_;
    QList<QPushButton*> verteilKnoepfe_;
    std::unique_ptr<IdListe<SzenenZeile>> zeilen_;
};

}  // namespace

QDialog* showCueNummern(QWidget* kontext, AppState& state) {
    // Read once: choosing another department while the window is open changes neither its title
    // nor its content.
    const QString gewerk = state.activeGewerk;
    const AppLocalizations& l = AppLocalizations::of(kontext);
    auto* inhalt = new NummernInhalt(state, gewerk);
    auto* fertig = new QPushButton(l.waehle(QStringLiteral("Fertig"), QStringLiteral("Done")));
    fertig->setObjectName(QStringLiteral("nummern-fertig"));
    auto* d = new AppDialog(kontext,
                            l.waehle(QStringLiteral("Cue-Nummern · "), QStringLiteral("Cue numbers · ")) +
                                gewerkLabel(l, gewerk),
                            {}, ic::format_list_numbered, nummernGewerkFarbe(gewerk), inhalt, {fertig}, 420);
    d->setObjectName(QStringLiteral("nummern-fenster"));
    // Closing by the button counts too, since accept() deletes a dialog with this attribute. The
    // returned pointer is therefore valid only until the window closes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(fertig, &QPushButton::clicked, d, &QDialog::accept);
    // The content is the context object of the connection, so the connection ends with it and the
    // lambda cannot run on a deleted widget.
    QObject::connect(&state, &AppState::changed, inhalt, [inhalt] { inhalt->aufbauen(); });
    // The signal reports later changes only, so the first fill is done by hand, before the window
    // appears.
    inhalt->aufbauen();
    d->open();
    return d;
}

}  // namespace kulisso
