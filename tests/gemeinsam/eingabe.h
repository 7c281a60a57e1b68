#pragma once
// Input into a line field the way a user makes it: the focus first, then keys or a paste.

#include "gemeinsam/warten.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kulisso::test {

// Types `text`; with `leeren` over the field's whole content.
inline void tippen(QLineEdit* f, const QString& text, bool leeren = true) {
    f->setFocus();
    ASSERT_TRUE(warteBis([f] { return f->hasFocus(); }));
    if (leeren) {
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
    }
    QTest::keyClicks(f, text);
}

// Pastes `text` over the field's whole content, as one edit.
inline void einfuegen(QLineEdit* f, const QString& text) {
    f->setFocus();
    ASSERT_TRUE(warteBis([f] { return f->hasFocus(); }));
    QApplication::clipboard()->setText(text);
    f->selectAll();
    QTest::keySequence(f, QKeySequence::Paste);
}

// Chooses `pfad` in the toolkit's own file dialog. QFileDialog::selectFile leaves the name
// field alone while that field has the focus, which depends on when the window manager
// activates the dialog; so the folder is set and the name written into the field itself.
inline void imDateiDialogWaehlen(QFileDialog* d, const QString& pfad) {
    const QFileInfo info(pfad);
    if (info.isAbsolute()) d->setDirectory(info.absolutePath());
    if (auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        feld->setText(info.isAbsolute() ? info.fileName() : pfad);
    else
        d->selectFile(pfad);
}

}  // namespace kulisso::test
