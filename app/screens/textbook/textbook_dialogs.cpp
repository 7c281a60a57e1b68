/*
 * Opens the dialogs that place, edit, link and delete marks on the prompt-book pages, and passes
 * their results to the app state. The free functions take the screen as a TextbookSteuerung, open
 * a modal dialog and return at once; the answer arrives later in a button handler, so the handlers
 * keep copies of the mark or its id and hold the screen by QPointer. The badge functions first
 * narrow several marks down through welcheMarken. In MarkerPlacementDialog a change of type or
 * department runs through setGewerk to knopfText, which tells a new cue from an existing one;
 * _createMarker repeats that lookup and hands the finished mark to a callback.
 */
#include "screens/textbook/textbook_dialogs.h"

#include "l10n/app_localizations.h"
#include "models/production.h"
#include "models/scene.h"
#include "providers/app_state.h"
#include "providers/cues/app_state_nummern.h"
#include "providers/regiebuch/app_state_textbook_ops.h"
#include "utils/cues/reihenfolge.h"
#include "screens/sidebar/loeschen_rueckweg.h"
#include "screens/textbook/marken_stil.h"
#include "screens/textbook/textbook_basis.h"
#include "views/dialoge/app_dialog.h"
#include "views/cues/cue_param_fields.h"
#include "views/dialoge/hinweise.h"
#include "views/stil/icons.h"
#include "views/cues/link_picker.h"
#include "views/knoepfe/knoepfe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kulisso {

namespace {

// The low 32 bits are read as alpha, red, green, blue: 0xFF43A047 gives an opaque colour with red
// 0x43, green 0xA0 and blue 0x47.
QColor tdArgb(int64_t v) { return QColor::fromRgba(uint32_t(v)); }

// Names a mark by the label of its style, the same text the buttons in welcheMarken carry, so
// messages and choices agree.
QString tdStilLabel(TextbookSteuerung& t, const TextbookMarker& m) { return tbMarkerStyle(t.state(), m, &t).label; }

// The marks of the current production, read anew at every use.
QList<TextbookMarker> tdMarken(const AppState& s) {
    const Production* p = s.currentProduction();
    // The list is returned by value, so a caller can keep iterating over it while the state adds
    // or removes marks. Without a production it is empty.
    return p ? p->textbookMarkers : QList<TextbookMarker>();
}

// Finds the link group that holds m, compared by id. The result is never empty: when no group
// contains m, it is m alone, which showLinkDialog reads as "not linked".
QList<TextbookMarker> tdGruppeVon(AppState& s, const TextbookMarker& m, const QList<TextbookMarker>& marken) {
    for (const QList<TextbookMarker>& g : AppStateTextbookOps::groupLinkedMarkers(s, marken))
        for (const TextbookMarker& x : g)
            if (x.id == m.id) return g;
    return {m};
}

// Common frame for the dialogs of the free functions. The dialog deletes itself after closing, and
// Qt defers that deletion to the event loop, so a click handler may call accept() first and still
// read the dialog's widgets afterwards.
QDialog* tdDialog(QWidget* eltern, const QString& name, const QString& titel) {
    auto* d = new QDialog(eltern);
    d->setObjectName(name);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titel);
    d->setModal(true);
    return d;
}

QPushButton* tdKnopf(QWidget* eltern, const QString& name, const QString& text) {
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter could press whichever one has the
    // focus. With this off, Enter goes to the button that is explicitly made the default.
    k->setAutoDefault(false);
    return k;
}

}  // namespace

