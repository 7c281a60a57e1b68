#include "views/module/kosten_ansichten.h"

#include "l10n/app_localizations.h"
#include "utils/tafel/tafel_links.h"
#include "views/icons.h"
#include "views/knoepfe.h"
#include "views/module/modul_felder.h"
#include "views/module/modul_stil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QCursor>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kulisso {

namespace {

void faerben(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

QWidget* betragsZeile(QLabel* links, QLabel* rechts) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(links, 1);
    h->addWidget(rechts);
    return w;
}
}  // namespace

BudgetUebersicht::BudgetUebersicht(QString prefix, QColor akzent, QWidget* parent)
    : QWidget(parent), prefix_(std::move(prefix)), akzent_(akzent) {
    auto* v = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(alsQIcon(Icon{0xe2eb}, akzent_, 18).pixmap(18, 18));
    kopf->addWidget(icon);
    kopf->addWidget(new QLabel(QStringLiteral("Budget")), 1);
    betrag_ = new QPushButton;
    betrag_->setObjectName(prefix_ + QStringLiteral("-betrag"));
    betrag_->setFlat(true);
    connect(betrag_, &QPushButton::clicked, this, &BudgetUebersicht::budgetFragen);
    kopf->addWidget(betrag_);
    v->addLayout(kopf);
    balken_ = new QProgressBar;
    balken_->setRange(0, 1000);
    balken_->setTextVisible(false);
    balken_->setFixedHeight(6);
    v->addWidget(balken_);
    verplantLabel_ = new QLabel(tr2s("Verplant", "Planned"));
    verplant_ = new QLabel;
    verplant_->setObjectName(prefix_ + QStringLiteral("-verplant"));
    v->addWidget(betragsZeile(verplantLabel_, verplant_));
    gebunden_ = new QLabel;
    gebunden_->setObjectName(prefix_ + QStringLiteral("-bestellt"));
    gebundenZeile_ = betragsZeile(new QLabel(tr2s("Bestellt oder geliefert", "Ordered or delivered")), gebunden_);
    v->addWidget(gebundenZeile_);
    freiLabel_ = new QLabel;
    frei_ = new QLabel;
    frei_->setObjectName(prefix_ + QStringLiteral("-frei"));
    QFont f = frei_->font();
    f.setBold(true);
    frei_->setFont(f);
    freiLabel_->setFont(f);
    freiZeile_ = betragsZeile(freiLabel_, frei_);
    v->addWidget(freiZeile_);
}

void BudgetUebersicht::setHilfe(const QString& hilfe) {
    verplantLabel_->setToolTip(hilfe);
    verplant_->setToolTip(hilfe);
}

void BudgetUebersicht::zeigen(double verplant, double gebunden, std::optional<double> budget) {
    budget_ = budget;
    betrag_->setText(budget ? euro(*budget) : tr2s("Budget festlegen", "Set budget"));
    balken_->setVisible(budget && *budget > 0);
    if (budget && *budget > 0) {
        balken_->setValue(int(std::clamp(verplant / *budget, 0.0, 1.0) * 1000));
        balken_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: %1; }")
                                   .arg((verplant > *budget ? modulRot() : akzent_).name()));
    }
    verplant_->setText(euro(verplant));
    gebunden_->setText(euro(gebunden));
    gebundenZeile_->setVisible(gebunden > 0);
    freiZeile_->setVisible(budget.has_value());
    if (budget) {
        const double rest = *budget - verplant;
        freiLabel_->setText(rest >= 0 ? tr2s("Frei", "Left") : tr2s("Überzogen", "Over budget"));
        frei_->setText(euro(std::abs(rest)));
        faerben(frei_, rest >= 0 ? modulGruen() : modulRot());
        faerben(freiLabel_, rest >= 0 ? modulGruen() : modulRot());
    }
}

