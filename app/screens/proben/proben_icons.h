/*
 * Names code points of the icon font as compile-time constants, so that drawing code passes a
 * symbol instead of a number, and inline gives all including files one shared definition.
 */
#pragma once
// Glyphs of the icon font that only the rehearsal screen draws.

#include "views/stil/icons.h"

namespace kulisso::pic {
inline constexpr Icon timer{0xe425};
inline constexpr Icon pause{0xe034};
inline constexpr Icon stop{0xe047};
inline constexpr Icon punkt{0xe061};  // fiber_manual_record
// The card's done button shows this while the note is open, and ic::check_circle once it is done.
inline constexpr Icon kreis_leer{0xe836};  // radio_button_unchecked
inline constexpr Icon kreis_voll{0xe837};  // radio_button_checked
inline constexpr Icon volume_up{0xe050};
inline constexpr Icon assignment{0xe85d};
inline constexpr Icon notes{0xe26c};
inline constexpr Icon place{0xe55f};
inline constexpr Icon arrow_drop_down{0xe5c5};
inline constexpr Icon add_a_photo{0xe439};
inline constexpr Icon broken_image{0xe3ad};
inline constexpr Icon person_off{0xe510};
inline constexpr Icon badge{0xea67};
inline constexpr Icon bolt{0xea0b};
inline constexpr Icon block{0xe14b};
inline constexpr Icon portable_wifi_off{0xe0ce};
inline constexpr Icon image{0xe3f4};
inline constexpr Icon groups{0xf233};
}  // namespace kulisso::pic
