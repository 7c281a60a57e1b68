#pragma once
// What the parts of the checklists tab (the item rows, the equipment-check table) ask of
// the screen: its selection and collapsed groups, the rows of the current build, and the
// actions a tap starts. The screen implements it; the parts know only this, so the
// screen's header stays above them.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace kulisso {

class AppState;
struct CheckZeile;
struct Production;

namespace checklisten {

class Steuerung {
public:
    // The narrowest an equipment check's table is laid out.
    static int planMindestBreite(const QString& type);

    virtual AppState& state() const = 0;
    // The screen as a widget (the parts read its language).
    virtual QWidget* ansicht() = 0;
    virtual bool selectionMode() const = 0;
    virtual QStringList selectedKeys() const = 0;
    virtual bool zugeklappt(const QString& blockSchluessel) const = 0;
    virtual void auswaehlenUmschalten(const QString& schluessel) = 0;
    virtual void zuklappen(const QString& blockSchluessel) = 0;
    virtual void punktUmschalten(const QString& listeId, const QString& itemId) = 0;
    virtual void planUmschalten(const QString& listeId, const QString& zeilenSchluessel) = 0;
    virtual void planAlleSetzen(const QString& listeId, const QStringList& schluessel, bool done) = 0;
    virtual void filterWaehlen(const QString& listeId, const QStringList& schluessel) = 0;
    virtual void zurGruppeDialog(const QString& listeId, const QString& groupId) = 0;
    virtual const QList<CheckZeile>& zeilenFuer(const Production& p, const QString& kind) = 0;

protected:
    ~Steuerung() = default;
};

}  // namespace checklisten
}  // namespace kulisso
