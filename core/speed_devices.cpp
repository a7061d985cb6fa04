// core/speed_devices.cpp — the devices' names and the check of a comparison's
// tally.
#include "core/speed_devices.h"

namespace calvix {

// The enum value serves as the table index, which the header's compile-time order check makes
// valid. Count, or a larger value cast to the enum, gives "(none)" instead of a read past the
// table.
std::string_view speed_device_name(SpeedDevice device) noexcept {
    const auto i = static_cast<std::size_t>(device);
    return i < kSpeedDeviceCount ? kSpeedDevices[i].name : std::string_view("(none)");
}

std::string unchecked_devices(DeviceComparison comparison, const DeviceCounts& switch_off,
                              const DeviceCounts& switch_on) {
    std::string lines;
    for (const SpeedDeviceInfo& d : kSpeedDevices) {
        if (d.comparison != comparison) continue;
        const auto i = static_cast<std::size_t>(d.device);
        // The two checks are independent, so one device can add two lines; the declined counts
        // play no part.
        if (switch_off.entered[i] == 0)
            lines += std::string(d.name) + ": never entered with the devices on\n";
        if (switch_on.entered[i] != 0)
            lines += std::string(d.name) + ": entered " + std::to_string(switch_on.entered[i]) +
                     " times with the plain-evaluation switch on\n";
    }
    return lines;
}

}  // namespace calvix
