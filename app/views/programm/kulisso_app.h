#pragma once
// The root view. It turns the state's theme and language settings into the look and
// the texts of the whole window, titles the window and shows the home view (the main
// shell). Notices of every view below appear over it.
//
// Wiring to the application state: give it the state's settings with
// `setDarstellungsQuelle` and connect the state's change signal to `aufbauen`; every
// notification then brings theme and language up to date without a restart.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace kulisso {

class HinweisHost;

// The settings the root view reads.
struct Darstellung {
    bool dunkel = true;  // the dark-mode setting; dark without a stored setting
    QString sprache;     // the chosen language ("de", "en"); "" follows the system
};

class KulissoApp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThemeWechselMs = 200;

    explicit KulissoApp(QWidget* parent = nullptr);

    // Where each build reads the settings; without a source the defaults apply.
    void setDarstellungsQuelle(std::function<Darstellung()> quelle) { quelle_ = std::move(quelle); }
    // The home view, owned by the root from now on; replaces the one before.
    void setStartseite(QWidget* startseite);
    QWidget* startseite() const { return startseite_; }
    HinweisHost* hinweise() const { return hinweise_; }
    // The view language in effect ("de" or "en").
    QString ansichtsSprache() const { return sprache_; }

public slots:
    // One build: theme (a change cross-fades over 200 ms), language of the view tree and
    // of the toolkit's own controls, and the window title.
    void aufbauen();

private:
    void themeBlende();

    std::function<Darstellung()> quelle_;
    QPointer<QWidget> startseite_;
    HinweisHost* hinweise_;
    bool gebaut_ = false;
    bool dunkel_ = true;
    QString sprache_;
};

}  // namespace kulisso
