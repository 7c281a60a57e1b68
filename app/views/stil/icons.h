#pragma once
// Icons are glyphs of the "Material Icons" font (Debian package
// fonts-material-design-icons-iconfont). An `Icon` is one code point of that font;
// drawing it means drawing that character with the icon font. Add a constant here
// when a screen needs another icon; the test of the theme checks that every constant
// listed in `alleIcons` exists in the installed font.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QRectF>
#include <QString>

class QAbstractButton;
class QPainter;

namespace kulisso {

struct Icon {
    char32_t code = 0;
    constexpr bool gueltig() const { return code != 0; }
    constexpr bool operator==(const Icon&) const = default;
};

namespace ic {
// General actions
inline constexpr Icon add{0xe145};
inline constexpr Icon check{0xe5ca};
inline constexpr Icon close{0xe5cd};
inline constexpr Icon delete_outline{0xe92e};
inline constexpr Icon undo{0xe166};
inline constexpr Icon search{0xe8b6};
inline constexpr Icon help_outline{0xe8fd};
inline constexpr Icon expand_more{0xe5cf};
inline constexpr Icon expand_less{0xe5ce};
inline constexpr Icon info_outline{0xe88f};
inline constexpr Icon error_outline{0xe001};
inline constexpr Icon lock_outline{0xe899};
inline constexpr Icon inbox{0xe156};
// Whiteboard: aligning and distributing cards
inline constexpr Icon align_horizontal_left{0xe00d};
inline constexpr Icon align_horizontal_center{0xe00f};
inline constexpr Icon align_horizontal_right{0xe010};
inline constexpr Icon align_vertical_top{0xe00c};
inline constexpr Icon align_vertical_center{0xe011};
inline constexpr Icon align_vertical_bottom{0xe015};
inline constexpr Icon horizontal_distribute{0xe014};
inline constexpr Icon vertical_distribute{0xe076};
// Import and export
inline constexpr Icon file_download{0xe2c4};
inline constexpr Icon file_upload{0xe2c6};
inline constexpr Icon picture_as_pdf{0xe415};
// Tabs of the main window
inline constexpr Icon table_chart{0xe265};
inline constexpr Icon layers{0xe53b};
inline constexpr Icon grid_view{0xe9b0};
inline constexpr Icon event_note{0xe616};
inline constexpr Icon lightbulb_outline{0xe90f};
inline constexpr Icon audiotrack{0xe3a1};
inline constexpr Icon menu_book{0xea19};
inline constexpr Icon edit_note{0xe745};
inline constexpr Icon checklist{0xe6b1};
inline constexpr Icon theater_comedy{0xea66};
inline constexpr Icon subtitles{0xe048};
inline constexpr Icon settings{0xe8b8};
// Shell, sidebar and start-up
inline constexpr Icon warning{0xe002};
inline constexpr Icon share{0xe80d};
inline constexpr Icon table_view{0xf1be};
inline constexpr Icon chevron_right{0xe5cc};
inline constexpr Icon music_note{0xe405};
inline constexpr Icon videocam{0xe04b};
inline constexpr Icon build{0xe869};
inline constexpr Icon chair{0xefed};
inline constexpr Icon more_horiz{0xe5d3};
inline constexpr Icon play_arrow{0xe037};
inline constexpr Icon anchor{0xf1cd};
inline constexpr Icon cleaning_services{0xf0ff};
inline constexpr Icon restore{0xe8b3};
inline constexpr Icon note{0xe06f};
inline constexpr Icon power_settings_new{0xe8ac};
// Links, productions and files
inline constexpr Icon notifications_active{0xe7f7};
inline constexpr Icon pan_tool{0xe925};
inline constexpr Icon directions_walk{0xe536};
inline constexpr Icon add_link{0xe178};
inline constexpr Icon link{0xe157};
inline constexpr Icon link_off{0xe16f};
inline constexpr Icon exit_to_app{0xe879};
inline constexpr Icon history{0xe889};
inline constexpr Icon delete_sweep{0xe16c};
inline constexpr Icon folder{0xe2c7};
inline constexpr Icon folder_open{0xe2c8};
inline constexpr Icon hub{0xe9f4};
inline constexpr Icon edit{0xe3c9};
inline constexpr Icon check_circle{0xe86c};
inline constexpr Icon dns{0xe875};
inline constexpr Icon movie{0xe02c};
inline constexpr Icon person{0xe7fd};
inline constexpr Icon celebration{0xea65};
inline constexpr Icon fact_check{0xf0c5};
inline constexpr Icon record_voice_over{0xe91f};
inline constexpr Icon movie_creation{0xe404};
inline constexpr Icon equalizer{0xe01d};
inline constexpr Icon handyman{0xf10b};
inline constexpr Icon inventory_2{0xe1a1};
inline constexpr Icon checkroom{0xf19e};
inline constexpr Icon apps{0xe5c3};
inline constexpr Icon waving_hand{0xe766};
inline constexpr Icon auto_awesome{0xe65f};
inline constexpr Icon check_box{0xe834};
inline constexpr Icon check_box_outline_blank{0xe835};
// Cue planner
inline constexpr Icon content_copy{0xe14d};
inline constexpr Icon playlist_add{0xe03b};
inline constexpr Icon flag{0xe153};
inline constexpr Icon palette{0xe40a};
inline constexpr Icon colorize{0xe3b8};
inline constexpr Icon local_offer{0xe54c};
inline constexpr Icon format_list_numbered{0xe242};
inline constexpr Icon view_agenda{0xe8e9};
// Shared production file
inline constexpr Icon sync{0xe627};
inline constexpr Icon sync_disabled{0xe628};
inline constexpr Icon visibility{0xe8f4};
inline constexpr Icon save{0xe161};
inline constexpr Icon cloud_download{0xe2c0};
inline constexpr Icon refresh{0xe5d5};
// Live session
inline constexpr Icon wifi{0xe63e};
inline constexpr Icon wifi_off{0xe648};
inline constexpr Icon wifi_tethering{0xe1e2};
inline constexpr Icon headset_mic{0xe311};
inline constexpr Icon groups{0xf233};
inline constexpr Icon star{0xe838};
inline constexpr Icon gps_fixed{0xe1b3};
inline constexpr Icon gps_not_fixed{0xe1b4};
inline constexpr Icon shield{0xe9e0};
// Cast
inline constexpr Icon person_add{0xe7fe};
inline constexpr Icon person_outline{0xe7ff};
inline constexpr Icon swap_horiz{0xe8d4};
// Performance
inline constexpr Icon flash_on{0xe3e7};
inline constexpr Icon flash_off{0xe3e6};
inline constexpr Icon timer{0xe425};
inline constexpr Icon hourglass_empty{0xe88b};
inline constexpr Icon pause{0xe034};
inline constexpr Icon stop{0xe047};
inline constexpr Icon skip_next{0xe044};
inline constexpr Icon skip_previous{0xe045};
inline constexpr Icon replay{0xe042};
inline constexpr Icon forward_5{0xe058};
inline constexpr Icon replay_5{0xe05b};
inline constexpr Icon description{0xe873};
inline constexpr Icon hearing{0xe023};
inline constexpr Icon developer_board{0xe30d};
inline constexpr Icon graphic_eq{0xe1b8};
inline constexpr Icon keyboard_arrow_up{0xe316};
inline constexpr Icon fullscreen{0xe5d0};
inline constexpr Icon fullscreen_exit{0xe5d1};
inline constexpr Icon backup{0xe864};
inline constexpr Icon pause_circle_outline{0xe036};
inline constexpr Icon bookmark_border{0xe867};
inline constexpr Icon brightness_auto{0xe1ab};
inline constexpr Icon drag_indicator{0xe945};
inline constexpr Icon arrow_downward{0xe5db};
inline constexpr Icon tune{0xe429};
inline constexpr Icon translate{0xe8e2};
inline constexpr Icon cable{0xefe6};
inline constexpr Icon keyboard{0xe312};
inline constexpr Icon gavel{0xe90e};
inline constexpr Icon receipt_long{0xef6e};
inline constexpr Icon place{0xe55f};
inline constexpr Icon add_location{0xe567};
inline constexpr Icon contact_page{0xf22e};
inline constexpr Icon info{0xe88e};
inline constexpr Icon help{0xe887};
inline constexpr Icon light_mode{0xe518};
inline constexpr Icon dark_mode{0xe51c};
inline constexpr Icon gradient{0xe3e9};
inline constexpr Icon piano{0xe521};
inline constexpr Icon schedule{0xe8b5};
inline constexpr Icon medical_information{0xebed};
inline constexpr Icon privacy_tip{0xf0dc};
inline constexpr Icon handshake{0xebcb};
inline constexpr Icon code{0xe86f};
inline constexpr Icon apartment{0xea40};
inline constexpr Icon summarize{0xf071};
inline constexpr Icon restart_alt{0xf053};
inline constexpr Icon curtains{0xec1e};
inline constexpr Icon phone{0xe0cd};
// Department headers and contacts
inline constexpr Icon wb_incandescent{0xe42e};
inline constexpr Icon mic_none{0xe02a};
inline constexpr Icon cast{0xe307};
inline constexpr Icon dashboard_customize{0xe99b};
inline constexpr Icon contacts{0xe0ba};
inline constexpr Icon house{0xea44};
// Department lists and plans
inline constexpr Icon bookmarks{0xe98b};
inline constexpr Icon add_circle_outline{0xe148};
inline constexpr Icon remove{0xe15b};
inline constexpr Icon fit_screen{0xea10};
inline constexpr Icon arrow_drop_down{0xe5c5};
// Setup plan: shifting, moving and fetching along bars
inline constexpr Icon chevron_left{0xe5cb};
inline constexpr Icon arrow_upward{0xe5d8};
inline constexpr Icon arrow_back{0xe5c4};
inline constexpr Icon arrow_forward{0xe5c8};
inline constexpr Icon subdirectory_arrow_right{0xe5da};
inline constexpr Icon indeterminate_check_box{0xe909};
inline constexpr Icon crop_free{0xe3c2};
inline constexpr Icon visibility_off{0xe8f5};
// Whiteboard tools and the actions on a selection
inline constexpr Icon near_me{0xe569};
inline constexpr Icon sticky_note_2{0xf1fc};
inline constexpr Icon title{0xe264};
inline constexpr Icon text_fields{0xe262};
inline constexpr Icon crop_square{0xe3c6};
inline constexpr Icon radio_button_unchecked{0xe836};
inline constexpr Icon horizontal_rule{0xf108};
inline constexpr Icon north_east{0xf1e1};
inline constexpr Icon straighten{0xe41c};
inline constexpr Icon note_add{0xe89c};
inline constexpr Icon calculate{0xea5f};
inline constexpr Icon square_foot{0xea49};
inline constexpr Icon euro{0xea15};
inline constexpr Icon text_decrease{0xeadd};
inline constexpr Icon text_increase{0xeae2};
inline constexpr Icon route{0xeacd};
inline constexpr Icon group_work{0xe886};
inline constexpr Icon layers_clear{0xe53c};
inline constexpr Icon flip_to_back{0xe882};
inline constexpr Icon flip_to_front{0xe883};
inline constexpr Icon lock{0xe897};
inline constexpr Icon lock_open{0xe898};
// Page bar and zoom of the prompt book, wireless inputs, set changes, the empty board
inline constexpr Icon bookmark{0xe866};
inline constexpr Icon remove_circle_outline{0xe15d};
inline constexpr Icon settings_input_antenna{0xe8bf};
inline constexpr Icon swap_vert{0xe8d5};
inline constexpr Icon draw{0xe746};
}  // namespace ic

// Every constant of `ic`, for the check against the installed font.
QList<Icon> alleIcons();

// The family name of the icon font.
QString iconFamilie();
// The icon font at a size in logical pixels.
QFont iconSchrift(qreal px);
// The icon as text (one character of the icon font).
QString iconText(Icon icon);
// Draws the icon centred in `rahmen` at `px` logical pixels in `farbe`.
void zeichneIcon(QPainter& p, const QRectF& rahmen, Icon icon, const QColor& farbe, qreal px);
// The icon as a QIcon for the toolkit's own controls (tool buttons, menus).
QIcon alsQIcon(Icon icon, const QColor& farbe, int px);
// Whether the installed icon font has the icon's glyph.
bool iconVorhanden(Icon icon);
// Shows the icon as the text of a button, drawn in the button's own text colour, so it
// follows the theme. Where the icon font lacks the glyph, the button shows `ersatz` in
// its ordinary face instead (a letter of its own, so buttons stay apart), never the
// placeholder box of a missing character.
void iconAufKnopf(QAbstractButton* knopf, Icon icon, const QString& ersatz, qreal px = 18);

}  // namespace kulisso