namespace TextbookSections {

// Narrows a list of marks down to the one the user means, or to all of them if alle is set. With
// fewer than two marks fertig runs before this function returns; otherwise it runs after a click,
// and closing the dialog without a choice never calls it.
void welcheMarken(QWidget* kontext, AppState& s, const QList<TextbookMarker>& marken, bool alle,
                  std::function<void(const QList<TextbookMarker>&)> fertig) {
    // An empty list is passed on as it is, so each fertig has to cope with no marks at all.
    if (marken.size() < 2) {
        fertig(marken);
        return;
    }
    auto* d = tdDialog(kontext, QStringLiteral("tb-welche-marke"), tbText(kontext, QStringLiteral("Welche Marke?"), QStringLiteral("Which marker?")));
    auto* l = new QVBoxLayout(d);
    auto* kopf = new QLabel(d->windowTitle(), d);
    kopf->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    l->addWidget(kopf);
    for (const TextbookMarker& m : marken) {
        const MarkenStil st = tbMarkerStyle(s, m, kontext);
        auto* k = tdKnopf(d, QStringLiteral("welche-") + m.id, st.label);
        k->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px; border-left: 6px solid %1;").arg(st.farbe.name()));
        // The mark and fertig are captured by value because the caller's list may be gone by the
        // time of the click. The chooser closes before fertig runs, so a dialog opened by fertig
        // does not come up while this one is still showing.
        QObject::connect(k, &QPushButton::clicked, d, [d, m, fertig] {
            d->accept();
            fertig({m});
        });
        l->addWidget(k);
    }
    // Hands on the whole list in its original order. With three marks the button reads "All 3".
    if (alle) {
        auto* k = tdKnopf(d, QStringLiteral("welche-alle"),
                          tbText(kontext, QStringLiteral("Alle "), QStringLiteral("All ")) + QString::number(marken.size()));
        QObject::connect(k, &QPushButton::clicked, d, [d, marken, fertig] {
            d->accept();
            fertig(marken);
        });
        l->addWidget(k);
    }
    d->open();
}

// Sends a tap to the action for the mark's type. The order matters: while a link source is set, a
// tap on any mark counts as the choice of the link target and must not open a dialog or jump away.
void onMarkerTap(TextbookSteuerung& t, const TextbookMarker& m) {
    if (t.verknuepfQuelle()) return verknuepfeMit(t, m);
    if (m.type == QLatin1String("warning")) return editFreeMarkerText(t, m);
    if (m.type == QLatin1String("auftritt") || m.type == QLatin1String("standby")) return showCastDialog(t);
    // Page and position are passed along but matter only for a new exit; with an existing mark the
    // dialog changes or removes that mark in place.
    if (m.type == QLatin1String("abgang")) return abgangWaehlen(t, int(m.page), QPointF(m.x, m.y), m);
    // The remaining marks jump to their cue, or to their scene with an empty cue id if they have
    // no cue. A mark with neither does nothing.
    if (!m.cueId.isEmpty()) AppStateTextbookOps::jumpToPlanerCue(t.state(), m.sceneId, m.cueId);
    else if (!m.sceneId.isEmpty()) AppStateTextbookOps::jumpToPlanerCue(t.state(), m.sceneId, QString());
}

// Does one of two things, depending on the group: a mark that is linked already can be taken out
// of its group after a question, while a mark that stands alone becomes the source of the link
// mode.
void showLinkDialog(TextbookSteuerung& t, const TextbookMarker& m) {
    AppState& s = t.state();
    const QList<TextbookMarker> gruppe = tdGruppeVon(s, m, tdMarken(s));
    QStringList andere;
    for (const TextbookMarker& x : gruppe)
        if (x.id != m.id) andere << tdStilLabel(t, x);
    // No other member means there is nothing to unlink. The next tap on a mark then reaches
    // verknuepfeMit through onMarkerTap.
    if (andere.isEmpty()) {
        t.setVerknuepfQuelle(m.id);
        return;
    }
    // The question is answered after this function has returned, when the reference m may no
    // longer be valid, so the handler works with a copy of the id.
    const QString id = m.id;
    QPointer<TextbookSteuerung> self(&t);
    auto* d = showConfirmDeleteDialog(
        &t, ic::link_off,
        m.label + tbText(&t, QStringLiteral(" ist verknüpft mit "), QStringLiteral(" is linked with ")) + andere.join(QStringLiteral(", ")) +
            tbText(&t, QStringLiteral(". Aus der Gruppe lösen?"), QStringLiteral(". Remove it from the group?")),
        [self, id] {
            if (self) self->state().unlinkMarker(id);
        },
        tbText(&t, QStringLiteral("Verknüpfung lösen"), QStringLiteral("Unlink")), tbText(&t, QStringLiteral("Lösen"), QStringLiteral("Unlink")));
    d->setObjectName(QStringLiteral("tb-entknuepfen"));
}

// Offers the possible link targets in a list instead of waiting for a tap on the page. A cue
// counts once however many marks it has, whereas the other marks are offered one by one under
// their own id.
void verknuepfListe(TextbookSteuerung& t, const TextbookMarker& m) {
    AppState& s = t.state();
    const Production* p = s.currentProduction();
    QList<LinkTarget> ziele;
    if (p) {
        // Maps scene ids to titles, so that a cue mark can be listed with its scene's title
        // without another search. An unknown scene id gives an empty title.
        QHash<QString, QString> szenen;
        for (const Scene& sc : p->scenes) szenen.insert(sc.id, sc.title);
        QSet<QString> angeboten;
        for (const TextbookMarker& x : p->textbookMarkers) {
            // The mark itself, scene marks and exits are never offered as targets.
            if (x.id == m.id || x.type == QLatin1String("scene") || x.type == QLatin1String("abgang")) continue;
            if (x.type == QLatin1String("cue")) {
                // Skips marks without a cue, marks of the cue that m itself belongs to, and cues
                // listed already. If a cue has marks on two pages, the entry shows the page of the
                // mark that comes first in the list.
                if (x.cueId.isEmpty() || x.cueId == m.cueId || angeboten.contains(x.cueId)) continue;
                // The check for !cue keeps the first match, since the two loops run on to the end.
                // The pointer refers into the production's scenes and is used before anything
                // there can change.
                const Cue* cue = nullptr;
                for (const Scene& sc : p->scenes)
                    for (const Cue& c : sc.cues)
                        if (!cue && c.id == x.cueId) cue = &c;
                // A mark whose cue is found in no scene is left out.
                if (!cue) continue;
                angeboten.insert(x.cueId);
                ziele.append(LinkTarget::fromCue(*cue, szenen.value(x.sceneId), x.page));
                continue;
            }
            const MarkenStil st = tbMarkerStyle(s, x, &t);
            LinkTarget z;
            z.id = x.id;
            z.label = st.label;
            // Scene, exit and cue marks have been dealt with above, so whatever is neither a
            // warning nor an entrance is shown as a stand-by. The icon further down follows the
            // same rule, and both must be extended together for a further type.
            z.gewerk = x.type == QLatin1String("warning")    ? QStringLiteral("Achtung")
                       : x.type == QLatin1String("auftritt") ? tbText(&t, QStringLiteral("Auftritt"), QStringLiteral("Entrance"))
                                                             : QStringLiteral("Stand-by");
            z.color = st.farbe;
            z.icon = x.type == QLatin1String("warning")    ? ic::notifications_active
                     : x.type == QLatin1String("auftritt") ? ic::directions_walk
                                                           : ic::pan_tool;
            z.page = x.page;
            ziele.append(z);
        }
    }
    // With nothing to offer, a short hint takes the place of an empty picker. If no host for hints
    // is found, the function ends silently.
    if (ziele.isEmpty()) {
        if (HinweisHost* host = HinweisHost::von(&t))
            host->zeigen(Hinweis{tbText(&t, QStringLiteral("Keine anderen Marker zum Verknüpfen vorhanden."), QStringLiteral("No other markers available to link.")),
                                 HinweisHost::kStandardDauerMs, QStringLiteral("tb-nichts-zu-verknuepfen")});
        return;
    }
    QPointer<TextbookSteuerung> self(&t);
    const QString id = m.id;
    auto* d = LinkPickerDialog::zeigen(&t, tbText(&t, m.label + QStringLiteral(" verknüpfen mit…"), QStringLiteral("Link ") + m.label + QStringLiteral(" with…")),
                                       ziele, [self, id](const QString& ziel) {
                                           if (self) self->state().linkMarkerToCue(id, ziel);
                                       });
    d->setObjectName(QStringLiteral("tb-verknuepfen-liste"));
}

// Finishes the link mode: the source was remembered by id, T is the mark tapped now. Depending on
// T it links and ends the mode, ends it without a link, or leaves it on so that another mark can
// be tapped.
void verknuepfeMit(TextbookSteuerung& t, const TextbookMarker& T) {
    const auto quelleId = t.verknuepfQuelle();
    if (!quelleId) return;
    AppState& s = t.state();
    std::optional<TextbookMarker> S;
    // The source is looked up again because only its id was kept, and the mark may have been
    // deleted since the link mode began.
    for (const TextbookMarker& m : tdMarken(s))
        if (m.id == *quelleId) S = m;
    if (!S) {
        t.verknuepfenAbbrechen();
        return;
    }
    // Tapping the source a second time is the way to leave the link mode without linking.
    if (T.id == S->id) {
        t.verknuepfenAbbrechen();
        return;
    }
    // Unsuitable targets are ignored and the link mode stays on. These are scene marks, cue marks
    // without a cue, and marks of the source's own cue.
    if (T.type == QLatin1String("scene")) return;
    if (T.type == QLatin1String("cue") && (T.cueId.isEmpty() || T.cueId == S->cueId)) return;
    // Both names are read before the link is made, because T is a reference and may lie in the
    // very list that the call below changes.
    const QString quelle = tdStilLabel(t, *S), ziel = tdStilLabel(t, T);
    // Despite its name the call takes two kinds of id: the cue id for a cue mark, the mark's own
    // id for the others.
    s.linkMarkerToCue(S->id, T.type == QLatin1String("cue") ? T.cueId : T.id);
    t.verknuepfenAbbrechen();
    if (HinweisHost* host = HinweisHost::von(&t))
        host->zeigen(Hinweis{tbText(&t, QStringLiteral("„") + quelle + QStringLiteral("“ ist jetzt mit „") + ziel + QStringLiteral("“ verknüpft"),
                                    QStringLiteral("“") + quelle + QStringLiteral("” is now linked with “") + ziel + QStringLiteral("”")),
                             3000, QStringLiteral("tb-verknuepft")});
}

// Makes sure that each cue mark in M's group has a warning and each entrance a stand-by, reuses
// those that exist, and links them to one another. The first one handled becomes the anchor and
// the others point to its id. For a cue followed by an entrance, the cue's warning is the anchor
// and the entrance's stand-by gets the warning's id as linkCueId.
void addHeadsUpForGroup(TextbookSteuerung& t, const TextbookMarker& M) {
    AppState& s = t.state();
    QList<TextbookMarker> W = tdMarken(s);
    const QList<TextbookMarker> G = tdGruppeVon(s, M, W);
    std::optional<TextbookMarker> anker;
    for (const TextbookMarker& m : G) {
        std::optional<TextbookMarker> H;
        if (m.type == QLatin1String("cue")) {
            // A warning belongs to a cue by cueId alone, so one that stands on another page counts
            // as well.
            for (const TextbookMarker& w : W)
                if (w.type == QLatin1String("warning") && w.cueId == m.cueId) {
                    H = w;
                    break;
                }
            if (!H) {
                TextbookMarker neu;
                neu.type = QStringLiteral("warning");
                neu.page = m.page;
                neu.x = m.x;
                // The new mark stands 0.04 of the page height before its cue and is held inside
                // the page: a cue at 0.50 gets it at 0.46, a cue at 0.02 gets it at 0.0.
                neu.y = std::clamp(m.y - 0.04, 0.0, 1.0);
                neu.label = tbText(&t, QStringLiteral("Achtung"), QStringLiteral("Heads-up"));
                neu.cueId = m.cueId;
                // Empty for the first mark handled, since there is no anchor yet; later ones are
                // born linked to it.
                neu.linkCueId = anker ? anker->id : QString();
                AppStateTextbookOps::addTextbookMarker(s, neu);
                // W is a private copy and does not see what the state adds. Without this line a
                // second mark of the same cue in the group would not find the new warning and
                // would create another.
                W.append(neu);
                H = neu;
            }
        } else if (m.type == QLatin1String("auftritt")) {
            // Stricter than for cues: the stand-by must be for the same role and on the same page,
            // so a role that enters on two pages gets a stand-by on each.
            for (const TextbookMarker& w : W)
                if (w.type == QLatin1String("standby") && w.roleId == m.roleId && w.page == m.page) {
                    H = w;
                    break;
                }
            if (!H) {
                TextbookMarker neu;
                neu.type = QStringLiteral("standby");
                neu.page = m.page;
                neu.x = m.x;
                neu.y = std::clamp(m.y - 0.04, 0.0, 1.0);
                neu.label = QStringLiteral("Stand-by");
                neu.roleId = m.roleId;
                neu.linkCueId = anker ? anker->id : QString();
                AppStateTextbookOps::addTextbookMarker(s, neu);
                W.append(neu);
                H = neu;
            }
        } else {
            // Other members of the group, such as scenes, exits or warnings, need no warning of
            // their own and cannot become the anchor.
            continue;
        }
        // A mark created after the anchor already carries its id, so the link call is left for
        // marks that existed before and point somewhere else. The ids are read from the local
        // copies, so a new mark must have its id by this point.
        if (!anker) anker = H;
        else if (H->linkCueId != anker->id) s.linkMarkerToCue(H->id, anker->id);
    }
}

void showCastDialog(TextbookSteuerung& t) { t._besetzungZeigen(); }

// Asks which roles leave and then creates, changes or removes one exit mark. With vorhanden empty,
// a new mark goes to seite and punkt; otherwise the dialog starts with that mark's roles ticked
// and edits it.
void abgangWaehlen(TextbookSteuerung& t, int seite, QPointF punkt, const std::optional<TextbookMarker>& vorhanden) {
    AppState& s = t.state();
    const Production* p = s.currentProduction();
    const QList<Role> rollen = p ? p->roles : QList<Role>();
    // Without roles there is nothing to choose, so the tool is put down and the cast is shown,
    // where roles can be seen to.
    if (rollen.isEmpty()) {
        t.setWerkzeug(QStringLiteral("none"));
        showCastDialog(t);
        return;
    }
    // The ticked role ids are shared by the check boxes and setzen, and the handlers keep the set
    // alive after this function returns. Until Done the state is untouched, so cancelling discards
    // the ticks.
    auto auswahl = std::make_shared<QSet<QString>>();
    if (vorhanden)
        for (const QString& r : vorhanden->rollen) auswahl->insert(r);
    auto* d = tdDialog(&t, QStringLiteral("tb-abgang-dialog"), tbText(&t, QStringLiteral("Abgang: wer geht ab?"), QStringLiteral("Exit: who leaves?")));
    d->setFixedWidth(340);
    auto* l = new QVBoxLayout(d);
    auto* kopf = new QLabel(d->windowTitle(), d);
    kopf->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    l->addWidget(kopf);
    auto* scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    auto* inhalt = new QWidget(scroll);
    auto* il = new QVBoxLayout(inhalt);
    QPointer<TextbookSteuerung> self(&t);
    // Turns the choice into a change of the state. For a new exit, an empty choice creates
    // nothing; for an existing one, an empty choice removes the mark. "All exit" is stored as the
    // flag alle with an empty role list, whatever is ticked.
    const auto setzen = [self, seite, punkt, vorhanden, rollen, auswahl](bool alle) {
        if (!self) return;
        AppState& st = self->state();
        QStringList C;
        // The ids are collected in the order of the cast rather than in the order of the clicks.
        // An id in the old mark that no longer belongs to a role of the production drops out here.
        if (!alle)
            for (const Role& r : rollen)
                if (auswahl->contains(r.id)) C << r.id;
        if (!vorhanden) {
            if (alle || !C.isEmpty()) {
                TextbookMarker m;
                m.type = QStringLiteral("abgang");
                m.page = seite;
                m.x = punkt.x();
                m.y = punkt.y();
                m.rollen = C;
                m.alle = alle;
                AppStateTextbookOps::addTextbookMarker(st, m);
            }
        } else if (alle || !C.isEmpty()) {
            AppStateTextbookOps::abgangAendern(st, vorhanden->id, alle, C);
        } else {
            AppStateTextbookOps::removeTextbookMarker(st, vorhanden->id);
        }
        self->setWerkzeug(QStringLiteral("none"));
    };
    auto* alleKnopf = tdKnopf(inhalt, QStringLiteral("abgang-alle"),
                              tbText(&t, QStringLiteral("Alle ab"), QStringLiteral("All exit")) + QStringLiteral("\n") +
                                  tbText(&t, QStringLiteral("jeder, der gerade auf der Bühne steht"), QStringLiteral("everyone who is on stage right now")));
    alleKnopf->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 10px;"));
    // Takes effect at once, without Done. accept() emits finished before setzen runs, so the tool
    // may already have been reset then; setting it to "none" again changes nothing.
    QObject::connect(alleKnopf, &QPushButton::clicked, d, [d, setzen] {
        d->accept();
        setzen(true);
    });
    il->addWidget(alleKnopf);
    for (const Role& r : rollen) {
        auto* box = new QCheckBox(r.name.trimmed().isEmpty() ? tbText(&t, QStringLiteral("Rolle"), QStringLiteral("Role")) : r.name, inhalt);
        box->setObjectName(QStringLiteral("abgang-rolle-") + r.id);
        box->setChecked(auswahl->contains(r.id));
        const QColor farbe = tdArgb(r.color);
        // Tints a ticked row with the role's colour at 18 percent. HexArgb is needed because plain
        // name() drops the alpha and the tint would be opaque: 0.18 of 255 is about 46, or 2e, so
        // #43a047 becomes #2e43a047.
        const auto faerben = [box, farbe](bool an) {
            QColor f = farbe;
            f.setAlphaF(0.18);
            box->setStyleSheet(an ? QStringLiteral("QCheckBox { background: %1; border-radius: 8px; padding: 4px; }").arg(f.name(QColor::HexArgb))
                                  : QStringLiteral("QCheckBox { padding: 4px; }"));
        };
        // Called once by hand, since setChecked ran before the toggled signal was connected and
        // the row would otherwise start without its tint.
        faerben(box->isChecked());
        const QString id = r.id;
        QObject::connect(box, &QCheckBox::toggled, d, [auswahl, id, faerben](bool an) {
            if (an) auswahl->insert(id);
            else auswahl->remove(id);
            faerben(an);
        });
        il->addWidget(box);
    }
    il->addStretch();
    scroll->setWidget(inhalt);
    l->addWidget(scroll, 1);
    auto* leiste = new QHBoxLayout;
    leiste->addStretch();
    auto* abbrechen = tdKnopf(d, QStringLiteral("abgang-abbrechen"), tbText(&t, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    leiste->addWidget(abbrechen);
    auto* fertig = tdKnopf(d, QStringLiteral("abgang-fertig"), tbText(&t, QStringLiteral("Fertig"), QStringLiteral("Done")));
    fertig->setDefault(true);
    QObject::connect(fertig, &QPushButton::clicked, d, [d, setzen] {
        d->accept();
        setzen(false);
    });
    leiste->addWidget(fertig);
    l->addLayout(leiste);
    // The exit tool places one exit, however the dialog closes.
    QObject::connect(d, &QDialog::finished, &t, [self] {
        // The tool is checked first because the dialog also opens from a tap on an existing exit.
        // Cancelling then leaves a different tool in the user's hand.
        if (self && self->werkzeug() == QLatin1String("abgang")) self->setWerkzeug(QStringLiteral("none"));
    });
    d->open();
}

// Offers one button per role, and a click places that role's entrance at seite and punkt. One
// dialog places at most one entrance, as each button closes it.
void placeRoleMarker(TextbookSteuerung& t, int seite, QPointF punkt) {
    AppState& s = t.state();
    const Production* p = s.currentProduction();
    const QList<Role> rollen = p ? p->roles : QList<Role>();
    if (rollen.isEmpty()) {
        t.setWerkzeug(QStringLiteral("none"));
        showCastDialog(t);
        return;
    }
    auto* d = tdDialog(&t, QStringLiteral("tb-auftritt-dialog"), tbText(&t, QStringLiteral("Auftritt: Rolle wählen"), QStringLiteral("Entrance, choose role")));
    d->setFixedWidth(340);
    auto* l = new QVBoxLayout(d);
    auto* kopf = new QLabel(d->windowTitle(), d);
    kopf->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px; color: #43A047;"));
    l->addWidget(kopf);
    QPointer<TextbookSteuerung> self(&t);
    for (const Role& r : rollen) {
        QString text = r.name.isEmpty() ? QStringLiteral("(ohne Namen)") : r.name;
        // A role with an actor shows both, separated by a dot, which tells roles with similar
        // names apart.
        if (!r.actor.trimmed().isEmpty()) text += QStringLiteral("  ·  ") + r.actor;
        auto* k = tdKnopf(d, QStringLiteral("auftritt-rolle-") + r.id, text);
        QColor hell = tdArgb(r.color);
        hell.setAlphaF(0.15);
        k->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border-left: 7px solid %1; border-radius: 8px; }"
                                        "QPushButton:hover { background: %2; }")
                             .arg(tdArgb(r.color).name(), hell.name(QColor::HexArgb)));
        const QString id = r.id, name = r.name;
        QObject::connect(k, &QPushButton::clicked, d, [d, self, id, name, seite, punkt] {
            // Closing comes first and already puts the tool down through the finished handler. The
            // screen is then checked before it is used, as it may be gone.
            d->accept();
            if (!self) return;
            TextbookMarker m;
            m.type = QStringLiteral("auftritt");
            // The mark's label is a copy of the role's name at this moment; the link to the role
            // itself is roleId.
            m.label = name.isEmpty() ? tbText(self, QStringLiteral("Rolle"), QStringLiteral("Role")) : name;
            m.page = seite;
            m.x = punkt.x();
            m.y = punkt.y();
            m.roleId = id;
            // A false result means the entrance was not added. It is reported as the role already
            // entering in this scene in the Audio Mark.
            if (!AppStateTextbookOps::addTextbookMarker(self->state(), m))
                if (HinweisHost* host = HinweisHost::von(self))
                    host->zeigen(Hinweis{m.label + tbText(self, QStringLiteral(" tritt in dieser Szene schon im Audio Mark auf. Ein Auftritt liegt an einer Stelle."),
                                                          QStringLiteral(" already enters in this scene in the Audio Mark. An entrance lives in one place.")),
                                         HinweisHost::kStandardDauerMs, QStringLiteral("tb-auftritt-im-audio-mark")});
        });
        l->addWidget(k);
    }
    auto* abbrechen = tdKnopf(d, QStringLiteral("auftritt-abbrechen"), tbText(&t, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    l->addWidget(abbrechen, 0, Qt::AlignRight);
    // Each entrance is placed with its own click on the tool.
    QObject::connect(d, &QDialog::finished, &t, [self] {
        // Unlike in the exit dialog the tool is reset without a check, on Cancel as much as after
        // a choice.
        if (self) self->setWerkzeug(QStringLiteral("none"));
    });
    d->open();
}

// Edits the text of a warning or, for every other type, of a stand-by; the type changes only the
// title and the accent colour. From here the mark can be deleted too.
void editFreeMarkerText(TextbookSteuerung& t, const TextbookMarker& M) {
    const bool achtung = M.type == QLatin1String("warning");
    const QColor akzent = achtung ? QColor(0xFF, 0x98, 0x00) : QColor(0x26, 0xA6, 0x9A);
    auto* d = tdDialog(&t, QStringLiteral("tb-marken-text"),
                       achtung ? tbText(&t, QStringLiteral("Achtung bearbeiten"), QStringLiteral("Edit heads-up"))
                               : tbText(&t, QStringLiteral("Stand-by bearbeiten"), QStringLiteral("Edit standby")));
    auto* l = new QVBoxLayout(d);
    auto* kopf = new QLabel(d->windowTitle(), d);
    kopf->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    l->addWidget(kopf);
    l->addWidget(new QLabel(QStringLiteral("Text"), d));
    auto* feld = new QLineEdit(M.label, d);
    feld->setObjectName(QStringLiteral("tb-marken-text-feld"));
    feld->setFixedWidth(320);
    l->addWidget(feld);
    auto* leiste = new QHBoxLayout;
    auto* loeschen = tdKnopf(d, QStringLiteral("tb-marken-text-loeschen"), tbText(&t, QStringLiteral("Löschen"), QStringLiteral("Delete")));
    loeschen->setStyleSheet(QStringLiteral("color: #E53935;"));
    leiste->addWidget(loeschen);
    leiste->addStretch();
    auto* abbrechen = tdKnopf(d, QStringLiteral("tb-marken-text-abbrechen"), tbText(&t, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    leiste->addWidget(abbrechen);
    auto* speichern = tdKnopf(d, QStringLiteral("tb-marken-text-speichern"), tbText(&t, QStringLiteral("Speichern"), QStringLiteral("Save")));
    speichern->setDefault(true);
    speichern->setStyleSheet(gefuelltStil(akzent, QStringLiteral("padding: 4px 12px;")));
    leiste->addWidget(speichern);
    l->addLayout(leiste);
    QPointer<TextbookSteuerung> self(&t);
    // Shared by the Save button and Enter in the field. The saved mark is a copy of M with its id,
    // page and position kept and only the label replaced, and a text of nothing but blanks becomes
    // an empty label.
    const auto sichern = [d, feld, self, M] {
        d->accept();
        if (!self) return;
        TextbookMarker neu = M;
        neu.label = feld->text().trimmed();
        AppStateTextbookOps::addTextbookMarker(self->state(), neu);
    };
    QObject::connect(speichern, &QPushButton::clicked, d, sichern);
    QObject::connect(feld, &QLineEdit::returnPressed, d, sichern);
    QObject::connect(abbrechen, &QPushButton::clicked, d, &QDialog::reject);
    // This dialog closes before the question about deleting appears, so cancelling that question
    // leads back to the page, not to the text field.
    QObject::connect(loeschen, &QPushButton::clicked, d, [d, self, M] {
        d->accept();
        if (self) confirmDeleteMarker(*self, M);
    });
    d->open();
    // Puts the cursor into the text straight away, so it can be changed without a click.
    feld->setFocus();
}

// Asks before a mark is removed and offers a way back afterwards. Nothing happens to the state
// until the question is confirmed.
void confirmDeleteMarker(TextbookSteuerung& t, const TextbookMarker& M) {
    QPointer<TextbookSteuerung> self(&t);
    const QString id = M.id;
    // The fallback name is for the undo message; the question itself uses the mark's own label.
    const QString label = M.label.isEmpty() ? QStringLiteral("Marker") : M.label;
    auto* d = showConfirmDeleteDialog(
        &t, M.type == QLatin1String("cue") ? ic::play_arrow : ic::theater_comedy,
        M.label + tbText(&t, QStringLiteral(" wird entfernt."), QStringLiteral(" will be removed.")),
        [self, id, label] {
            if (!self) return;
            // The removal is handed over as a function, so loeschenMitRueckweg runs it and returns
            // what is needed to go back. The undo message appears only if it returned something.
            const auto ziel = loeschenMitRueckweg(self->state(), [self, id] { AppStateTextbookOps::removeTextbookMarker(self->state(), id); });
            if (ziel) showUndoSnack(self, label, *ziel);
        },
        tbText(&t, QStringLiteral("Marker löschen"), QStringLiteral("Delete marker")));
    d->setObjectName(QStringLiteral("tb-marke-loeschen"));
}

// Deletes one or all of the marks behind a badge. There is no further question after the choice,
// and a badge with a single mark deletes it at once; the undo message is the way back.
void badgeLoeschen(TextbookSteuerung& t, const QList<TextbookMarker>& K, const QString& badgeLabel) {
    QPointer<TextbookSteuerung> self(&t);
    welcheMarken(&t, t.state(), K, true, [self, badgeLabel](const QList<TextbookMarker>& wahl) {
        if (!self || wahl.isEmpty()) return;
        AppState& s = self->state();
        // Read before the deletion, as the style label is worked out from the mark and the current
        // state. Several marks go by the name of the badge, a single one by its own.
        const QString label = wahl.size() == 1 ? tdStilLabel(*self, wahl.first()) : badgeLabel;
        // All chosen marks are removed inside one call, so one undo covers them together.
        const auto ziel = loeschenMitRueckweg(s, [&s, wahl] {
            for (const TextbookMarker& m : wahl) AppStateTextbookOps::removeTextbookMarker(s, m.id);
        });
        if (ziel) showUndoSnack(self, label, *ziel);
    });
}

// Linking works on one mark, so the chooser offers no "All" button, and wahl holds one mark, or
// none if the badge was empty.
void badgeVerknuepfen(TextbookSteuerung& t, const QList<TextbookMarker>& K) {
    QPointer<TextbookSteuerung> self(&t);
    welcheMarken(&t, t.state(), K, false, [self](const QList<TextbookMarker>& wahl) {
        if (self && !wahl.isEmpty()) showLinkDialog(*self, wahl.first());
    });
}

// Treats a tap on a badge like a tap on one of its marks, which means an active link mode works
// through badges too.
void badgeTippen(TextbookSteuerung& t, const QList<TextbookMarker>& K) {
    QPointer<TextbookSteuerung> self(&t);
    welcheMarken(&t, t.state(), K, false, [self](const QList<TextbookMarker>& wahl) {
        if (self && !wahl.isEmpty()) onMarkerTap(*self, wahl.first());
    });
}

// Finds the scene a click falls into: that of the last scene mark at or before the click, in
// reading order. Without a production or such a mark there is no result, and the caller has to
// choose another scene.
std::optional<QString> sceneForClick(const AppState& s, int seite, double y) {
    const Production* p = s.currentProduction();
    if (!p) return std::nullopt;
    // Page and height become one comparable number. As y runs from 0 to 1, it adds at most 100 and
    // cannot outweigh a page. A click on page 2 at 0.30 gives 20030: a mark on page 2 at 0.25
    // (20025) beats one on page 1 at 0.80 (10080), and one on page 2 at 0.50 (20050) lies after
    // the click.
    const double klick = seite * 10000.0 + y * 100.0;
    std::optional<double> best;
    std::optional<QString> id;
    for (const TextbookMarker& m : p->textbookMarkers) {
        if (m.type != QLatin1String("scene")) continue;
        const double w = double(m.page) * 10000.0 + m.y * 100.0;
        // A mark exactly at the click still counts. One with a negative page, which stands in the
        // list, sorts before all pages and wins only if no scene mark on a page precedes the
        // click.
        if (w > klick) continue;
        if (!best || w > *best) {
            best = w;
            id = m.sceneId;
        }
    }
    return id;
}

}  // namespace TextbookSections

// ---- The placement dialog ----------------------------------------------------------------

MarkerPlacementDialog::MarkerPlacementDialog(AppState& s, int seite, double x, double y,
                                             std::function<void(const TextbookMarker&)> anlegen, QWidget* eltern)
    : QDialog(eltern), state_(s), seite_(seite), x_(x), y_(y), anlegenCb_(std::move(anlegen)) {
    setObjectName(QStringLiteral("tb-platzieren"));
    // The dialog deletes itself on closing, so it has to be created with new and must not be owned
    // elsewhere.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(340);
    // Must exist before aufbauen, which reaches setGewerk and builds the parameter inputs from it.
    param_ = std::make_unique<CueParamControllers>();
    gewerk_ = s.activeGewerk;
    // Preselects a scene: the one the click falls into, else the current one, else the last of the
    // production. If there are no scenes, szene_ stays empty, which later counts as a wish for a
    // new scene.
    if (const Production* p = s.currentProduction(); p && !p->scenes.isEmpty()) {
        szene_ = TextbookSections::sceneForClick(s, seite, y);
        if (!szene_ && s.currentSceneId && !s.currentSceneId->isEmpty()) szene_ = s.currentSceneId;
        if (!szene_) szene_ = p->scenes.last().id;
    }
    aufbauen();
    // Needed here because aufbauen calls setGewerk with the department already set, and that fills
    // in a number only when the department changes.
    _recomputeNum();
}

MarkerPlacementDialog::~MarkerPlacementDialog() = default;

// Builds the widgets once; from then on the setters only switch visibility, texts and colours,
// apart from the parameter rows, which are rebuilt. The title field lies outside cueTeil_ because
// cue and scene share it.
void MarkerPlacementDialog::aufbauen() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* l = new QVBoxLayout(this);
    kopf_ = new QLabel(this);
    kopf_->setObjectName(QStringLiteral("tb-platz-kopf"));
    l->addWidget(kopf_);
    auto* typen = new QHBoxLayout;
    cueKnopf_ = tdKnopf(this, QStringLiteral("tb-platz-typ-cue"), QStringLiteral("Cue"));
    szeneKnopf_ = tdKnopf(this, QStringLiteral("tb-platz-typ-scene"), tbText(this, QStringLiteral("Szene"), QStringLiteral("Scene")));
    for (QPushButton* k : {cueKnopf_, szeneKnopf_}) {
        k->setCheckable(true);
        typen->addWidget(k);
    }
    connect(cueKnopf_, &QPushButton::clicked, this, [this] { setTyp(QStringLiteral("cue")); });
    connect(szeneKnopf_, &QPushButton::clicked, this, [this] { setTyp(QStringLiteral("scene")); });
    l->addLayout(typen);

    cueTeil_ = new QWidget(this);
    auto* cl = new QVBoxLayout(cueTeil_);
    cl->setContentsMargins(0, 0, 0, 0);
    gewerke_ = new QComboBox(cueTeil_);
    gewerke_->setObjectName(QStringLiteral("tb-platz-gewerk"));
    for (const QString& g : gewerkCodes())
        gewerke_->addItem(gewerkLabel(l10n, g) + QStringLiteral(" (") + gewerkBuchstabe(g) + QStringLiteral(")"), g);
    // An unknown department falls back to the first entry here, as findData returns -1 for it.
    gewerke_->setCurrentIndex(std::max(0, gewerke_->findData(gewerk_)));
    // activated fires only on a choice by the user. The setters can therefore move the combo box
    // themselves without calling each other in a circle.
    connect(gewerke_, &QComboBox::activated, this, [this](int i) { setGewerk(gewerke_->itemData(i).toString()); });
    cl->addWidget(gewerke_);
    auto* nz = new QHBoxLayout;
    nummerLabel_ = new QLabel(cueTeil_);
    nz->addWidget(nummerLabel_);
    nummer_ = new QLineEdit(cueTeil_);
    nummer_->setObjectName(QStringLiteral("tb-platz-nummer"));
    nummer_->setFixedWidth(60);
    nummer_->setFrame(false);
    // textChanged also fires for setText, so a number filled in by _recomputeNum is checked
    // against existing cues just like a typed one.
    connect(nummer_, &QLineEdit::textChanged, this, [this] { knopfText(); });
    nz->addWidget(nummer_);
    nz->addStretch();
    gewerkName_ = new QLabel(cueTeil_);
    gewerkName_->setObjectName(QStringLiteral("platzieren-gewerk-name"));
    nz->addWidget(gewerkName_);
    cl->addLayout(nz);
    vorhanden_ = new QLabel(cueTeil_);
    vorhanden_->setObjectName(QStringLiteral("tb-platz-vorhanden"));
    vorhanden_->setWordWrap(true);
    vorhanden_->hide();
    cl->addWidget(vorhanden_);
    szenenLabel_ = new QLabel(tbText(this, QStringLiteral("SZENE"), QStringLiteral("SCENE")), cueTeil_);
    szenenLabel_->setObjectName(QStringLiteral("tb-platz-szene-label"));
    cl->addWidget(szenenLabel_);
    szenen_ = new QComboBox(cueTeil_);
    szenen_->setObjectName(QStringLiteral("tb-platz-szene"));
    szenen_->setPlaceholderText(tbText(this, QStringLiteral("Szene wählen"), QStringLiteral("Choose scene")));
    if (const Production* p = state_.currentProduction())
        for (const Scene& sc : p->scenes) szenen_->addItem(sc.title, sc.id);
    // The data "__new__" stands in place of a scene id. _recomputeNum and _createMarker compare
    // with the same text, so the three must stay alike.
    szenen_->addItem(tbText(this, QStringLiteral("Neue Szene …"), QStringLiteral("New scene …")), QStringLiteral("__new__"));
    szenen_->setCurrentIndex(szene_ ? szenen_->findData(*szene_) : -1);
    connect(szenen_, &QComboBox::activated, this, [this](int i) { setSzene(szenen_->itemData(i).toString()); });
    cl->addWidget(szenen_);
    // The link choice: the cues that stand in the prompt book.
    links_ = new QComboBox(cueTeil_);
    links_->setObjectName(QStringLiteral("tb-platz-link"));
    links_->addItem(tbText(this, QStringLiteral("nicht verknüpfen"), QStringLiteral("don't link")), QString());
    if (const Production* p = state_.currentProduction()) {
        // Holds the ids of cues with a cue mark. Going through the scenes gives the entries scene
        // order, and removing an id once it is listed keeps a cue from appearing twice.
        QSet<QString> mitMarke;
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.type == QLatin1String("cue") && !m.cueId.isEmpty()) mitMarke.insert(m.cueId);
        for (const Scene& sc : p->scenes)
            for (const Cue& c : sc.cues)
                if (mitMarke.contains(c.id)) {
                    QString text = c.displayNum();
                    if (!c.title.isEmpty()) text += QStringLiteral(" · ") + c.title;
                    // The text is cut to 280 pixels so that a long title does not stretch the
                    // list; the id travels as item data and stays whole.
                    links_->addItem(QFontMetrics(links_->font()).elidedText(text, Qt::ElideRight, 280), c.id);
                    mitMarke.remove(c.id);
                }
    }
    // A single entry means there is only "don't link", so the box is disabled.
    if (links_->count() == 1) {
        links_->setPlaceholderText(tbText(this, QStringLiteral("Keine Cues zum Verknüpfen"), QStringLiteral("No cues to link")));
        links_->setEnabled(false);
    } else {
        links_->setPlaceholderText(tbText(this, QStringLiteral("Cue verknüpfen mit… (optional)"), QStringLiteral("Link cue with… (optional)")));
    }
    // With no index chosen the placeholder shows, and linkCue_ stays unset until the user picks
    // something.
    links_->setCurrentIndex(-1);
    connect(links_, &QComboBox::activated, this, [this](int i) {
        const QString id = links_->itemData(i).toString();
        setLinkCue(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    cl->addWidget(links_);
    l->addWidget(cueTeil_);

    titelLabel_ = new QLabel(this);
    l->addWidget(titelLabel_);
    titel_ = new QLineEdit(this);
    titel_->setObjectName(QStringLiteral("tb-platz-titel"));
    l->addWidget(titel_);
    // Stays empty here; setGewerk fills it with the rows of the department.
    paramPlatz_ = new QVBoxLayout;
    l->addLayout(paramPlatz_);

    auto* leiste = new QHBoxLayout;
    leiste->addStretch();
    auto* abbrechen = tdKnopf(this, QStringLiteral("tb-platz-abbrechen"), tbText(this, QStringLiteral("Abbrechen"), QStringLiteral("Cancel")));
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    leiste->addWidget(abbrechen);
    anlegen_ = tdKnopf(this, QStringLiteral("tb-platz-anlegen"), QString());
    anlegen_->setDefault(true);
    anlegen_->setStyleSheet(gefuelltStil(QColor(0x4C, 0xAF, 0x50), QStringLiteral("padding: 4px 12px;")));
    connect(anlegen_, &QPushButton::clicked, this, [this] {
        // Closes first, then creates.
        hide();
        // Runs while the dialog is hidden but not yet closed, so the object and its fields still
        // exist; only accept() leads to its deletion. The dialog closes even if nothing could be
        // created.
        _createMarker();
        accept();
    });
    leiste->addWidget(anlegen_);
    l->addLayout(leiste);
    // Must come after all widgets are built, as it reaches through setGewerk and knopfText to
    // nearly all of them.
    setTyp(typ_);
    // What is typed right away is the title. On the create button the first blank of
    // it would press the button and make the cue without one; Enter in the field still
    // creates (the default button).
    titel_->setFocus();
}

// Switches between placing a cue and a scene. It ends in setGewerk because the header colour, the
// parameter rows and the create button depend on the type as well.
void MarkerPlacementDialog::setTyp(const QString& typ) {
    typ_ = typ;
    const bool cue = typ_ == QLatin1String("cue");
    // A checkable button flips on each click, so clicking the active type again would switch it
    // off. Setting both states here keeps exactly one checked.
    cueKnopf_->setChecked(cue);
    szeneKnopf_->setChecked(!cue);
    const QString an = QStringLiteral("border: 2px solid #185FA5; color: #185FA5; font-weight: bold; background: #E3EEF8;");
    cueKnopf_->setStyleSheet(cue ? an : QString());
    szeneKnopf_->setStyleSheet(cue ? QString() : an);
    cueTeil_->setVisible(cue);
    titelLabel_->setText(cue ? tbText(this, QStringLiteral("Cue-Titel (optional)"), QStringLiteral("Cue title (optional)"))
                             : tbText(this, QStringLiteral("Szenenname"), QStringLiteral("Scene name")));
    titel_->setPlaceholderText(cue ? tbText(this, QStringLiteral("z. B. Licht Übergang"), QStringLiteral("e.g. lighting transition"))
                                   : tbText(this, QStringLiteral("z. B. Szene 5"), QStringLiteral("e.g. Scene 5")));
    setGewerk(gewerk_);
}

void MarkerPlacementDialog::setGewerk(const QString& gewerk) {
    // Compared before gewerk_ is overwritten. setTyp passes the same department again, and in that
    // case a number typed by hand must survive.
    const bool neu = gewerk != gewerk_;
    gewerk_ = gewerk;
    gewerke_->setCurrentIndex(gewerke_->findData(gewerk_));
    const QColor farbe = tdArgb(gewerkFarbe(gewerk_));
    nummerLabel_->setText(QStringLiteral("Cue ") + gewerkBuchstabe(gewerk_));
    nummerLabel_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(farbe.name()));
    nummer_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(farbe.name()));
    static const QHash<QString, QString> namen = {{QStringLiteral("licht"), QStringLiteral("Licht")},         {QStringLiteral("audio"), QStringLiteral("Audio")},
                                                  {QStringLiteral("video"), QStringLiteral("Video")},         {QStringLiteral("technik"), QStringLiteral("Technik")},
                                                  {QStringLiteral("requisiten"), QStringLiteral("Requisiten")}, {QStringLiteral("sonstige"), QStringLiteral("Sonstige")}};
    gewerkName_->setText(namen.value(gewerk_, gewerk_));
    // A new row takes the inputs over (the old one hands them back as it goes), so the
    // texts typed survive a change of department.
    const QList<QWidget*> zeile = typ_ == QLatin1String("cue") ? cueParamFields(gewerk_, *param_) : QList<QWidget*>{};
    qDeleteAll(paramTeile_);
    paramTeile_ = zeile;
    for (QWidget* w : paramTeile_) paramPlatz_->addWidget(w);
    // Pages count from 0 inside and from 1 on screen: seite_ 4 is shown as page 5. The square has
    // the department's colour for a cue and a fixed one for a scene.
    kopf_->setText(QStringLiteral("<b>%1</b> &nbsp; <span style='color:%2'>■</span> &nbsp; %3")
                       .arg(tbText(this, QStringLiteral("Marker setzen"), QStringLiteral("Place marker")),
                            typ_ == QLatin1String("cue") ? farbe.name() : QStringLiteral("#EF9F27"),
                            tbText(this, QStringLiteral("Seite "), QStringLiteral("Page ")) + QString::number(seite_ + 1)));
    if (neu) _recomputeNum();
    // Comes last because knopfText also shows or hides the parameter rows, which have just been
    // replaced.
    knopfText();
}

// Also takes "__new__". The suggested number is worked out anew for the chosen scene and replaces
// whatever was typed.
void MarkerPlacementDialog::setSzene(const std::optional<QString>& szene) {
    szene_ = szene;
    szenen_->setCurrentIndex(szene_ ? szenen_->findData(*szene_) : -1);
    _recomputeNum();
}

void MarkerPlacementDialog::setLinkCue(const std::optional<QString>& cueId) {
    linkCue_ = cueId;
    // No link selects entry 0, "don't link", and not the placeholder, so the user's choice stays
    // visible.
    links_->setCurrentIndex(cueId ? links_->findData(*cueId) : 0);
}

// Fills in the next number for department and scene. For a new scene no id exists yet, so an empty
// one is passed together with the flag.
void MarkerPlacementDialog::_recomputeNum() {
    const bool neueSzene = !szene_ || *szene_ == QLatin1String("__new__");
    nummer_->setText(AppStateNummern::naechsteNummerFuer(state_, gewerk_, neueSzene ? QString() : *szene_, neueSzene));
    knopfText();
}

namespace {

// The cue of the department that already carries the number: the mark goes onto it, as
// a second cue of that number would answer the same GO (and an import's values would
// stand beside default ones).
std::optional<CueOrt> platzVorhandenerCue(AppState& s, const QString& gewerk, const QString& nummer) {
    const QString gesucht = trimmeText(nummer);
    Production* p = s.currentProduction();
    // An empty number matches no cue, so it leads to a new one.
    if (gesucht.isEmpty() || !p) return std::nullopt;
    // The result points into the production's own lists. It must be used before scenes or cues are
    // added, as that can move them.
    for (Scene& sc : p->scenes)
        for (Cue& c : sc.cues)
            if (c.gewerk == gewerk && trimmeText(c.num) == gesucht) return CueOrt{&c, &sc};
    return std::nullopt;
}

// The cue mark a cue already has (on a page or in the list), none when it has none.
const TextbookMarker* platzCueMarke(const AppState& s, const QString& cueId) {
    // Takes the first match. The pointer refers into the production's mark list and holds only
    // until that list changes.
    if (const Production* p = s.currentProduction())
        for (const TextbookMarker& m : p->textbookMarkers)
            if (m.type == QLatin1String("cue") && m.cueId == cueId) return &m;
    return nullptr;
}

}  // namespace

// Decides what the create button will do and explains it. A free number creates a cue; a number in
// use puts the mark onto that cue; if that cue has a mark already, the button is disabled. It runs
// after each change of number, scene, department or type.
void MarkerPlacementDialog::knopfText() {
    if (!anlegen_) return;
    const std::optional<CueOrt> da =
        typ_ == QLatin1String("cue") ? platzVorhandenerCue(state_, gewerk_, nummer_->text()) : std::nullopt;
    // Title, scene and parameters describe a new cue and would have no effect on an existing one,
    // so they are hidden for it. For a scene they are switched on, but the scene choice stays
    // unseen because its parent cueTeil_ is hidden.
    neuerCueFelder(!da);
    if (!da) {
        vorhanden_->hide();
        anlegen_->setEnabled(true);
        anlegen_->setText(typ_ == QLatin1String("cue")
                              ? QStringLiteral("+ ") + gewerkBuchstabe(gewerk_) + nummer_->text().trimmed() + QStringLiteral(" anlegen")
                              : QStringLiteral("+ ") + tbText(this, QStringLiteral("Szene anlegen"), QStringLiteral("Create scene")));
        groesseNachziehen();
        return;
    }
    const QString nr = da->cue->displayNum();
    const QString wo = da->scene->title.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + da->scene->title.trimmed() + QStringLiteral(")");
    const TextbookMarker* marke = platzCueMarke(state_, da->cue->id);
    if (marke) {
        // A negative page means the mark stands in the list and has no page to name. Others are
        // counted from 1: page 6 inside reads as 7.
        const QString ort = marke->page >= 0 ? tbText(this, QStringLiteral(", Seite "), QStringLiteral(", page ")) + QString::number(marke->page + 1)
                                             : tbText(this, QStringLiteral(", in der Liste"), QStringLiteral(", in the list"));
        // The three texts are put in by one arg call, which replaces all places in a single pass.
        // With separate calls, a "%3" in a scene title would be taken for a placeholder.
        vorhanden_->setText(tbText(this, QStringLiteral("%1%2 steht schon im Regiebuch%3. Eine andere Nummer legt einen neuen Cue an."),
                                   QStringLiteral("%1%2 is in the prompt book already%3. Another number creates a new cue."))
                                .arg(nr, wo, ort));
    } else {
        vorhanden_->setText(tbText(this, QStringLiteral("%1 gibt es schon%2: der Marker kommt auf diesen Cue, es wird kein neuer angelegt."),
                                   QStringLiteral("%1 exists already%2: the marker goes onto that cue, no new one is created."))
                                .arg(nr, wo));
    }
    vorhanden_->show();
    // Disabling the button also stops Enter, since a dialog does not press a disabled default
    // button.
    anlegen_->setEnabled(!marke);
    anlegen_->setText(tbText(this, QStringLiteral("Marker auf %1 setzen"), QStringLiteral("Place marker on %1")).arg(nr));
    groesseNachziehen();
}

void MarkerPlacementDialog::neuerCueFelder(bool zeigen) {
    for (QWidget* w : {static_cast<QWidget*>(szenenLabel_), static_cast<QWidget*>(szenen_),
                       static_cast<QWidget*>(titelLabel_), static_cast<QWidget*>(titel_)})
        if (w) w->setVisible(zeigen);
    for (QWidget* w : std::as_const(paramTeile_)) w->setVisible(zeigen);
    groesseNachziehen();
}

void MarkerPlacementDialog::groesseNachziehen() {
    // Rows came or went and the explanation wraps onto lines of its own: the dialog takes
    // the height its rows need at its width, so no row is cut or drawn over another.
    if (!layout()) return;
    // Recalculates the layout at once, because the change of visibility would otherwise be worked
    // in later and the height below would be that of the old rows.
    layout()->activate();
    // The wrapped explanation needs more height the narrower it is, so the height is asked for at
    // the current width where the layout supports that.
    const int hoehe = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : layout()->totalSizeHint().height();
    if (hoehe > 0 && hoehe != height()) resize(width(), hoehe);
}

// Creates the scene or cue first and then the mark that points to it, in one of four ways: a new
// scene, an existing cue, a new scene with its first cue, or a new cue in a chosen scene. Each
// refusal returns before anlegenCb_, so no mark is made without its target.
void MarkerPlacementDialog::_createMarker() {
    const Production* p = state_.currentProduction();
    if (!p) return;
    const QString titel = titel_->text().trimmed();
    // Without a title the scene is named after its position: with four scenes it becomes "Szene
    // 5". The same name is used for a scene created along with a cue.
    const QString szenenName = titel.isEmpty() ? QStringLiteral("Szene ") + QString::number(p->scenes.size() + 1) : titel;
    if (typ_ == QLatin1String("scene")) {
        const QString sceneId = state_.addScene(szenenName);
        if (sceneId.isEmpty()) return;  // refused: the state showed why
        TextbookMarker m;
        m.type = QStringLiteral("scene");
        m.label = szenenName;
        m.page = seite_;
        m.x = x_;
        m.y = y_;
        m.sceneId = sceneId;
        anlegenCb_(m);
        return;
    }
    const QString nummer = nummer_->text().trimmed();
    QString sceneId, cueId;
    // Looked up again with the number as it is now. The ids are copied out below, as the pointers
    // in the result do not outlast a change of the scenes.
    const std::optional<CueOrt> da = platzVorhandenerCue(state_, gewerk_, nummer);
    const bool neu = !da;
    if (da) {
        // The cue stays as it is (its values may come from the console); a cue that
        // stands in the prompt book already gets no second mark.
        if (platzCueMarke(state_, da->cue->id)) return;
        sceneId = da->scene->id;
        cueId = da->cue->id;
    } else if (!szene_ || *szene_ == QLatin1String("__new__")) {
        // In this case the title field names the new scene, not the cue.
        sceneId = state_.addScene(szenenName);
        // A refused scene makes nothing: no other scene's cue may be taken instead.
        if (sceneId.isEmpty()) return;
        // Fetched again after addScene, and the scene is searched by id, since adding one can move
        // the others in memory.
        Production* jetzt = state_.currentProduction();
        Scene* sc = nullptr;
        if (jetzt)
            for (Scene& s : jetzt->scenes)
                if (s.id == sceneId) sc = &s;
        // Relies on a new scene coming with a first cue, which is taken over here instead of
        // adding a second. If it has none, no mark is made.
        if (!sc || sc->cues.isEmpty()) return;
        Cue& c = sc->cues.first();
        cueId = c.id;
        c.gewerk = gewerk_;
        CueAenderung a;
        // The number is set only if one was given; with an empty field the cue keeps the number it
        // came with.
        if (!nummer.isEmpty()) a.cueNum = nummer;
        state_.updateCue(sceneId, cueId, a);
    } else {
        sceneId = *szene_;
        // An empty id means the cue was refused, and nothing further is done.
        cueId = state_.addCue(sceneId, gewerk_, titel, nummer);
        if (cueId.isEmpty()) return;
    }
    // The parameter inputs apply to a cue created just now. An existing cue keeps its own values,
    // as its inputs were hidden.
    if (neu) applyCueParams(state_, sceneId, cueId, gewerk_, *param_);
    // The label is taken from the cue itself after all changes, and the typed number serves only
    // if the cue cannot be found.
    QString label = nummer;
    if (const auto ort = state_.findCue(cueId); ort && ort->cue) label = ort->cue->displayNum();
    TextbookMarker m;
    m.type = QStringLiteral("cue");
    m.label = label;
    m.page = seite_;
    m.x = x_;
    m.y = y_;
    // A cue to be linked pulls the new mark to its own mark, away from the clicked spot, and 0.022
    // further down so they do not cover each other: 0.50 gives 0.522, and 0.99 stops at 1.0. If no
    // cue mark is found, the clicked position stays.
    if (linkCue_)
        if (const TextbookMarker* ziel = state_.markerForCue(*linkCue_); ziel && ziel->type == QLatin1String("cue")) {
            m.page = ziel->page;
            m.x = ziel->x;
            m.y = std::clamp(ziel->y + 0.022, 0.0, 1.0);
        }
    m.cueId = cueId;
    m.sceneId = sceneId;
    m.linkCueId = linkCue_.value_or(QString());
    // The mark is handed over before the two cues are linked, so it exists by the time linkCues
    // runs.
    anlegenCb_(m);
    if (linkCue_) state_.linkCues(cueId, *linkCue_);
}

}  // namespace kulisso
