/*
 * Registers a working props page and a saver that writes a real PDF of the prop tables. Edits in a
 * row go to the prop operations; the page follows the state's production changes and turns the
 * props into list entries, which are then bound to row widgets by id. The view value only decides
 * which side of the stack is shown. The saver copies the names out of the state first and leaves
 * the document to a worker thread.
 */
#include "stellvertreter_seite.h"

#include "providers/app_state.h"
#include "providers/gewerk/app_state_media_list_ops.h"
#include "screens/gewerk/gewerk_anmeldung.h"
#include "utils/pdf/pdf_stil.h"
#include "views/gewerk/angaben.h"
#include "views/gewerk/haus_vorlagen.h"
#include "views/gewerk/listen_teile.h"
#include "views/gewerk/zelle.h"
#include "views/stil/icons.h"
#include "views/knoepfe/knoepfe.h"
#include "views/stand_ansicht.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kulisso::test {

namespace {

// One prop: name and who is responsible, edited in place, and its delete button.
class PropZeile : public QWidget {
public:
    // The callbacks read id_ when they fire, not when they are made, so a row can be pointed at
    // another prop without being built again.
    PropZeile(AppState& s, QWidget* parent) : QWidget(parent), s_(s) {
        auto* z = new QHBoxLayout(this);
        z->setContentsMargins(18, 2, 18, 2);
        name_ = new _Cell({}, [this](const QString& t) {
            AppStateMediaListOps::updatePropItem(s_, id_, {.name = t});
        }, {.platzhalter = "Requisit"}, this);
        wer_ = new _Cell({}, [this](const QString& t) {
            AppStateMediaListOps::updatePropItem(s_, id_, {.verantwortlich = t});
        }, {.platzhalter = "Verantwortlich"}, this);
        z->addWidget(name_, 3);
        z->addWidget(wer_, 2);
        z->addWidget(_deleteBtn("Requisit löschen", [this] { AppStateMediaListOps::deletePropItem(s_, id_); }, this));
    }
    // Binds the row to a prop. The object names move along with the id, so a lookup such as
    // "prop-name-" plus the id finds the row that shows this prop now.
    void zeigen(const QString& id) {
        id_ = id;
        setObjectName("prop-" + id);
        name_->setObjectName("prop-name-" + id);
        wer_->setObjectName("prop-wer-" + id);
        for (const PropItem& r : s_.currentProduction()->propPlan)
            if (r.id == id) {
                name_->setZellText(r.name);
                wer_->setZellText(r.verantwortlich);
                return;
            }
    }

private:
    AppState& s_;
    QString id_;
    _Cell* name_;
    _Cell* wer_;
};

class RequisitenTestseite : public StandAnsicht {
public:
    RequisitenTestseite(AppState& s, AnsichtWert* rahmen, QWidget* parent) : StandAnsicht(parent), s_(s) {
        setObjectName("test-requisiten");
        wert_ = AnsichtWert::oderEigener(rahmen, "liste", this);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(_ansichtKnoepfe("requisiten", *wert_,
                                     {{"liste", "Requisitenliste", "Props list", "ansicht-liste", {}},
                                      {"tische", "Requisitentische", "Prop tables", "ansicht-tische", "requisitentische"}},
                                     this));
        stapel_ = new QStackedWidget(this);
        l->addWidget(stapel_, 1);

        auto* liste = new QWidget;
        auto* ll = new QVBoxLayout(liste);
        ll->setContentsMargins(0, 8, 0, 0);
        auto* werkzeug = new QHBoxLayout;
        werkzeug->setContentsMargins(18, 0, 18, 0);
        werkzeug->addWidget(_addButton("Requisit", [this] { AppStateMediaListOps::addPropItem(s_); }));
        werkzeug->addStretch(1);
        werkzeug->addWidget(new _HouseBar(s_, "requisiten", "Requisiten"));
        ll->addLayout(werkzeug);
        leer_ = _emptyState(ic::inventory_2, "Noch keine Requisiten", "Leg das erste unten an.");
        ll->addWidget(leer_, 1);
        karte_ = new AngabenKarte("requisit-angaben", "Requisiten", {});
        // Building and filling are separate: the first callback makes an unbound row, the second
        // binds it to the entry's key. The static_cast holds because the first one creates nothing
        // but PropZeile.
        ansicht_ = new AnsichtMitAngaben(
            "requisiten-liste", [this](const SichtListe::Eintrag&) -> QWidget* { return new PropZeile(s_, nullptr); },
            [](QWidget* w, const SichtListe::Eintrag& e) { static_cast<PropZeile*>(w)->zeigen(e.schluessel); }, karte_);
        ll->addWidget(ansicht_, 1);
        stapel_->addWidget(liste);
        auto* tische = new QLabel("Tische");
        tische->setObjectName("test-tische");
        stapel_->addWidget(tische);
        connect(wert_, &AnsichtWert::geaendert, this, [this] { ansichtZeigen(); });
        ansichtZeigen();
        // Comes last because aufbauen() uses leer_, karte_ and ansicht_, which must all exist
        // before a change of state can ask for a rebuild.
        folgen(&s_, &AppState::changed, Aenderung::Produktion);
    }

protected:
    // An entry carries only the prop's id and its layout, as the texts are read when a row is
    // bound. Without a production the list stays empty and the note is shown, just as for an empty
    // plan.
    void aufbauen() override {
        const Production* p = s_.currentProduction();
        QVector<SichtListe::Eintrag> zeilen;
        if (p)
            for (const PropItem& r : p->propPlan) zeilen.append({.schluessel = r.id, .art = 1, .hoehe = 40});
        leer_->setVisible(zeilen.isEmpty());
        ansicht_->setVisible(!zeilen.isEmpty());
        // The count has to be read before the entries are moved into the list on the next line; 30
        // props give "30 Requisiten".
        karte_->setTitel(QStringLiteral("%1 Requisiten").arg(zeilen.size()));
        ansicht_->setZeilen(std::move(zeilen));
    }

private:
    // The indexes follow the order in which the constructor fills the stack. Every value other
    // than "tische" shows the list.
    void ansichtZeigen() { stapel_->setCurrentIndex(wert_->wert() == u"tische" ? 1 : 0); }

