#pragma once
// The application object of the kulisso executable. An exception that a slot or an
// event handler lets escape would otherwise unwind through Qt's event loop (which
// Qt does not allow); here it is caught at the loop's edge, recorded in the crash log
// and the program goes on.

#include <QApplication>

namespace kulisso {

class KulissoAnwendung : public QApplication {
public:
    KulissoAnwendung(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* empfaenger, QEvent* ereignis) override;
};

}  // namespace kulisso
