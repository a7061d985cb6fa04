// engine/commit/elapsed_text.cpp — writing an elapsed time exactly, from
// whole nanoseconds.
#include "engine/commit/elapsed_text.h"

namespace calvix::engine {

std::string elapsed_text(std::uint64_t ns) {
    struct Unit {
        std::uint64_t size;
        int digits;  // fractional digits of one unit in nanoseconds
        const char* name;
    };
    static constexpr Unit units[] = {
        {1'000'000'000, 9, "s"}, {1'000'000, 6, "ms"}, {1'000, 3, "\u00B5s"}, {1, 0, "ns"}};
    for (const Unit& u : units) {
        if (ns < u.size && u.size != 1) continue;
        std::string text = std::to_string(ns / u.size);
        std::string frac = std::to_string(ns % u.size);
        if (u.digits > 0 && ns % u.size != 0) {
            frac.insert(0, static_cast<std::size_t>(u.digits) - frac.size(), '0');
            while (frac.back() == '0') frac.pop_back();
            text += "." + frac;
        }
        return text + u.name;
    }
    return "0ns";
}

}  // namespace calvix::engine
