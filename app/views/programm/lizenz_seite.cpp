/*
 * Copies the registered licence entries once while the dialog is built and shows the text of the
 * chosen one beside the list. The list is filled in the order of eintraege_, so a row number is
 * also the index of its entry; the two must keep the same order.
 */
#include "views/programm/lizenz_seite.h"

#include "l10n/app_localizations.h"
#include "views/stil/theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kulisso {

LizenzSeite::LizenzSeite(const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("lizenz-seite"));
    const AppLocalizations& l = AppLocalizations::of(parent);
    setWindowTitle(l.waehle(QStringLiteral("Lizenzen"), QStringLiteral("Licences")));
    resize(900, 640);
    LizenzRegister::lesen([this](const LizenzEintrag& e) {
        eintraege_.append(e);
        return true;
    });

    auto* spalte = new QVBoxLayout(this);
    auto* kopf = new QHBoxLayout;
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("lizenz-logo"));
    // Fitted into the square with its proportions kept: an image of 200 by 100 becomes 56 by 28.
    // The label's fixed size holds the header's layout steady either way.
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/kulisso_logo_tight.png"))
                        .scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setFixedSize(56, 56);
    kopf->addWidget(logo);
    auto* titel = new QVBoxLayout;
    auto* name = new QLabel(QStringLiteral("Kulisso"));
    QFont f = name->font();
    f.setPointSizeF(18);
    f.setBold(true);
    name->setFont(f);
    titel->addWidget(name);
    auto* fassung = new QLabel(version);
    fassung->setObjectName(QStringLiteral("lizenz-version"));
    titel->addWidget(fassung);
    kopf->addLayout(titel, 1);
    spalte->addLayout(kopf);

    auto* mitte = new QHBoxLayout;
    liste_ = new QListWidget;
    liste_->setObjectName(QStringLiteral("lizenz-liste"));
    liste_->setUniformItemSizes(true);
    liste_->setMaximumWidth(300);
    // One row per entry, none skipped, as zeigen() relies on the row number. Packages "a" and "b"
    // under licence "X" read "a, b · X". The const view keeps the loop from detaching the list.
    for (const LizenzEintrag& e : std::as_const(eintraege_))
        liste_->addItem(e.pakete.join(QStringLiteral(", ")) + QStringLiteral(" · ") + e.lizenz);
    mitte->addWidget(liste_);
    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("lizenz-text"));
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mitte->addWidget(text_, 1);
    spalte->addLayout(mitte, 1);
    // With no entries no row gets selected below, so this text stays.
    if (eintraege_.isEmpty())
        text_->setPlainText(l.waehle(QStringLiteral("Diese Fassung enthält keine Lizenztabelle."),
                                     QStringLiteral("This build holds no licence table.")));

    auto* schliessen = new QPushButton(l.waehle(QStringLiteral("Schließen"), QStringLiteral("Close")));
    schliessen->setObjectName(QStringLiteral("lizenz-schliessen"));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    auto* fuss = new QHBoxLayout;
    fuss->addStretch(1);
    fuss->addWidget(schliessen);
    spalte->addLayout(fuss);

    // Connected before the first row is selected, so that this selection already fills the text
    // through zeigen().
    connect(liste_, &QListWidget::currentRowChanged, this, &LizenzSeite::zeigen);
    if (!eintraege_.isEmpty()) liste_->setCurrentRow(0);
}

void LizenzSeite::zeigen(int index) {
    // Qt reports row -1 when no row is current; the text shown before then stays.
    if (index < 0 || index >= eintraege_.size()) return;
    text_->setPlainText(eintraege_[index].text);
}

}  // namespace kulisso
