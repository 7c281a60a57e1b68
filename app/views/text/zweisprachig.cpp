#include "views/text/zweisprachig.h"

#include "l10n/app_localizations.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace kulisso {

namespace {

// A child of the target: a widget hands a language change on to all its children,
// objects that are no widgets included.
class SprachBindung : public QObject {
public:
    SprachBindung(QObject* ziel, QString de, QString en, std::function<void(const QString&)> setzen)
        : QObject(ziel), de_(std::move(de)), en_(std::move(en)), setzen_(std::move(setzen)) {
        anwenden();
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange) anwenden();
        return QObject::event(e);
    }

private:
    void anwenden() { setzen_(AppLocalizations::of(parent()).waehle(de_, en_)); }
    QString de_, en_;
    std::function<void(const QString&)> setzen_;
};

}  // namespace

void zweisprachig(QObject* ziel, const QString& de, const QString& en, std::function<void(const QString&)> setzen) {
    if (!ziel || !setzen) return;
    new SprachBindung(ziel, de, en, std::move(setzen));
}

void zweisprachigTipp(QWidget* ziel, const QString& de, const QString& en) {
    zweisprachig(ziel, de, en, [ziel](const QString& t) { ziel->setToolTip(t); });
}

}  // namespace kulisso
