/*
 * Defines two department pages that each offer a list and a second, specialised view. The
 * constructors only pass the shared base a page key, the view descriptions and a factory. The
 * factory receives a view key and a parent and returns the matching new widget.
 */
#include "screens/requisite/requisite_seiten.h"

#include "screens/requisite/requisitentische.h"
#include "screens/requisite/schnellumzuege.h"
#include "screens/requisite/umzugsliste.h"

namespace kulisso {

_RequisitenSeite::_RequisitenSeite(AppState& state, AnsichtWert* ansicht, QWidget* parent)
    : _AnsichtenSeite(QStringLiteral("requisiten"), ansicht,
                      {{QStringLiteral("liste"), QStringLiteral("Requisitenliste"), QStringLiteral("Props list"),
                        QStringLiteral("listeRequisiten"), {}},
                       {QStringLiteral("tische"), QStringLiteral("Requisitentische"), QStringLiteral("Prop tables"),
                        QStringLiteral("listeRequisitenTische"), QStringLiteral("requisitentische")}},
                      [&state](const QString& a, QWidget* p) -> QWidget* {
                          // The key has to match the first string of the entry above. Any other
                          // key falls through to the props list, so a further entry without its
                          // own branch would show that list too.
                          if (a == u"tische") return new _RequisitenTischeView(state, p);
                          return new _RequisitenView(state, p);
                      },
                      parent) {
    setObjectName(QStringLiteral("requisiten-seite"));
}

_SonstigeSeite::_SonstigeSeite(AppState& state, AnsichtWert* ansicht, QWidget* parent)
    : _AnsichtenSeite(QStringLiteral("sonstige"), ansicht,
                      {{QStringLiteral("liste"), QStringLiteral("Umzugsliste"), QStringLiteral("Change list"),
                        QStringLiteral("listeUmzuege"), {}},
                       {QStringLiteral("kostuemplan"), QStringLiteral("Kostümplan"), QStringLiteral("Costume plot"),
                        QStringLiteral("listeKostuemplan"), QStringLiteral("schnellumzuege")}},
                      [&state](const QString& a, QWidget* p) -> QWidget* {
                          // The costume plot entry opens the quick changes view: "kostuemplan" is
                          // the key compared here, while "schnellumzuege" in the same entry is
                          // never tested. The lambda holds the state by reference, so the state
                          // must outlive every call to it.
                          if (a == u"kostuemplan") return new _SchnellumzuegeView(state, p);
                          return new _UmzugslisteView(state, p);
                      },
                      parent) {
    setObjectName(QStringLiteral("sonstige-seite"));
}

}  // namespace kulisso
