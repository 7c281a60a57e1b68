// The desktop entry and the file types for show files, installed for one user.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "gemeinsam/werkzeug.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing one fails the caller's
// contains() checks.
QString lies(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns the script's exit code, or -1 if it crashed.
int einrichten(const QString& zuhause, const QString& programm) {
    QProcess p;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert("HOME", zuhause);
    // If set, it would take precedence over the folder below HOME, and the files would not land
    // where the test looks for them.
    umgebung.remove("XDG_DATA_HOME");
    p.setProcessEnvironment(umgebung);
    // The program path is passed as one argument without a shell parsing it, so its blank
    // survives.
    p.start("bash", {QStringLiteral(KULISSO_QUELLEN "/scripts/desktop"), programm});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

TEST(Desktop, EintragUndDateitypenFuerDenNutzer) {
    QTemporaryDir zuhause;
    ASSERT_TRUE(zuhause.isValid());
    const QString daten = zuhause.path() + "/.local/share";
    const QString eintrag = daten + "/applications/kulisso.desktop";

    ASSERT_EQ(einrichten(zuhause.path(), "/opt/ein build/kulisso"), 0);
    const QString erster = lies(eintrag);
    // The newlines on both sides make this match a whole line. The path has a blank and must
    // therefore be quoted; %F stands for the list of files.
    EXPECT_TRUE(erster.contains("\nExec=\"/opt/ein build/kulisso\" %F\n")) << erster.toStdString();
    EXPECT_TRUE(erster.contains("MimeType=application/x-kulisso;application/x-kulissozip;"));
    EXPECT_TRUE(QFile::exists(daten + "/mime/packages/kulisso.xml"));
    // The database accepted our types: both globs made it into its tables.
    ASSERT_FALSE(kulisso::test::werkzeug("update-mime-database").isEmpty());
    // update-mime-database generates this table; its lines begin with a weight, which the checks
    // leave open by searching for the rest.
    const QString globs = lies(daten + "/mime/globs2");
    EXPECT_TRUE(globs.contains("application/x-kulisso:*.kulisso")) << globs.toStdString();
    EXPECT_TRUE(globs.contains("application/x-kulissozip:*.kulissozip"));

    // Again: nothing changes; with another build: the entry follows it.
    ASSERT_EQ(einrichten(zuhause.path(), "/opt/ein build/kulisso"), 0);
    EXPECT_EQ(lies(eintrag), erster);
    ASSERT_EQ(einrichten(zuhause.path(), "/srv/neu/kulisso"), 0);
    EXPECT_TRUE(lies(eintrag).contains("\nExec=\"/srv/neu/kulisso\" %F\n"));
    // One match shows that the entry was replaced and not appended to.
    EXPECT_EQ(lies(eintrag).count("Exec="), 1);
}
