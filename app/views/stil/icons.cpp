/*
 * Turns icon code points into text, painted glyphs, cached QIcons and button labels, all from one
 * font family. iconText supplies the character and iconSchrift the font; zeichneIcon joins the
 * two, and alsQIcon calls it to fill its pixmaps. iconAufKnopf asks iconVorhanden first and shows
 * ordinary text when the glyph is not there. An Icon with code 0 counts as invalid throughout: it
 * yields empty text and draws nothing.
 */
#include "views/stil/icons.h"

#include "views/text/gesetzter_text.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace kulisso {

// Kept by hand: a new constant in `ic` must be added here too, or a check that walks this list
// does not see it.
QList<Icon> alleIcons() {
    using namespace ic;
    return {add,         check,         close,          delete_outline, undo,          search,
            help_outline, expand_more,  expand_less,    info_outline,   error_outline, lock_outline,
            inbox,        file_download, file_upload,   picture_as_pdf, table_chart,   layers,
            align_horizontal_left, align_horizontal_center, align_horizontal_right, align_vertical_top,
            align_vertical_center, align_vertical_bottom, horizontal_distribute, vertical_distribute,
            grid_view,    event_note,   lightbulb_outline, audiotrack,  menu_book,     edit_note,
            checklist,    theater_comedy, subtitles,    settings,       warning,       share,
            table_view,   chevron_right, music_note,    videocam,      build,         chair,
            more_horiz,   play_arrow,   anchor,         cleaning_services, restore,   note,
            power_settings_new, notifications_active, pan_tool, directions_walk, add_link, link, history,
            delete_sweep, folder, folder_open, hub, edit, check_circle, dns,
            content_copy, playlist_add, flag, palette, colorize, local_offer, format_list_numbered, view_agenda,
            sync, sync_disabled, visibility, save, cloud_download, link_off, refresh,
            wifi, wifi_off, wifi_tethering, headset_mic, groups, star, gps_fixed, gps_not_fixed, shield,
            person_add, person_outline, swap_horiz,
            flash_on, flash_off, timer, hourglass_empty, pause, stop, skip_next, skip_previous, replay, forward_5, replay_5, description, hearing, developer_board, graphic_eq, keyboard_arrow_up, fullscreen, fullscreen_exit, backup, pause_circle_outline, bookmark_border, brightness_auto, drag_indicator, arrow_downward, tune, translate, cable, keyboard, gavel, receipt_long, place, add_location, contact_page, info, help, light_mode, dark_mode, gradient, piano, schedule, medical_information, privacy_tip, handshake, code, apartment, summarize, restart_alt, curtains, phone,
            wb_incandescent, mic_none, cast, dashboard_customize, contacts, house,
            bookmarks, add_circle_outline, remove, fit_screen, arrow_drop_down,
            chevron_left, arrow_upward, arrow_back, arrow_forward, subdirectory_arrow_right,
            indeterminate_check_box, crop_free, visibility_off,
            exit_to_app, movie, person, celebration, fact_check, record_voice_over, movie_creation, equalizer,
            handyman, inventory_2, checkroom, apps, waving_hand, auto_awesome, check_box, check_box_outline_blank,
            near_me, sticky_note_2, title, text_fields, crop_square, radio_button_unchecked, horizontal_rule,
            north_east, straighten, note_add, calculate, square_foot, ic::euro, text_decrease, text_increase, route,
            group_work, layers_clear, flip_to_back, flip_to_front, lock, lock_open,
            bookmark, remove_circle_outline,
            settings_input_antenna, swap_vert, draw};
}

QString iconFamilie() {
    static const QString familie = QStringLiteral("Material Icons");
    return familie;
}

QFont iconSchrift(qreal px) {
    QFont f(iconFamilie());
    // QFont takes whole pixel sizes above zero, so 17.6 becomes 18 and 0.3 is raised to 1.
    f.setPixelSize(qMax(1, qRound(px)));
    // Icons are glyphs: no hinting or kerning changes their shape between sizes.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QString iconText(Icon icon) {
    if (!icon.gueltig()) return {};
    const char32_t code = icon.code;
    // The length 1 is needed because `code` is a single value without a terminating zero.
    return QString::fromUcs4(&code, 1);
}

void zeichneIcon(QPainter& p, const QRectF& rahmen, Icon icon, const QColor& farbe, qreal px) {
    if (!icon.gueltig()) return;
    // Saving and restoring keeps the caller's font and pen intact; the render hints are the
    // caller's own.
    p.save();
    p.setFont(iconSchrift(px));
    p.setPen(farbe);
    zeichneZeile(p, rahmen, Qt::AlignCenter, iconText(icon));
    p.restore();
}

QIcon alsQIcon(Icon icon, const QColor& farbe, int px) {
    // Drawing a glyph shapes text twice; rows of long lists ask for the same few icons
    // over and over. Pixmaps live on the user-interface thread only, so one cache
    // there is enough; it is emptied when it grows past what any screen uses.
    static QHash<std::pair<quint64, int>, QIcon> fertige;
    // The code point fills the upper 32 bits and the colour, alpha included, the lower ones:
    // 0xe145 in opaque black gives 0xe145ff000000. The size is the second half of the key, so one
    // icon in two sizes has two entries.
    const std::pair<quint64, int> schluessel{(quint64(icon.code) << 32) | farbe.rgba(), px};
    if (const auto it = fertige.constFind(schluessel); it != fertige.constEnd()) return it.value();
    // Checked only on a miss: with 1025 entries the whole cache goes and the new icon starts the
    // next one. Icons handed out earlier stay valid, since QIcon shares its data by reference
    // count.
    if (fertige.size() > 1024) fertige.clear();
    QIcon ergebnis;
    // One pixmap for ordinary and one for double-density screens: a `px` of 18 gives 18 and 36
    // device pixels a side, both 18 logical pixels wide.
    for (const qreal dpr : {1.0, 2.0}) {
        QPixmap bild(QSize(px, px) * dpr);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The pixel ratio was set before the painter opened, so the same logical rectangle fits
        // both pixmaps.
        zeichneIcon(p, QRectF(0, 0, px, px), icon, farbe, px);
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        ergebnis.addPixmap(bild);
    }
    fertige.insert(schluessel, ergebnis);
    return ergebnis;
}

}  // namespace kulisso

namespace kulisso {

bool iconVorhanden(Icon icon) {
    if (!icon.gueltig()) return false;
    const QFont f = iconSchrift(24);
    // The family must be the icon font itself: a stand-in chosen by the font matching
    // has no such glyphs at these code points.
    return QFontInfo(f).family() == iconFamilie() && QFontMetrics(f).inFontUcs4(uint(icon.code));
}

// Font and text change together in both branches, so a button can switch between glyph and
// `ersatz` in repeated calls. The empty QFont drops the icon font and lets the button inherit its
// face again; `px` has no effect there.
void iconAufKnopf(QAbstractButton* knopf, Icon icon, const QString& ersatz, qreal px) {
    if (iconVorhanden(icon)) {
        knopf->setFont(iconSchrift(px));
        knopf->setText(iconText(icon));
    } else {
        knopf->setFont(QFont());
        knopf->setText(ersatz);
    }
}

}  // namespace kulisso