void BudgetUebersicht::budgetFragen() {
    QDialog d(window());
    d.setObjectName(QStringLiteral("budget-dialog"));
    d.setWindowTitle(tr2s("Budget für dieses Gewerk", "Budget for this department"));
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(tr2s("Budget für dieses Gewerk", "Budget for this department")));
    auto* h = new QHBoxLayout;
    auto* feld = new QLineEdit(budget_ ? euro(*budget_).remove(QStringLiteral(" €")) : QString());
    feld->setPlaceholderText(QStringLiteral("0,00"));
    h->addWidget(feld, 1);
    h->addWidget(new QLabel(QStringLiteral("€")));
    v->addLayout(h);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bool entfernen = false;
    if (budget_) {
        auto* weg = knoepfe->addButton(tr2s("Budget entfernen", "Remove budget"), QDialogButtonBox::DestructiveRole);
        connect(weg, &QPushButton::clicked, &d, [&] {
            entfernen = true;
            d.accept();
        });
    }
    connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    v->addWidget(knoepfe);
    if (d.exec() != QDialog::Accepted) return;
    if (entfernen || feld->text().trimmed().isEmpty()) {
        emit budgetGeaendert(std::nullopt);
        return;
    }
    if (const auto b = deutscheZahl(feld->text())) emit budgetGeaendert(*b);
}

std::optional<QString> eingabeDialog(QWidget* kontext, const QString& ueberschrift, const QString& wert,
                                     const QString& platzhalter, const QString& zusatz, const QString& entfernenText) {
    QDialog d(kontext ? kontext->window() : nullptr);
    d.setObjectName(QStringLiteral("eingabe-dialog"));
    d.setWindowTitle(ueberschrift);
    auto* v = new QVBoxLayout(&d);
    auto* kopf = new QLabel(ueberschrift);
    QFont f = kopf->font();
    f.setBold(true);
    kopf->setFont(f);
    v->addWidget(kopf);
    auto* h = new QHBoxLayout;
    auto* feld = new QLineEdit(wert);
    feld->setObjectName(QStringLiteral("eingabe-feld"));
    feld->setPlaceholderText(platzhalter);
    feld->setMinimumWidth(360);
    h->addWidget(feld, 1);
    if (!zusatz.isEmpty()) h->addWidget(new QLabel(zusatz));
    v->addLayout(h);
    auto* knoepfe = new QHBoxLayout;
    std::optional<QString> antwort;
    if (!entfernenText.isEmpty()) {
        auto* weg = new QPushButton(entfernenText);
        weg->setObjectName(QStringLiteral("eingabe-entfernen"));
        weg->setStyleSheet(QStringLiteral("color: #d32f2f;"));
        QObject::connect(weg, &QPushButton::clicked, &d, [&] {
            antwort = QString();
            d.accept();
        });
        knoepfe->addWidget(weg);
    }
    knoepfe->addStretch(1);
    auto* abbrechen = new QPushButton(tr2s("Abbrechen", "Cancel"));
    QObject::connect(abbrechen, &QPushButton::clicked, &d, &QDialog::reject);
    auto* speichern = new QPushButton(tr2s("Speichern", "Save"));
    speichern->setObjectName(QStringLiteral("eingabe-speichern"));
    speichern->setDefault(true);
    QObject::connect(speichern, &QPushButton::clicked, &d, [&] {
        antwort = feld->text();
        d.accept();
    });
    QObject::connect(feld, &QLineEdit::returnPressed, speichern, &QPushButton::click);
    knoepfe->addWidget(abbrechen);
    knoepfe->addWidget(speichern);
    v->addLayout(knoepfe);
    feld->setFocus();
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return antwort;
}

// ---- Cost sheet --------------------------------------------------------------------------

