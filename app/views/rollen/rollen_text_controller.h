#pragma once
// Colours the role and performer names that a note names while it is typed: each hit in
// its role's colour on a faint background of the same colour, bold. Nothing is coloured
// while an input method composes, so the composition shows as the platform draws it.
//
// The roles are fetched anew at each highlighting pass (the production may change under
// the field); there is no cache.

#include "models/textbook.h"

#include <QList>
#include <QSyntaxHighlighter>

#include <functional>

class QWidget;

namespace kulisso {

class RollenTextController : public QSyntaxHighlighter {
    Q_OBJECT
public:
    using RollenQuelle = std::function<QList<Role>()>;

    // `feld` is the text field showing `dokument`; its input-method events tell when a
    // composition runs.
    RollenTextController(QTextDocument* dokument, QWidget* feld, RollenQuelle rollen);

    bool komponiert() const { return komponiert_; }

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    RollenQuelle rollen_;
    bool komponiert_ = false;
};

}  // namespace kulisso
