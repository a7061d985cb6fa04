// model/styles/theme.cpp — the default theme.
#include "model/styles/theme.h"

namespace calvix::model {

Theme Theme::default_theme() {
    Theme t;
    t.name = "Ostrel";
    t.colors = {
        0xFFFFFF,  // lt1
        0x000000,  // dk1
        0xE8E8E8,  // lt2
        0x0E2841,  // dk2
        0x156082,  // accent1
        0xE97132,  // accent2
        0x196B24,  // accent3
        0x0F9ED5,  // accent4
        0xA02B93,  // accent5
        0x4EA72E,  // accent6
        0x467886,  // hlink
        0x96607D,  // folHlink
    };
    t.major_font = "Calibri";
    t.minor_font = "Calibri";
    return t;
}

}  // namespace calvix::model