void KostenRechnung::linkGeklickt(const QString& postenId) {
    const auto it = std::find_if(posten_.cbegin(), posten_.cend(), [&](const KostenPosten& k) { return k.id == postenId; });
    if (it == posten_.cend()) return;
    const QString link = it->link;
    const auto setze = [this, postenId](const QString& neu) {
        if (beiPosten) beiPosten(postenId, [neu](KostenPosten& k) { k.link = neu; });
    };
    const auto eintragen = [this, link, setze] {
        const auto antwort = eingabeDialog(this, tr2s("Link zum Händler", "Link to the dealer"), link,
                                           QStringLiteral("https://"), {},
                                           link.isEmpty() ? QString() : tr2s("Link entfernen", "Remove link"));
        if (antwort) setze(kostenAdresse(*antwort));
    };
    if (link.isEmpty()) return eintragen();
    QMenu menue(this);
    QAction* oeffnen = menue.addAction(tr2s("Im Browser öffnen", "Open in browser"));
    oeffnen->setObjectName(QStringLiteral("oeffnen"));
    QAction* aendern = menue.addAction(tr2s("Link ändern", "Change link"));
    aendern->setObjectName(QStringLiteral("aendern"));
    QAction* entfernen = menue.addAction(tr2s("Link entfernen", "Remove link"));
    entfernen->setObjectName(QStringLiteral("entfernen"));
    const QAction* wahl = menueWahl ? menueWahl(menue) : menue.exec(QCursor::pos());
    if (wahl == oeffnen) {
        // Only web and mail addresses go to the system; any other scheme counts as a
        // link that cannot be opened and is ignored.
        if (haendlerLinkOeffenbar(link)) tafelOeffnen()(link);
    } else if (wahl == aendern) {
        eintragen();
    } else if (wahl == entfernen) {
        setze(QString());
    }
}

KostenRechnung::KostenRechnung(QString id, QColor akzent, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), akzent_(akzent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* kopf = new QHBoxLayout;
    for (auto [de, en, breite] : {std::tuple("Bezeichnung", "Item", 0), std::tuple("Menge", "Qty", 60),
                                  std::tuple("Einheit", "Unit", 60), std::tuple("Preis", "Price", 80),
                                  std::tuple("Summe", "Total", 90), std::tuple("Status", "Status", 100)}) {
        auto* l = new QLabel(tr2s(de, en));
        faerben(l, modulGrau());
        if (breite) l->setFixedWidth(breite);
        kopf->addWidget(l, breite ? 0 : 1);
    }
    kopf->addSpacing(30);
    v->addLayout(kopf);
    zeilenLayout_ = new QVBoxLayout;
    v->addLayout(zeilenLayout_);
    auto* plus = new QPushButton(alsQIcon(ic::add, akzent_, 14), tr2s("Position", "Item"));
    plus->setObjectName(QStringLiteral("kosten-") + id_ + QStringLiteral("-plus"));
    plus->setFlat(true);
    connect(plus, &QPushButton::clicked, this, [this] {
        if (beiListe) beiListe([](QList<KostenPosten>& l) { l.append(KostenPosten{}); });
    });
    v->addWidget(plus, 0, Qt::AlignLeft);
    auto* summen = new QHBoxLayout;
    netto_ = new QLabel;
    netto_->setObjectName(QStringLiteral("kosten-") + id_ + QStringLiteral("-netto"));
    steuer_ = new QCheckBox(tr2s("zzgl. 19 % MwSt.", "plus 19 % VAT"));
    steuer_->setObjectName(QStringLiteral("kosten-") + id_ + QStringLiteral("-steuer"));
    connect(steuer_, &QCheckBox::clicked, this, [this](bool an) {
        if (beiSteuer) beiSteuer(an);
    });
    brutto_ = new QLabel;
    brutto_->setObjectName(QStringLiteral("kosten-") + id_ + QStringLiteral("-brutto"));
    summen->addWidget(netto_);
    summen->addWidget(steuer_);
    summen->addStretch();
    summen->addWidget(brutto_);
    v->addLayout(summen);
}