    AppState& s_;
    AnsichtWert* wert_;
    QStackedWidget* stapel_;
    QWidget* leer_;
    AngabenKarte* karte_;
    AnsichtMitAngaben* ansicht_;
};

// The prop tables as the test's document: one table of the props, built off the GUI
// thread from the names taken now.
QByteArray tischePdf(const QString& produktion, const QStringList& namen) {
    const PdfStil stil = PdfStil::fuer("requisiten");
    pdf::Dokument d;
    d.seitenGroesse = QPageSize(QSizeF(841.89, 595.28), QPageSize::Point);
    d.titel = pdfSafe("Requisitentische · " + produktion);
    d.autor = "Kulisso";
    // Style and production name are captured by value, so the footer does not depend on this
    // function's locals.
    d.fuss = [stil, produktion](const pdf::SeitenKontext& k) { return stil.fuss(k, "Requisitentische", pdfSafe(produktion)); };
    pdf::Tabelle t;
    t.spalten = {pdf::TabellenSpalte{0, 1}};
    // The heading row goes in first, so two props make a table of three rows.
    t.zeilen << stil.kopfZeile({"REQUISIT"});
    for (const QString& n : namen) t.zeilen << pdf::TabellenZeile{.zellen = {pdf::text(pdfSafe(n))}};
    d.inhalt << stil.kopf("Requisitentische", pdfSafe(produktion)) << pdf::tabelle(t);
    return d.alsPdf();
}

}  // namespace

// The saver keeps a reference to the list, which must therefore live as long as the registration.
void stellvertreterSeiteAnmelden(QStringList& gespeichert) {
    gewerkSeiteAnmelden("requisiten", [](AppState& s, AnsichtWert* w, QWidget* p) -> QWidget* {
        return new RequisitenTestseite(s, w, p);
    });
    gewerkPdfAnmelden("requisitentische", [&gespeichert](QWidget* kontext, AppState& s) {
        gespeichert << "requisitentische";
        const Production* p = s.currentProduction();
        // The call has already been recorded at this point, so a click counts even when there is
        // no production to export.
        if (!p) return;
        QStringList namen;
        for (const PropItem& r : p->propPlan) namen << r.name;
        // QtConcurrent::run copies the name and the list for the worker, so later edits to the
        // plan cannot reach the document being built.
        gewerkPdfAblegen(kontext, QtConcurrent::run(tischePdf, p->name, namen),
                         gewerkPdfDateiname("Requisitentische_", p->name), "Orte und Laufliste als PDF");
    });
}

}  // namespace kulisso::test
