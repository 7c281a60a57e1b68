#pragma once
// The licence page: the program's logo, name and version over the list of every
// component with a registered licence entry; choosing one shows its text.

#include "utils/recht/drittlizenzen_volltexte.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPlainTextEdit;
class QLabel;

namespace kulisso {

class LizenzSeite : public QDialog {
    Q_OBJECT
public:
    // Reads the registry once, now.
    LizenzSeite(const QString& version, QWidget* parent = nullptr);

    QListWidget* liste() const { return liste_; }
    QPlainTextEdit* text() const { return text_; }
    const QList<LizenzEintrag>& eintraege() const { return eintraege_; }
    void zeigen(int index);

private:
    QList<LizenzEintrag> eintraege_;
    QListWidget* liste_;
    QPlainTextEdit* text_;
};

}  // namespace kulisso
