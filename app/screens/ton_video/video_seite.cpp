#include "screens/ton_video/video_seite.h"

#include "screens/gewerk/gewerk_anmeldung.h"
#include "screens/ton_video/ton_video_offen.h"
#include "screens/ton_video/video_flaechen.h"
#include "screens/ton_video/video_ausgaben.h"

#include <QVBoxLayout>

namespace kulisso {

_VideoSeite::_VideoSeite(AppState& state, AnsichtWert* tab, QWidget* parent)
    : ReiterSeite(
          QStringLiteral("video"), tab, QStringLiteral("ausgaben"),
          {{QStringLiteral("ausgaben"), QStringLiteral("Ausgaben"), QStringLiteral("Outputs"),
            QStringLiteral("listeVideoAusgaben"), {}},
           {QStringLiteral("flaechen"), QStringLiteral("Ablauf je Cue"), QStringLiteral("Running order"),
            QStringLiteral("listeVideoFlaechen"), QStringLiteral("videoFlaechen")}},
          [](const QString& wert) { return wert == u"flaechen" ? QStringLiteral("flaechen") : QStringLiteral("ausgaben"); },
          [&state](const QString& ansicht, ReiterSeite& seite) -> QWidget* {
              if (ansicht == u"flaechen")
                  return new _VideoAblaufView(state, [t = QPointer<AnsichtWert>(&seite.tab())] {
                      if (t) t->setWert(QStringLiteral("ausgaben"));
                  }, &seite);
              return new _VideoView(state, &seite);
          },
          parent) {
    setObjectName(QStringLiteral("video-seite"));
}

}  // namespace kulisso
