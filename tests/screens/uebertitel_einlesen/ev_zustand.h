#pragma once
// What the import view tests share: a started state in a folder of the test's own with
// the crash log there, German; the view on it in a shown window; the host's real PDF
// text service behind a relay that notes every call the view's client makes.

#include "l10n/app_localizations.h"
#include "pdf_text_leser.h"
#include "providers/app_state.h"
#include "screens/uebertitel/uebertitel_einlesen.h"
#include "screens/uebertitel/uebertitel_einlesen_vorschau.h"
#include "services/uebertitel/pdf_text.h"
#include "utils/absturz/crash_log.h"
#include "utils/dateien/speichern.h"
#include "utils/host/kanal.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kulisso::test {

class EvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ordner.isValid());
        CrashLog::neuerLauf();
        CrashLog::init(QStringLiteral("test"), QStringLiteral("0"), ordner.filePath(QStringLiteral("log")));
        s = std::make_unique<AppState>(ordner.filePath(QStringLiteral("daten")));
        s->init();
        s->appLocale = QStringLiteral("de");
        setzeSprache(s->appLocale);
        s->currentProduction()->uebertitel.clear();
        s->notifyListeners();
    }

    // The crash log's text so far.
    QString protokoll() const {
        QFile f(ordner.filePath(QStringLiteral("log/crash_log.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void TearDown() override {
        v.reset();
        leser.reset();
        dienst.reset();
        dateiDialogeZuruecksetzen();
        setzeSprache(QString());
    }

    void zeigen() {
        v = std::make_unique<UebertitelEinlesen>(*s);
        if (leser) v->setzePdfLeser(*leser);
        v->resize(1300, 820);
        v->show();
        QApplication::setActiveWindow(v.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    }

    // The real host service; the view's client reaches it through a relay that notes the
    // methods called on it ("lesen", "abbrechen") with their arguments.
    void dienstStarten() {
        dienst.emplace();
        dienst->einrichten(zumDienst.hostSeite);
        const QString kanal = QStringLiteral("kulisso/pdftext");
        zumLeser.hostSeite.setzeBehandler(kanal, [this, kanal](const KanalAufruf& a, KanalErgebnis e) {
            aufrufe << std::make_pair(a.methode, a.argumente.toMap());
            zumDienst.appSeite.rufe(kanal, a.methode, a.argumente, nullptr, [e](const KanalAntwort& antwort) { e.antworte(antwort); });
        });
        zumDienst.appSeite.setzeBehandler(kanal, [this, kanal](const KanalAufruf& a, KanalErgebnis e) {
            zumLeser.hostSeite.rufe(kanal, a.methode, a.argumente, nullptr, [e](const KanalAntwort& antwort) { e.antworte(antwort); });
        });
        leser = std::make_unique<PdfTextLeser>(Kanal(kanal, zumLeser.appSeite));
    }

    QStringList methoden() const {
        QStringList m;
        for (const auto& a : aufrufe) m << a.first;
        return m;
    }

    // A file of the test's folder with the given bytes; its path.
    QString datei(const QString& name, const QByteArray& inhalt) {
        const QString pfad = ordner.filePath(name);
        QFile f(pfad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        return pfad;
    }

    // The open dialog answers with `pfad`.
    static void dateiAntwort(const QString& pfad) {
        DateiDialoge d;
        d.oeffnen = [pfad](const OeffnenAnfrage&) { return std::optional<QString>(pfad); };
        setDateiDialoge(d);
    }

    // Waits until a preview result newer than `vorher` computations is there.
    bool gerechnet(int vorher) const {
        return QTest::qWaitFor([&] { return v->rechnungen() > vorher && !v->rechnenAusstehend(); }, 30000);
    }

    QTemporaryDir ordner;
    std::unique_ptr<AppState> s;
    KanalLeitung zumLeser;
    KanalLeitung zumDienst;
    std::optional<host::PdfTextLeser> dienst;
    std::unique_ptr<PdfTextLeser> leser;
    QList<std::pair<QString, QVariantMap>> aufrufe;
    std::unique_ptr<UebertitelEinlesen> v;
};

}  // namespace kulisso::test