void KostenRechnung::neu(const QList<KostenPosten>& posten) {
    while (QLayoutItem* i = zeilenLayout_->takeAt(0)) {
        if (QLayout* l = i->layout()) {
            while (QLayoutItem* k = l->takeAt(0)) {
                if (QWidget* w = k->widget()) w->hide(), w->deleteLater();
                delete k;
            }
        }
        delete i;
    }
    zeilen_.clear();
    for (const KostenPosten& k : posten) {
        const QString pid = k.id;
        auto aendere = [this, pid](std::function<void(KostenPosten&)> f) {
            if (beiPosten) beiPosten(pid, std::move(f));
        };
        auto* h = new QHBoxLayout;
        Zeile z;
        z.text = new ModulFeld(k.text, {.hint = tr2s("Bezeichnung", "Item")}, [aendere](const QString& t) { aendere([t](KostenPosten& p) { p.text = t; }); });
        z.menge = new ModulFeld(QString(), {.hint = QStringLiteral("1")}, [aendere](const QString& t) {
            aendere([t](KostenPosten& p) { p.menge = deutscheZahl(t).value_or(0); });
        });
        z.menge->setFixedWidth(60);
        z.einheit = new ModulFeld(k.einheit, {}, [aendere](const QString& t) { aendere([t](KostenPosten& p) { p.einheit = t; }); });
        z.einheit->setFixedWidth(60);
        z.preis = new ModulFeld(QString(), {.hint = QStringLiteral("0,00")}, [aendere](const QString& t) {
            aendere([t](KostenPosten& p) { p.preis = deutscheZahl(t).value_or(0); });
        });
        z.preis->setFixedWidth(80);
        z.summe = new QLabel;
        z.summe->setFixedWidth(90);
        z.summe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        z.status = new QComboBox;
        z.status->setFixedWidth(100);
        z.status->addItem(QStringLiteral("–"), QString());
        z.status->addItem(tr2s("angefragt", "requested"), QStringLiteral("angefragt"));
        z.status->addItem(tr2s("bestellt", "ordered"), QStringLiteral("bestellt"));
        z.status->addItem(tr2s("geliefert", "delivered"), QStringLiteral("geliefert"));
        connect(z.status, &QComboBox::activated, this, [z, aendere](int i) {
            const QString s = z.status->itemData(i).toString();
            aendere([s](KostenPosten& p) { p.status = s; });
        });
        z.link = new QToolButton;
        z.link->setObjectName(QStringLiteral("kosten-") + id_ + u'-' + pid + QStringLiteral("-link"));
        z.link->setAutoRaise(true);
        z.link->setFixedSize(26, 26);
        connect(z.link, &QToolButton::clicked, this, [this, pid] { linkGeklickt(pid); });
        auto* weg = new DeleteButton([this, pid] {
            if (beiListe) beiListe([pid](QList<KostenPosten>& l) { l.removeIf([&](const KostenPosten& p) { return p.id == pid; }); });
        }, QString(), 16);
        h->addWidget(z.text, 1);
        h->addWidget(z.menge);
        h->addWidget(z.einheit);
        h->addWidget(z.preis);
        h->addWidget(z.summe);
        h->addWidget(z.status);
        h->addWidget(z.link);
        h->addWidget(weg);
        zeilenLayout_->addLayout(h);
        zeilen_ << z;
    }
}

void KostenRechnung::zeigen(const QList<KostenPosten>& posten, bool mitSteuer) {
    posten_ = posten;
    QStringList ids;
    for (const KostenPosten& k : posten) ids << k.id;
    if (ids != ids_) {
        ids_ = ids;
        neu(posten);
    }
    for (int i = 0; i < posten.size(); ++i) {
        const KostenPosten& k = posten[i];
        Zeile& z = zeilen_[i];
        z.text->setWert(k.text);
        z.menge->setWert(deutscheZahlText(k.menge));
        z.einheit->setWert(k.einheit);
        z.preis->setWert(k.preis == 0 ? QString() : euro(k.preis).remove(QStringLiteral(" €")));
        z.summe->setText(euro(k.menge * k.preis));
        z.status->setCurrentIndex(std::max(0, z.status->findData(k.status)));
        z.link->setText(k.link.isEmpty() ? QStringLiteral("+🔗") : QStringLiteral("🔗"));
        z.link->setToolTip(k.link.isEmpty() ? tr2s("Link zum Händler eintragen", "Add a link to the dealer") : k.link);
    }
    const KostenSumme s = kostenSumme(posten, mitSteuer);
    steuer_->setChecked(mitSteuer);
    netto_->setText(tr2s("Netto ", "Net ") + euro(s.netto));
    brutto_->setText(tr2s("Brutto ", "Gross ") + euro(s.brutto));
}

}  // namespace kulisso
